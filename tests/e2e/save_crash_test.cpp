// The real game killed with SIGKILL, over and over, on one save: at random moments of its start
// and play, and stopped at chosen points of a save (the store's test hook, BEAMFALL_STOP_AT):
// with every row of a flush written before COMMIT, right after COMMIT, and with the last-good
// copy written but not yet renamed. The game autosaves every game second, so kills land among
// saves. After each kill the file passes PRAGMA integrity_check, holds every key of the game's
// state once anything was saved, its saved moment ("time") is never behind the last save the
// game reported as done ("[app] saved at ...") and its highest stage never goes back; the
// last-good copy is a whole save as well. Each
// run starts a game-million seconds after the one before (--now), so moments only move forward.
//
// BEAMFALL_CRASH_KILLS sets the number of kills (`make crashtest` runs 1,000).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/datetime.h"
#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultKills = 12;

int Kills() {
    const char* count = std::getenv("BEAMFALL_CRASH_KILLS");
    return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : kDefaultKills;
}

// Every key of the game's state that each of its saves writes.
const std::set<std::string> kStateKeys = {
    "globalStage", "globalMaxStage", "lastMiniBossStage", "time", "money", "activeLaser", "crystal_drop_chance",
    "offline_time", "offline_productivity", "regular", "regular_reset", "crit", "crit_reset", "splash", "splash_reset",
    "splash_open", "blaster", "blaster_reset", "blaster_open", "charger", "charger_reset", "charger_open", "vibration",
    "sound", "SwipeLaserGuide", "BoomGuide"};

// The game, started with its log going to `log`; stdout is dropped.
pid_t Start(const std::vector<std::string>& args, const fs::path& log, const std::vector<std::string>& env) {
    return e2e::Spawn(args, "/dev/null", log, env);
}

// What a save file holds, as the next start of the game reads it.
struct Inspected {
    std::string integrity;     // "ok" for a sound file
    std::set<std::string> keys;
    std::string time;          // the saved moment, "" when there is none
    int stage = 0, highest = 0;  // "globalStage" and "globalMaxStage", 0 when absent
};

Inspected Inspect(const fs::path& file) {
    Inspected seen;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        seen.integrity = sqlite3_errmsg(db);
        sqlite3_close(db);
        return seen;
    }
    const auto each = [&](const char* sql, auto&& onRow) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
        while (sqlite3_step(statement) == SQLITE_ROW) onRow(statement);
        sqlite3_finalize(statement);
        return true;
    };
    const auto text = [](sqlite3_stmt* row, int column) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return bytes != nullptr ? std::string(bytes) : std::string();
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* row) { seen.integrity += text(row, 0); });
    each("SELECT key, value FROM kv", [&](sqlite3_stmt* row) {
        seen.keys.insert(text(row, 0));
        if (text(row, 0) == "time") seen.time = text(row, 1);
        if (text(row, 0) == "globalStage") seen.stage = sqlite3_column_int(row, 1);
        if (text(row, 0) == "globalMaxStage") seen.highest = sqlite3_column_int(row, 1);
    });
    sqlite3_close(db);
    return seen;
}

// The moment of the last save the log reports as done, or "".
std::string LastReportedSave(const std::string& log) {
    const std::string mark = "[app] saved at ";
    const std::size_t at = log.rfind(mark);
    return at == std::string::npos ? std::string() : log.substr(at + mark.size(), 25);
}

// Instants compare; texts of two offsets would not.
std::int64_t Instant(const std::string& text) {
    const auto moment = engine::ParseDateTime(text);
    return moment ? moment->unixSeconds : INT64_MIN;
}

class SaveCrash : public e2e::ScratchTest {};

