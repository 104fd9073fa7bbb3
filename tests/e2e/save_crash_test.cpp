// The real game killed with SIGKILL, over and over, on one save: at random moments of its start
// and play, and stopped at chosen points of a save (the store's test hook, BEAMFALL_STOP_AT):
// with every row of a flush written before COMMIT, right after COMMIT, and with the last-good
// copy written but not yet renamed. The game autosaves every game second, so kills land among
// saves. Each run starts at its own moment (--now): most a game-million seconds after the latest
// before, some far before the earliest, as a player who sets the clock back.
//
// After each kill the file passes PRAGMA integrity_check and, once anything was saved, holds
// every key of a save (the game's state, the statistics, the boss roster, the boosts), all of one
// save step: its "time" and its play seconds moved on together since the run began, and no boss
// cooldown or boost runs longer after the saved moment than its record allows (rows of an older
// step beside a newer "time" would, when the clock went back). Its moment is never behind the
// last save the run reported ("[app] saved at ..."), its play seconds and its highest stage never
// go back; the last-good copy is a whole save as well.
//
// BEAMFALL_CRASH_KILLS sets the number of kills (`make crashtest` runs 1,000).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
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

// The cooldown of each boss of data/bosses.json, in seconds; its rows are "boss_" and
// "boss_timer_" + the name.
const std::map<std::string, std::int64_t> kBossTimers = {{"Orange", 600}, {"Green", 900}, {"Purple", 1200},
                                                         {"Red", 1800},   {"Blue", 2700},  {"Black", 3600}};
// The boost of data/boosts.json and its length; its row is "boost_" + the type, written from a
// run that found a saved moment on (a new game has none to measure a boost against).
constexpr const char* kBoostKey = "boost_boost_x2";
constexpr std::int64_t kBoostSeconds = 300;

// Every key each save writes: the game's state, the statistics, the boss roster.
std::set<std::string> StateKeys() {
    std::set<std::string> keys = {
        "globalStage", "globalMaxStage", "lastMiniBossStage", "time", "money", "activeLaser", "notation",
        "crystal_drop_chance", "offline_time", "offline_productivity", "regular", "regular_reset", "crit",
        "crit_reset", "splash", "splash_reset", "splash_open", "blaster", "blaster_reset", "blaster_open", "charger",
        "charger_reset", "charger_open", "vibration", "sound", "SwipeLaserGuide", "BoomGuide", "stats_play_seconds",
        "stats_balls_destroyed", "stats_coins_banked", "stats_diamonds_banked", "stats_money_earned",
        "stats_minibosses_beaten", "stats_minibosses_timed_out", "stats_bosses_beaten", "stats_ads_watched"};
    for (const auto& [boss, timer] : kBossTimers) {
        keys.insert("boss_" + boss);
        keys.insert("boss_timer_" + boss);
    }
    return keys;
}

// The game, started with its log going to `log`; stdout is dropped.
pid_t Start(const std::vector<std::string>& args, const fs::path& log, const std::vector<std::string>& env) {
    return e2e::Spawn(args, "/dev/null", log, env);
}

// Instants compare; texts of two offsets would not. INT64_MIN for a text that is not a moment.
std::int64_t Instant(const std::string& text) {
    const auto moment = engine::ParseDateTime(text);
    return moment ? moment->unixSeconds : INT64_MIN;
}

// What a save file holds, as the next start of the game reads it.
struct Inspected {
    std::string integrity;  // "ok" for a sound file
    std::map<std::string, std::string> rows;

    [[nodiscard]] std::string Text(const std::string& key) const {
        const auto found = rows.find(key);
        return found != rows.end() ? found->second : std::string();
    }
    [[nodiscard]] std::int64_t Int(const std::string& key) const {
        const std::string text = Text(key);
        return text.empty() ? 0 : std::atoll(text.c_str());
    }
    [[nodiscard]] std::int64_t Time() const { return Instant(Text("time")); }
    [[nodiscard]] std::int64_t Play() const { return Int("stats_play_seconds"); }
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
    each("SELECT key, value FROM kv", [&](sqlite3_stmt* row) { seen.rows[text(row, 0)] = text(row, 1); });
    sqlite3_close(db);
    return seen;
}

// What keeps `file` from being one whole save step, or "" when nothing does.
std::string NotAWholeSave(const Inspected& file) {
    std::string problems;
    for (const std::string& key : StateKeys())
        if (!file.rows.contains(key)) problems += " no " + key + ";";
    const std::int64_t time = file.Time();
    if (time == INT64_MIN) return problems + " no saved moment";
    for (const auto& [boss, timer] : kBossTimers) {
        const std::string key = "boss_timer_" + boss;
        if (file.rows.contains(key) && Instant(file.Text(key)) - time > timer)
            problems += " " + key + " " + file.Text(key) + " ends more than " + std::to_string(timer) +
                        " s after the saved moment " + file.Text("time") + ";";
    }
    if (file.rows.contains(kBoostKey) && Instant(file.Text(kBoostKey)) - time > kBoostSeconds)
        problems += std::string(" ") + kBoostKey + " " + file.Text(kBoostKey) + " ends more than " +
                    std::to_string(kBoostSeconds) + " s after the saved moment " + file.Text("time") + ";";
    return problems;
}

