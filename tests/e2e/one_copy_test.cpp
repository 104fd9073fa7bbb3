// One copy of the game per save, with the real program: a second copy started on the save a first
// one is playing is refused with its message and exit code 4, touching nothing; once the first has
// ended (quit or killed) the save opens again.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

class OneCopy : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        for (const char* folder : {"first-quits", "first-killed", "second"}) fs::create_directories(dir / folder);
    }

    std::vector<std::string> Args(const std::string& seconds) const {
        return {"--headless", "--seconds", seconds, "--save", (dir / "s.db").string(), "--analytics",
                (dir / "a.jsonl").string()};
    }
};

TEST_F(OneCopy, ASecondCopyOnTheSameSaveIsRefusedUntilTheFirstEnds) {
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "the first copy quits" : "the first copy is killed");
        // A folder of its own each time, so the wait reads this copy's stderr, not the last one's.
        e2e::Child first(Args("1000000"), dir / (signal == SIGTERM ? "first-quits" : "first-killed"), env);
        // The Test Network starts after the save is open, so the first copy holds it by then.
        ASSERT_TRUE(first.WaitForStderr("[ads] Beamfall Test Network initialised"));

        const e2e::Outcome second = e2e::Run(Args("1"), dir / "second", env);
        EXPECT_EQ(second.exitCode, 4);
        EXPECT_NE(second.err.find("beamfall: the save " + (dir / "s.db").string() + " is in use by another copy of the game"),
                  std::string::npos)
            << second.err;
        EXPECT_TRUE(second.out.empty()) << "nothing played: " << second.out;
        EXPECT_EQ(second.err.find("[app] saved"), std::string::npos) << "the refused copy saved nothing: " << second.err;

        first.Finish(signal);
        const e2e::Outcome after = e2e::Run(Args("1"), dir / "second", env);
        EXPECT_EQ(after.exitCode, 0) << after.err;
    }
}

// Another name of the save the first copy plays, a link of either kind, is the same save: the
// second copy is refused as on the save's own name, and touches nothing, lock files included.
TEST_F(OneCopy, ASecondCopyThroughALinkToTheSaveIsRefusedToo) {
    e2e::Child first(Args("1000000"), dir / "first-quits", env);
    ASSERT_TRUE(first.WaitForStderr("[ads] Beamfall Test Network initialised"));
    fs::create_symlink(dir / "s.db", dir / "symbolic.db");
    fs::create_hard_link(dir / "s.db", dir / "second" / "hard.db");
    fs::create_directory_symlink(dir, dir / "second" / "folder link");
    for (const fs::path& other : {dir / "symbolic.db", dir / "second" / "hard.db", dir / "second" / "folder link" / "s.db"}) {
        SCOPED_TRACE(other.string());
        std::vector<std::string> args = Args("1");
        args[4] = other.string();
        const e2e::Outcome second = e2e::Run(args, dir / "second", env);
        EXPECT_EQ(second.exitCode, 4) << second.err;
        EXPECT_NE(second.err.find("beamfall: the save " + other.string() + " is in use by another copy of the game"),
                  std::string::npos)
            << second.err;
        EXPECT_TRUE(second.out.empty()) << "nothing played: " << second.out;
        std::set<std::string> locks;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".lock") locks.insert(entry.path().string());
        EXPECT_EQ(locks, std::set<std::string>{(dir / "s.db.lock").string()}) << "the refused copy made no lock of its own";
        std::set<std::string> beside;
        for (const auto& entry : fs::directory_iterator(dir / "second")) beside.insert(entry.path().filename().string());
        EXPECT_EQ(beside, (std::set<std::string>{"folder link", "hard.db", "stderr.txt", "stdout.txt"}))
            << "nor anything beside the link";
    }
    EXPECT_EQ(first.Finish(SIGTERM).exitCode, 0);
}

}  // namespace
