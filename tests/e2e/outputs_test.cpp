// The files the real program writes for the player, at their worst: an export of a save that holds
// no game never takes the place of a good export, and nothing but a regular file (or a new name)
// is ever replaced or written through, whatever was planted at the name or beside it. Devices of
// the machine are never used here: pipes and links made in the test's own folder stand for them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

class Outputs : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        std::ofstream(dir / "other.txt") << "the player's other file";
    }

    e2e::Outcome Beamfall(const std::vector<std::string>& args, const std::string& name = "run") {
        fs::create_directories(dir / name);
        return e2e::Run(args, dir / name, env);
    }

    // A save played for a moment, and its good export.
    void PlayAndExport(const fs::path& save, const fs::path& text) {
        ASSERT_EQ(Beamfall({"--headless", "--seconds", "0.5", "--save", save.string()}).exitCode, 0);
        ASSERT_EQ(Beamfall({"--export-save", text.string(), "--save", save.string()}).exitCode, 0);
    }
};

TEST_F(Outputs, AnExportOfASaveWithNoGameLeavesTheGoodExportAsItWas) {
    const fs::path save = dir / "s.db", text = dir / "my-save.txt";
    PlayAndExport(save, text);
    const std::string good = e2e::ReadFile(text);
    ASSERT_EQ(good.rfind("BEAMFALL-SAVE-", 0), 0u) << good;
    // Damaged past mending: no last-good copy to restore, so the store starts with nothing.
    fs::remove(save.string() + ".last-good");
    std::ofstream(save, std::ios::trunc) << "this is not a database any more, and long enough to be looked at as one";
    const e2e::Outcome o = Beamfall({"--export-save", text.string(), "--save", save.string()});
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_NE(o.err.find("beamfall: --export-save: the save " + save.string() + " holds no game: nothing was written, and " +
                         text.string() + " is as it was"),
              std::string::npos)
        << o.err;
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_EQ(e2e::ReadFile(text), good);
}

TEST_F(Outputs, AnExportWritesNothingButARegularFileOrANewOne) {
    const fs::path save = dir / "s.db", text = dir / "my-save.txt";
    PlayAndExport(save, text);
    const std::string good = e2e::ReadFile(text);
    const fs::path pipe = dir / "pipe", link = dir / "link.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    fs::create_symlink(dir / "other.txt", link);
    for (const fs::path& target : {pipe, link}) {
        SCOPED_TRACE(target.string());
        const e2e::Outcome o = Beamfall({"--export-save", target.string(), "--save", save.string()});
        EXPECT_EQ(o.exitCode, 2) << o.err;
        EXPECT_NE(o.err.find("beamfall: --export-save: " + target.string() + " is "), std::string::npos) << o.err;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(link));

    // A link planted as the export's part is never written through, and the good export stays.
    fs::create_symlink(dir / "other.txt", text.string() + ".part");
    const e2e::Outcome o = Beamfall({"--export-save", text.string(), "--save", save.string()});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("beamfall: --export-save: cannot write " + text.string() + ": " + text.string() +
                         ".part is in the way"),
              std::string::npos)
        << o.err;
    EXPECT_EQ(e2e::ReadFile(text), good);
    EXPECT_TRUE(fs::is_symlink(text.string() + ".part"));
    EXPECT_EQ(e2e::ReadFile(dir / "other.txt"), "the player's other file");
}

// A save named by a link that names nothing would be made through the link, with its lock and
// journal beside the link's name: refused before anything runs, nothing made anywhere.
TEST_F(Outputs, ASaveThatIsNoFileIsRefusedBeforeAnythingRuns) {
    const fs::path dangling = dir / "s.db";
    fs::create_symlink(dir / "elsewhere.db", dangling);
    const e2e::Outcome o = Beamfall({"--headless", "--seconds", "1", "--save", dangling.string()});
    EXPECT_EQ(o.exitCode, 2) << o.err;
    EXPECT_NE(o.err.find("beamfall: --save: " + dangling.string() + " is a symbolic link that names no regular file"),
              std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(dir / "elsewhere.db"));
    for (const char* companion : {".lock", "-journal", "-wal"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(dangling.string() + companion))) << companion;
    EXPECT_TRUE(o.out.empty()) << "nothing played: " << o.out;
}

}  // namespace