TEST_F(SaveCrash, KilledAnywhereTheSaveIsWholeAndNeverBehindItsLastReportedSave) {
    const fs::path save = dir / "s.db";
    const fs::path log = dir / "log.txt";
    env.push_back("BEAMFALL_SAVE_AUTOSAVE_INTERVAL=1");
    std::mt19937 random(20260329);
    std::uniform_int_distribution<int> delayMs(0, 400);
    std::uniform_int_distribution<int> nth(1, 30);
    const char* const points[] = {nullptr, nullptr, "flush-written", "flush-committed", "last-good-written"};
    const engine::DateTime start = *engine::ParseDateTime("2030-01-01T00:00:00+00:00");
    std::string reported;  // the last save any run reported
    int highest = 0;       // the highest stage the file held after the last kill
    int kills = 0, stoppedAtPoints = 0, reportedSaves = 0;

    for (int round = 0; round < Kills() && !::testing::Test::HasFailure(); ++round) {
        const char* point = points[round % std::size(points)];
        std::vector<std::string> runEnv = env;
        if (point != nullptr) {
            // Only a run's first save makes the last-good copy: copies wait a minute of the machine's time.
            const int n = std::string(point) == "last-good-written" ? 1 : nth(random);
            runEnv.push_back("BEAMFALL_STOP_AT=" + std::string(point) + ":" + std::to_string(n));
        }
        SCOPED_TRACE("kill " + std::to_string(round) + (point ? std::string(", stopped at ") + point : ", at a random moment"));
        const std::string now = engine::FormatDateTime(start.AddSeconds(std::int64_t{1'000'000} * round));
        const pid_t game = Start({"--headless", "--seconds", "1000000", "--seed", std::to_string(round), "--save", save.string(),
                                  "--analytics", (dir / "a.jsonl").string(), "--now", now},
                                 log, runEnv);
        ASSERT_GT(game, 0);
        int status = 0;
        if (point != nullptr) {
            ASSERT_EQ(waitpid(game, &status, WUNTRACED), game);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the game never reached its stop point, status " << status;
            ++stoppedAtPoints;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        }
        ASSERT_EQ(kill(game, SIGKILL), 0);
        ASSERT_EQ(waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended by itself, status " << status;
        ++kills;

        if (const std::string last = LastReportedSave(e2e::ReadFile(log)); !last.empty()) {
            reported = last;
            ++reportedSaves;
        }
        if (!fs::exists(save)) {
            // Killed before the game made its save (a slow start, as under the sanitizers): there
            // is nothing to lose yet, unless a save had been reported.
            ASSERT_TRUE(reported.empty()) << "the save is gone after the game reported " << reported;
            continue;
        }
        const Inspected file = Inspect(save);
        ASSERT_EQ(file.integrity, "ok");
        if (!reported.empty()) {
            for (const std::string& key : kStateKeys) ASSERT_TRUE(file.keys.contains(key)) << key;
            ASSERT_GE(Instant(file.time), Instant(reported)) << "the file's time " << file.time << ", the last reported save "
                                                             << reported;
            ASSERT_GE(file.highest, highest) << "the highest stage reached went back";
            ASSERT_LE(file.stage, file.highest);
            highest = file.highest;
        }
        if (fs::exists(fs::path(save.string() + ".last-good"))) {
            // Read through a copy, so the check leaves nothing beside the real one.
            const fs::path probe = dir / "probe.db";
            fs::copy_file(save.string() + ".last-good", probe, fs::copy_options::overwrite_existing);
            const Inspected copy = Inspect(probe);
            EXPECT_EQ(copy.integrity, "ok");
            for (const std::string& key : kStateKeys) EXPECT_TRUE(copy.keys.contains(key)) << "last-good copy: " << key;
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(probe.string() + suffix);
        }
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path() << ": no save was ever found damaged";
    }
    EXPECT_GT(reportedSaves, 0);
    std::printf("[ crash    ] %d kills (%d at chosen points of a save), %d runs that reported saves, 0 failures\n", kills,
                stoppedAtPoints, reportedSaves);
}

}  // namespace
