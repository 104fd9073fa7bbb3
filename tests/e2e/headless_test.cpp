// The whole program, headless and on SDL's offscreen window: what it prints, exits with and
// leaves on disk, including bad command lines, bad settings, corrupt and unwritable saves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <sqlite3.h>

#include <map>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// Each test here starts the built program as a separate process with the scratch folder `dir` and
// the environment `env`, both from the base fixture, then judges it only by its exit code, its two
// output streams and the files it leaves. Most tests run it to its end with e2e::Run; those that
// need a signal at a chosen moment hold an e2e::Child and end it with Finish. Saves are read back
// through SQLite, after the program has ended.
class Beamfall : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
    }

    // Matches names directly inside `dir`, without descending into subfolders. The directory order
    // is unspecified, so a caller may index the result only after checking its size.
    std::vector<std::string> Files(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
        return names;
    }

};

TEST_F(Beamfall, HeadlessRunPlaysItsSecondsThenSavesAndSummarises) {
    const auto o = e2e::Run({"--headless", "--seconds", "10", "--seed", "5", "--save", (dir / "s.db").string(),
                             "--analytics", (dir / "a.jsonl").string()},
                            dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The 10 s asked for must give exactly 600 frames, which is 60 a second of game time. The real
    // time taken and the object count vary between runs, so the pattern accepts any number there.
    EXPECT_TRUE(std::regex_search(o.out, std::regex(R"(^beamfall: played 600 frames \(10\.00 s of game time\) in [0-9.]+ s, seed 5; scene Idle, [0-9]+ objects; saved to .*s\.db)")))
        << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << "one summary line, diagnostics go to stderr";
    // An SQLite file begins with these 15 characters and a NUL byte, which is left out of the
    // comparison. A missing or short header simply compares unequal.
    EXPECT_EQ(e2e::ReadFile(dir / "s.db").substr(0, 15), "SQLite format 3");
}

TEST_F(Beamfall, DefaultFilesGoUnderTheDataHome) {
    const auto o = e2e::Run({"--headless", "--seconds", "1"}, dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "beamfall" / "save.db"));
    EXPECT_NE(o.out.find((dir / "data" / "beamfall" / "save.db").string()), std::string::npos);
}

TEST_F(Beamfall, BadCommandLinesPrintTheUsageAndExitTwo) {
    // The four cases are an unknown option, a value that is no number, an option whose value is
    // missing, and a stray word. None names a save file, so a save made by mistake would land at
    // the default path checked below.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--seconds", "soon"}, {"--headless", "--seed"}, {"stray"}}) {
        const auto o = e2e::Run(args, dir, env);
        EXPECT_EQ(o.exitCode, 2) << args[0];
        EXPECT_NE(o.err.find("Usage: beamfall"), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir / "data" / "beamfall" / "save.db")) << "nothing is touched";
    }
}

TEST_F(Beamfall, MalformedConfigNamesFileLineAndSettingAndExitsTwo) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the program reads it. The bad value stands on the third line, hence the 3 in the
    // expected message.
    std::ofstream(dir / "bad.ini") << "# tuning\n[ads]\nfill_rate = lots\n";
    const auto o = e2e::Run({"--headless", "--config", (dir / "bad.ini").string()}, dir, env);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("bad.ini:3: ads.fill_rate"), std::string::npos) << o.err;
}

TEST_F(Beamfall, BadEnvironmentSettingNamesTheVariable) {
    // A copy, so that `env` itself stays as the fixture set it.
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
    // The rest of the name after the prefix is up to the program, so the file is looked up by
    // prefix. Exactly one match is required before `aside[0]` is read.
    const auto aside = Files("s.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << o.err;
    EXPECT_EQ(e2e::ReadFile(dir / aside[0]), garbage) << "the player's bytes are kept";
    EXPECT_NE(o.err.find(aside[0]), std::string::npos) << "the warning names where it went: " << o.err;
    EXPECT_EQ(e2e::ReadFile(dir / "s.db").substr(0, 15), "SQLite format 3");
}

TEST_F(Beamfall, UnwritableSaveFolderIsReportedAndTheGameStillRuns) {
    // A path that runs through a regular file cannot be created by any user, whereas a folder
    // without write permission would not stop root.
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
    // Waiting for this line keeps the signal from arriving during start-up. The result is only
    // stored here, so the child is still ended and its output can show whether a missing video
    // driver was the cause.
    const bool open = game.WaitForStderr("[app] window open");
    const auto o = game.Finish(SIGTERM);
    if (o.exitCode == 1 && o.err.find("cannot open a window") != std::string::npos)
        GTEST_SKIP() << "no offscreen video driver here: " << o.err;
    EXPECT_TRUE(open) << o.err;
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(fs::exists(dir / "s.db"));
}

// key -> "TYPE value" of every row of a save file.
std::map<std::string, std::string> ReadSave(const fs::path& file) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // Read-only mode never creates a file, so a missing save gives an empty map.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // If the statement cannot be prepared, `st` stays null: the loop is skipped and finalizing
        // null does nothing.
        sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM kv", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            // typeof is evaluated in the query, so the stored type is still known after the value
            // is read as text: an integer 1 becomes "integer 1", while the text 0 becomes "text
            // 0".
            rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + " " +
                reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        }
        // The statement must go before the connection, because sqlite3_close refuses to close one
        // that still has statements.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

