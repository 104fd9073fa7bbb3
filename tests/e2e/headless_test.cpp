// The whole program, headless and on SDL's offscreen window: what it prints, exits with and
// leaves on disk, including bad command lines, bad settings, corrupt and unwritable saves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

class Beamfall : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("beamfall-e2e-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Keep every default file inside the test folder.
        env = {"XDG_DATA_HOME=" + (dir / "data").string(), "XDG_CONFIG_HOME=" + (dir / "config").string()};
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> Files(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path dir;
    std::vector<std::string> env;
};

TEST_F(Beamfall, HeadlessRunPlaysItsSecondsThenSavesAndSummarises) {
    const auto o = e2e::Run({"--headless", "--seconds", "10", "--seed", "5", "--save", (dir / "s.db").string(),
                             "--analytics", (dir / "a.jsonl").string()},
                            dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(std::regex_search(o.out, std::regex(R"(^beamfall: played 600 frames \(10\.00 s of game time\) in [0-9.]+ s, seed 5; scene Idle, [0-9]+ objects; saved to .*s\.db)")))
        << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << "one summary line, diagnostics go to stderr";
    EXPECT_EQ(e2e::ReadFile(dir / "s.db").substr(0, 15), "SQLite format 3");
}

TEST_F(Beamfall, DefaultFilesGoUnderTheDataHome) {
    const auto o = e2e::Run({"--headless", "--seconds", "1"}, dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "beamfall" / "save.db"));
    EXPECT_NE(o.out.find((dir / "data" / "beamfall" / "save.db").string()), std::string::npos);
}

TEST_F(Beamfall, BadCommandLinesPrintTheUsageAndExitTwo) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--seconds", "soon"}, {"--headless", "--seed"}, {"stray"}}) {
        const auto o = e2e::Run(args, dir, env);
        EXPECT_EQ(o.exitCode, 2) << args[0];
        EXPECT_NE(o.err.find("Usage: beamfall"), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir / "data" / "beamfall" / "save.db")) << "nothing is touched";
    }
}

TEST_F(Beamfall, MalformedConfigNamesFileLineAndSettingAndExitsTwo) {
    std::ofstream(dir / "bad.ini") << "# tuning\n[ads]\nfill_rate = lots\n";
    const auto o = e2e::Run({"--headless", "--config", (dir / "bad.ini").string()}, dir, env);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("bad.ini:3: ads.fill_rate"), std::string::npos) << o.err;
}

TEST_F(Beamfall, BadEnvironmentSettingNamesTheVariable) {
    auto badEnv = env;
    badEnv.push_back("BEAMFALL_ADS_FILL_RATE=2");
    const auto o = e2e::Run({"--headless"}, dir, badEnv);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("BEAMFALL_ADS_FILL_RATE"), std::string::npos) << o.err;
}

TEST_F(Beamfall, CorruptSaveIsSetAsideAndAFreshOneBegins) {
    const std::string garbage = "this is not a database, but it is the player's file\n";
    std::ofstream(dir / "s.db") << garbage;
    const auto o = e2e::Run({"--headless", "--seconds", "1", "--save", (dir / "s.db").string()}, dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto aside = Files("s.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << o.err;
    EXPECT_EQ(e2e::ReadFile(dir / aside[0]), garbage) << "the player's bytes are kept";
    EXPECT_NE(o.err.find(aside[0]), std::string::npos) << "the warning names where it went: " << o.err;
    EXPECT_EQ(e2e::ReadFile(dir / "s.db").substr(0, 15), "SQLite format 3");
}

TEST_F(Beamfall, UnwritableSaveFolderIsReportedAndTheGameStillRuns) {
    std::ofstream(dir / "blocker") << "a file where the save folder should be";
    const auto o = e2e::Run({"--headless", "--seconds", "1", "--save", (dir / "blocker" / "s.db").string()}, dir, env);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.err.find("cannot save"), std::string::npos) << o.err;
    EXPECT_NE(o.out.find("NOT saved"), std::string::npos) << o.out;
}

TEST_F(Beamfall, WindowedRunQuitsCleanlyOnSigterm) {
    auto windowEnv = env;
    windowEnv.push_back("SDL_VIDEODRIVER=offscreen");
    windowEnv.push_back("SDL_AUDIODRIVER=dummy");
    e2e::Child game({"--save", (dir / "s.db").string()}, dir, windowEnv);
    const bool open = game.WaitForStderr("[app] window open");
    const auto o = game.Finish(SIGTERM);
    if (o.exitCode == 1 && o.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen video driver here: " << o.err;
    EXPECT_TRUE(open) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "s.db"));
}

}  // namespace
