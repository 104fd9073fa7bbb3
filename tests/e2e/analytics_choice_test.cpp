// The analytics choice played end to end by the real program: a save that says no ("analytics" 0)
// climbs stages and writes no line of the log; the same save saying yes logs the climb; a value
// the game cannot use is kept in the save and reads as yes.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// Sets `key` to the int `value`, adding the row when the save has none.
bool PutSaved(const fs::path& save, const std::string& key, int value) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(save.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &statement, nullptr) ==
                   SQLITE_OK;
    ok = ok && sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_bind_int(statement, 2, value) == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

int RefusedRows(const fs::path& save, const std::string& key) {
    sqlite3* db = nullptr;
    int rows = 0;
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM refused WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) rows = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

int LogLines(const fs::path& log) {
    std::ifstream in(log);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

TEST(AnalyticsChoice, ASaveThatSaysNoClimbsTwoStagesWithoutALogLine) {
    struct Case {
        int choice;
        bool logs;
        int refused;
    };
    const Case cases[] = {{0, false, 0}, {1, true, 0}, {2, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("analytics " + std::to_string(c.choice));
        const fs::path dir = fs::temp_directory_path() /
                             ("beamfall-analytics-choice-" + std::to_string(::getpid()) + "-" + std::to_string(c.choice));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "data").string(),
                                              "XDG_CONFIG_HOME=" + (dir / "config").string()};
        const fs::path save = dir / "s.db", log = dir / "a.jsonl";
        const auto play = [&](double seconds) {
            return e2e::Run({"--headless", "--seconds", std::to_string(seconds), "--seed", "5", "--save", save.string(),
                             "--analytics", log.string()},
                            dir, env);
        };
        ASSERT_EQ(play(0.1).exitCode, 0);
        // A laser strong enough to climb in a short run, the hints done, and the choice.
        ASSERT_TRUE(e2e::PlantSaved(save, "regular", 30));
        ASSERT_TRUE(PutSaved(save, "SwipeLaserGuide", 1));
        ASSERT_TRUE(PutSaved(save, "analytics", c.choice));
        fs::remove(log);

        const e2e::Outcome o = play(240);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        EXPECT_GE(std::stoi(e2e::ReadSaved(save, "globalMaxStage")), 3) << "the run climbed two stages";
        if (c.logs) {
            EXPECT_GE(LogLines(log), 4) << "each stage is reported";
        } else {
            EXPECT_EQ(LogLines(log), 0) << e2e::ReadFile(log);
        }
        EXPECT_EQ(RefusedRows(save, "analytics"), c.refused);
        fs::remove_all(dir);
    }
}

}  // namespace