TEST_F(Beamfall, FirstRunSavesEveryKeyWithItsDefaultAndReportsTheStageStart) {
    // A tenth of a second: the field's first coins are still falling, so every value is the default.
    const auto o = e2e::Run({"--headless", "--seconds", "0.1", "--seed", "1", "--save", (dir / "s.db").string(), "--analytics",
                             (dir / "a.jsonl").string()},
                            dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("stage 1 (highest 1), money 0"), std::string::npos) << o.out;
    const auto rows = ReadSave(dir / "s.db");
    const std::map<std::string, std::string> expected = {
        {"globalStage", "integer 1"},      {"globalMaxStage", "integer 1"},     {"lastMiniBossStage", "integer 0"},
        {"money", "text 0"},               {"activeLaser", "text regular"},     {"crystal_drop_chance", "integer 0"},
        {"offline_time", "integer 1"},     {"offline_productivity", "integer 1"}, {"regular", "integer 1"},
        {"regular_reset", "integer 0"},    {"crit", "integer 0"},               {"crit_reset", "integer 0"},
        {"splash", "integer 0"},           {"splash_reset", "integer 0"},       {"splash_open", "integer 0"},
        {"blaster", "integer 0"},          {"blaster_reset", "integer 0"},      {"blaster_open", "integer 0"},
        {"charger", "integer 0"},          {"charger_reset", "integer 0"},      {"charger_open", "integer 0"},
        {"vibration", "integer 1"},        {"SwipeLaserGuide", "integer 0"},    {"BoomGuide", "integer 0"},
        {"notation", "text suffix"},
    };
    // A missing key is compared as "(missing)", so it fails under its own name instead of throwing
    // and hiding the keys after it. Keys beyond the expected ones are not reported.
    for (const auto& [key, value] : expected) EXPECT_EQ(rows.count(key) ? rows.at(key) : "(missing)", value) << key;
    ASSERT_TRUE(rows.count("time"));
    EXPECT_TRUE(std::regex_match(rows.at("time"), std::regex(R"(text \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
        << rows.at("time");

    const std::string log = e2e::ReadFile(dir / "a.jsonl");
    // The prefix ends where the timestamp's value opens, so everything before it is compared
    // exactly, key order included, and the time is left free.
    EXPECT_TRUE(log.starts_with(R"({"event":"level_start","params":{"level_number":1,"level_name":"1_stage","level_diff":"easy","level_loop":0,"level_random":0,"level_type":"normal"},"at":")"))
        << log;
}

// The stage start is sent at once: it is in the log even when the game is killed long before it
// could save or quit.
TEST_F(Beamfall, TheStageStartIsSentAtOnce) {
    // The run length is far beyond the polling below, so the game cannot reach its own end and
    // save first.
    e2e::Child game({"--headless", "--seconds", "100000000", "--save", (dir / "s.db").string(), "--analytics",
                     (dir / "a.jsonl").string()},
                    dir, env);
    bool written = false;
    // Up to 3000 tries with 10 ms pauses give the game about 30 s to write the report.
    for (int i = 0; i < 3000 && !written; ++i) {
        written = e2e::ReadFile(dir / "a.jsonl").find("\"level_start\"") != std::string::npos;
        if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto o = game.Finish(SIGKILL);
    EXPECT_TRUE(written) << o.err;
    EXPECT_EQ(o.exitCode, -1) << "killed, so nothing ran at quit";
}

TEST_F(Beamfall, ProgressCarriesOverToTheNextRun) {
    const fs::path save = dir / "s.db";
    // This run creates the save and its rows, which the UPDATE statements below need: on an absent
    // row they would change nothing.
    ASSERT_EQ(e2e::Run({"--headless", "--seconds", "1", "--save", save.string()}, dir, env).exitCode, 0);
    // Plant progress as a previous session would have left it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE kv SET value = 4 WHERE key IN ('globalStage', 'globalMaxStage');"
                     "UPDATE kv SET value = '123456789012345678901234567890' WHERE key = 'money';",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const auto o = e2e::Run({"--headless", "--seconds", "1", "--save", save.string()}, dir, env);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // The planted money has 30 digits, which is 123 followed by nine groups of three, so the
    // summary must start with 123.
    EXPECT_NE(o.out.find("stage 4 (highest 4), money 123e"), std::string::npos) << o.out;
    // Such a number is far above the 64-bit integer limit of about 9.2e18, so getting every digit
    // back shows that loading and saving did not round it.
    EXPECT_EQ(ReadSave(save).at("money"), "text 123456789012345678901234567890");
}

}  // namespace
