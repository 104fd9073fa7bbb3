// The headless game clock end to end: a strong save played for ten minutes from a given moment
// (--now), then again two hours later, as a phone would have played it. What the runs leave is
// read back: the save's "time", the analytics' stamps and stage times, and the money the gold
// boost doubles while its end moment lies ahead on the game's clock.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/datetime.h"
#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// The first run's start. It lies years in the past, so a run that read the machine's clock
// instead would find the boost long over and every stamp years off.
constexpr const char* kStart = "2021-06-01T12:00:00+00:00";
constexpr std::int64_t kRunSeconds = 600;
constexpr std::int64_t kHoursAway = 7200;  // the second run starts two hours after the first

struct Report {
    std::string event;
    std::int64_t at = 0;     // seconds after kStart
    std::int64_t time = -1;  // the "time" parameter (level_finish), -1 when there is none
};

class GameClock : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        env.push_back("TZ=UTC");
    }

    // The moment `secondsAfterStart` after kStart as the game writes it in UTC (the runs' zone),
    // whatever the zone of the machine running the test.
    static std::string Moment(std::int64_t secondsAfterStart) {
        return engine::FormatDateTime({engine::ParseDateTime(kStart)->unixSeconds + secondsAfterStart, 0});
    }
    // A run's length that ends on the last frame before the clock shows `second` played.
    static double JustBefore(std::int64_t second) { return static_cast<double>(second) - 1.0 / 60.0; }
    static std::int64_t SecondsAfterStart(const std::string& moment) {
        const auto parsed = engine::ParseDateTime(moment);
        return parsed ? parsed->SecondsSince(*engine::ParseDateTime(kStart)) : -999'999;
    }

    // Plays `seconds` of the save `name` from `now` (seconds after kStart), logging to `log`
    // (default: "<name>.jsonl").
    void Play(const std::string& name, std::int64_t now, double seconds, std::string log = {}) {
        if (log.empty()) log = name + ".jsonl";
        const auto o = e2e::Run({"--headless", "--seed", "5", "--seconds", std::to_string(seconds), "--now", Moment(now),
                                 "--save", (dir / name).string(), "--analytics", (dir / log).string()},
                                dir, env);
        ASSERT_EQ(o.exitCode, 0) << o.err;
    }
    // A copy of the save `from` named `to`, without its boost (as a save that never watched the ad).
    void CopyWithoutBoost(const std::string& from, const std::string& to) {
        fs::copy_file(dir / from, dir / to, fs::copy_options::overwrite_existing);
        Exec(to, "DELETE FROM kv WHERE key = 'boost_boost_x2'");
    }
    void Exec(const std::string& name, const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / name).c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    std::string Saved(const std::string& name, const std::string& key) {
        return e2e::ReadSaved(dir / name, key);
    }
    std::int64_t Money(const std::string& name) { return std::stoll(Saved(name, "money")); }
    // The analytics log `log`, in order.
    std::vector<Report> Reports(const std::string& log) {
        std::vector<Report> reports;
        std::ifstream in(dir / log);
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            Report r{json.at("event").get<std::string>(), SecondsAfterStart(json.at("at").get<std::string>())};
            if (json.at("params").contains("time")) r.time = json.at("params").at("time").get<std::int64_t>();
            reports.push_back(r);
        }
        return reports;
    }
    // Money won by playing `seconds` of a boost-free copy of `from`, starting at `now`.
    std::int64_t GainWithoutBoost(const std::string& from, std::int64_t now, double seconds) {
        CopyWithoutBoost(from, "gain.db");
        Play("gain.db", now, seconds);
        return Money("gain.db") - Money(from);
    }

};

// Every stage of a run: begun at the run's start or at a stage-up, each "level_finish" reports the
// seconds since its stage began, and every stamp lies within the run and keeps its order. The
// stage-ups, as (seconds after the run's start, "time" reported).
using StageUps = std::vector<std::pair<std::int64_t, std::int64_t>>;
StageUps CheckStageTimes(const std::vector<Report>& reports, std::int64_t runStart) {
    StageUps finishes;
    EXPECT_FALSE(reports.empty());
    if (reports.empty()) return finishes;
    EXPECT_EQ(reports.front().event, "level_start");
    EXPECT_EQ(reports.front().at, runStart) << "the stage begins with the run";
    std::int64_t stageBegan = reports.front().at;
    std::int64_t last = runStart;
    for (const Report& r : reports) {
        EXPECT_GE(r.at, last) << r.event << ": the stamps keep their order";
        EXPECT_LE(r.at, runStart + kRunSeconds) << r.event << ": no stamp lies past the run's end";
        last = r.at;
        if (r.event == "level_finish") {
            EXPECT_EQ(r.time, r.at - stageBegan) << "at " << r.at;
            finishes.emplace_back(r.at - runStart, r.time);
        }
        if (r.event == "level_start") stageBegan = r.at;
    }
    return finishes;
}