// The moment of the last save the log reports as done, or "".
std::string LastReportedSave(const std::string& log) {
    const std::string mark = "[app] saved at ";
    const std::size_t at = log.rfind(mark);
    return at == std::string::npos ? std::string() : log.substr(at + mark.size(), 25);
}

class SaveCrash : public e2e::ScratchTest {};

TEST_F(SaveCrash, KilledAnywhereTheSaveIsOneWholeSaveStepNeverBehindItsLastReportedSave) {
    const fs::path save = dir / "s.db";
    const fs::path log = dir / "log.txt";
    env.push_back("BEAMFALL_SAVE_AUTOSAVE_INTERVAL=1");
    std::mt19937 random(20260329);
    std::uniform_int_distribution<int> delayMs(0, 400);
    std::uniform_int_distribution<int> nth(1, 30);
    std::uniform_int_distribution<std::int64_t> setBack(100'000, 3'000'000);
    const char* const points[] = {nullptr, nullptr, "flush-written", "flush-committed", "last-good-written"};
    const std::int64_t start = Instant("2030-01-01T00:00:00+00:00");
    std::int64_t earliest = start, latest = start;  // the runs' moments so far
    bool everReported = false;  // a save was reported done by some run
    Inspected last;             // what the file held after the last kill
    int kills = 0, stoppedAtPoints = 0, reportedSaves = 0, setBackRuns = 0;

    for (int round = 0; round < Kills() && !::testing::Test::HasFailure(); ++round) {
        const char* point = points[round % std::size(points)];
        std::vector<std::string> runEnv = env;
        if (point != nullptr) {
            // Only a run's first save makes the last-good copy: copies wait a minute of the machine's time.
            const int n = std::string(point) == "last-good-written" ? 1 : nth(random);
            runEnv.push_back("BEAMFALL_STOP_AT=" + std::string(point) + ":" + std::to_string(n));
        }
        // Every third run sets the clock back before every moment so far; the others move it on.
        const bool back = round % 3 == 2;
        const std::int64_t moment = back ? earliest - setBack(random) : (round == 0 ? start : latest + 1'000'000);
        earliest = std::min(earliest, moment);
        latest = std::max(latest, moment);
        setBackRuns += back;
        const std::string now = engine::FormatDateTime(engine::LocalDateTimeAt(moment));
        SCOPED_TRACE("kill " + std::to_string(round) + " (run at " + now + ")" +
                     (point ? std::string(", stopped at ") + point : ", at a random moment"));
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

        const std::string reported = LastReportedSave(e2e::ReadFile(log));  // this run's log
        if (!reported.empty()) {
            everReported = true;
            ++reportedSaves;
        }
        if (!fs::exists(save)) {
            // Killed before the game made its save (a slow start, as under the sanitizers): there
            // is nothing to lose yet, unless a save had been reported.
            ASSERT_FALSE(everReported) << "the save is gone after the game reported a save";
            continue;
        }
        const Inspected file = Inspect(save);
        ASSERT_EQ(file.integrity, "ok");
        if (everReported) {
            ASSERT_EQ(NotAWholeSave(file), "");
            for (const auto& [key, value] : last.rows) ASSERT_TRUE(file.rows.contains(key)) << key << " is gone";
            const bool savedThisRun = file.rows != last.rows;
            if (savedThisRun && !last.rows.empty()) {
                // One step wrote the moment and the play seconds: both moved on by the game time
                // this run played.
                ASSERT_EQ(file.Time() - moment, file.Play() - last.Play())
                    << "the saved moment " << file.Text("time") << " and the play seconds " << file.Play()
                    << " (at the start " << last.Play() << ") come from different save steps";
            }
            if (!reported.empty()) {
                ASSERT_GE(file.Time(), Instant(reported))
                    << "the file's time " << file.Text("time") << ", the run's last reported save " << reported;
            }
            ASSERT_GE(file.Play(), last.Play()) << "the play seconds went back";
            ASSERT_GE(file.Int("globalMaxStage"), last.Int("globalMaxStage")) << "the highest stage reached went back";
            ASSERT_LE(file.Int("globalStage"), file.Int("globalMaxStage"));
        }
        last = file;
        if (fs::exists(fs::path(save.string() + ".last-good"))) {
            // Read through a copy, so the check leaves nothing beside the real one.
            const fs::path probe = dir / "probe.db";
            fs::copy_file(save.string() + ".last-good", probe, fs::copy_options::overwrite_existing);
            const Inspected copy = Inspect(probe);
            EXPECT_EQ(copy.integrity, "ok");
            EXPECT_EQ(NotAWholeSave(copy), "") << "the last-good copy";
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(probe.string() + suffix);
        }
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path() << ": no save was ever found damaged";
    }
    EXPECT_GT(reportedSaves, 0);
    std::printf("[ crash    ] %d kills (%d at chosen points of a save, %d runs with the clock set back), %d runs that "
                "reported saves, 0 failures\n",
                kills, stoppedAtPoints, setBackRuns, reportedSaves);
}

}  // namespace