TEST_F(GameClock, TwoRunsTwoHoursApartSeeThePhonesTimes) {
    // A strong save: stage 10 with its mini-boss beaten and a level-40 laser, which climbs a few
    // stages in ten minutes.
    Play("s.db", -3600, 0.1);
    Exec("s.db",
         "UPDATE kv SET value = 40 WHERE key = 'regular';"
         "UPDATE kv SET value = 10 WHERE key IN ('globalStage', 'globalMaxStage', 'lastMiniBossStage');");
    fs::copy_file(dir / "s.db", dir / "before.db");
    const std::int64_t firstGainWithoutBoost = GainWithoutBoost("before.db", 0, kRunSeconds);
    fs::copy_file(dir / "gain.db", dir / "after-first.db");

    // The gold boost pays while the clock shows fewer seconds played than it had left: what a run
    // banks until then is banked twice. Its end is set where the second run banks coins both in
    // the boost's last second and in the second after, so an end a second early or late shows
    // in the money. (Money does not change the play, so a boost-free first run leads to the same
    // second run.)
    std::map<std::int64_t, std::int64_t> boostedPart;  // seconds left -> what the run banks meanwhile
    const auto banked = [&](std::int64_t secondsLeft) {
        if (!boostedPart.count(secondsLeft))
            boostedPart[secondsLeft] = GainWithoutBoost("after-first.db", kHoursAway, JustBefore(secondsLeft));
        return boostedPart[secondsLeft];
    };
    std::int64_t left = 20;
    while (left < 200 && !(banked(left - 1) < banked(left) && banked(left) < banked(left + 1))) ++left;
    ASSERT_LT(left, 200) << "the second run banks coins in two seconds running";
    // ---- the first run ----
    Play("s.db", 0, kRunSeconds, "first.jsonl");
    EXPECT_EQ(Saved("s.db", "time"), Moment(kRunSeconds)) << "the quit saved the game clock's end of the run";
    EXPECT_EQ(Money("s.db") - Money("before.db"), firstGainWithoutBoost) << "no boost ran";
    const auto firstFinishes = CheckStageTimes(Reports("first.jsonl"), 0);
    ASSERT_FALSE(firstFinishes.empty()) << "the strong save climbs a stage";
    // The first stage-up, reported as N seconds, happened while N seconds had been played: a run
    // that ends before the clock shows N has not reached it, one that ends before N + 1 has.
    const std::int64_t n = firstFinishes.front().second;
    EXPECT_GT(n, 0);
    EXPECT_EQ(firstFinishes.front().first, n);
    for (const auto& [seconds, finished] : {std::pair{n, false}, std::pair{n + 1, true}}) {
        fs::copy_file(dir / "before.db", dir / "short.db", fs::copy_options::overwrite_existing);
        Play("short.db", 0, JustBefore(seconds));
        EXPECT_EQ(Saved("short.db", "globalMaxStage"), finished ? "11" : "10") << seconds << " s";
    }

    // ---- two hours later ----
    // The phone's boost, started just before the second run (a boost runs at most its 300 s): it
    // runs out `left` seconds into that run.
    fs::copy_file(dir / "s.db", dir / "between.db");
    Exec("s.db", "INSERT OR REPLACE INTO kv VALUES ('boost_boost_x2', '" + Moment(kHoursAway + left) + "');");
    const std::int64_t secondGainWithoutBoost = GainWithoutBoost("between.db", kHoursAway, kRunSeconds);
    Play("s.db", kHoursAway, kRunSeconds, "second.jsonl");
    EXPECT_EQ(Saved("s.db", "time"), Moment(kHoursAway + kRunSeconds));
    EXPECT_EQ(Money("s.db") - Money("between.db"), secondGainWithoutBoost + banked(left))
        << "the boost had " << left << " s left when the second run began";
    CheckStageTimes(Reports("second.jsonl"), kHoursAway);
    EXPECT_EQ(Saved("s.db", "boost_boost_x2"), Moment(kHoursAway + left)) << "an end moment is kept as it is";
}

TEST_F(GameClock, AMalformedStartMomentStopsTheRunAndNamesTheForm) {
    const auto o = e2e::Run({"--headless", "--now", "tomorrow", "--save", (dir / "s.db").string()}, dir, env);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("--now: \"tomorrow\" is not a date-time"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("YYYY-MM-DDTHH:MM:SS+HH:MM"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir / "s.db")) << "nothing is touched";
}

}  // namespace
