// The gold boost button in the real program, headless: a script presses it, the local test
// network plays its rewarded ad, and the runs' analytics logs and saves are read back. A paid ad
// reports its steps in order, doubles the gold banked after it, and saves the boost's end; a run
// later on the game's clock (--now) still has it, one after its end has not, and can start it
// again. An ad the player closes before its reward starts nothing, and the button asks again.
//
// Timing of a run (docs/config.md's defaults): the network is ready after 0.5 s and the first ad
// has loaded at 1.5 s; a press at 3 s shows it and the 5 s ad pays at 8 s, so the boost of 300 s
// ends 308 s after the run's start. The game stands still under the ad: a run of 20 s with one
// watched ad plays 15 s of game time.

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
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

// The first run's start, years in the past: a run that read the machine's clock instead of the
// game clock would find every boost long over.
constexpr const char* kStart = "2021-06-01T12:00:00+00:00";
constexpr double kRunSeconds = 20;
constexpr std::int64_t kPaidAt = 8;         // seconds into the run
constexpr double kAdSeconds = 5;            // the rewarded ad's length; the game is held under it
constexpr double kPressedAt = 3;            // the press, and the pay, in the game's own time
constexpr std::int64_t kBoostSeconds = 300;  // data/boosts.json
constexpr const char* kPress = "3 press Canvas/SafeArea/Boost";
// A later run comes back more than a minute after the last: the offline offer opens first, and a
// player closes it before reaching for the button.
constexpr const char* kCloseOfflineThenPress = "2 press Popups/offline/Panel/Window/Close\n3 press Canvas/SafeArea/Boost";

// The report lines of a rewarded ad of the boost at stage 1, as Lines() writes them.
const std::string kAvailable =
    "video_ads_available{ad_type=rewarded,placement=boost_x2,result=success,connection=true}";
const std::string kStarted = "video_ads_started{ad_type=rewarded,placement=boost_x2,result=start,connection=true}";
std::string Watch(const char* result) {
    return std::string("video_ads_watch{ad_type=rewarded,placement=boost_x2,result=") + result +
           ",connection=true,level_number=1,level_name=1_stage,level_count=1,level_diff=easy,level_loop=0,"
           "level_random=0,level_type=normal}";
}

class BoostButtonRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        env.push_back("TZ=UTC");
    }

    // The moment `seconds` after kStart as the game writes it (in UTC, the runs' zone).
    static std::string Moment(std::int64_t seconds) {
        return engine::FormatDateTime({engine::ParseDateTime(kStart)->unixSeconds + seconds, 0});
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // One run: the save file's name, its start (seconds after kStart), its length, its script's
    // lines and its config file's text (none when empty).
    struct Play {
        explicit Play(std::string saveName) : save(std::move(saveName)) {}
        Play& At(std::int64_t secondsAfterStart) { now = secondsAfterStart; return *this; }
        Play& For(double length) { seconds = length; return *this; }
        Play& Script(std::string lines) { script = std::move(lines); return *this; }
        Play& Config(std::string text) { config = std::move(text); return *this; }
        std::string save;
        std::int64_t now = 0;
        double seconds = kRunSeconds;
        std::string script;
        std::string config;
    };
    // Plays `p` with seed 5, logging to a file of its own (AdLines reads the last run's).
    void Run(const Play& p) {
        const std::string log = p.save + "-" + std::to_string(++runs) + ".jsonl";
        lastLog[p.save] = log;
        std::vector<std::string> args = {"--headless", "--seed", "5", "--seconds", std::to_string(p.seconds),
                                         "--now", Moment(p.now), "--save", (dir / p.save).string(),
                                         "--analytics", (dir / log).string()};
        if (!p.script.empty()) {
            Write(p.save + ".txt", p.script);
            args.insert(args.end(), {"--script", (dir / (p.save + ".txt")).string()});
        }
        if (!p.config.empty()) {
            Write(p.save + ".ini", p.config);
            args.insert(args.end(), {"--config", (dir / (p.save + ".ini")).string()});
        }
        const auto o = e2e::Run(args, dir, env);
        ASSERT_EQ(o.exitCode, 0) << o.err;
    }
    void Copy(const std::string& from, const std::string& to) {
        fs::copy_file(dir / from, dir / to, fs::copy_options::overwrite_existing);
    }
    // A copy of the save `from` without its boost, as a save that never watched the ad.
    void CopyWithoutBoost(const std::string& from, const std::string& to) {
        Copy(from, to);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / to).c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "DELETE FROM kv WHERE key = 'boost_boost_x2'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // The saved text of `key`, or "(missing)".
    std::string Saved(const std::string& save, const std::string& key) {
        return e2e::ReadSaved(dir / save, key);
    }
    std::int64_t Money(const std::string& save) { return std::stoll(Saved(save, "money")); }
    // The ad reports of the last run of `save`, in the log's order: "event{name=value,...}" with the
    // parameters in the order written, and the seconds after kStart of each.
    std::vector<std::string> AdLines(const std::string& save, std::vector<std::int64_t>* at = nullptr) {
        std::vector<std::string> lines;
        std::ifstream in(dir / lastLog.at(save));
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::ordered_json::parse(line);
            const std::string event = json.at("event").get<std::string>();
            if (!event.starts_with("video_ads_")) continue;
            std::string text = event + "{";
            for (const auto& [name, value] : json.at("params").items())
                text += (text.back() == '{' ? "" : ",") + name + "=" + (value.is_string() ? value.get<std::string>() : value.dump());
            lines.push_back(text + "}");
            if (at != nullptr)
                at->push_back(engine::ParseDateTime(json.at("at").get<std::string>())->SecondsSince(*engine::ParseDateTime(kStart)));
        }
        return lines;
    }

    int runs = 0;
    std::map<std::string, std::string> lastLog;  // save -> the log of its last run
};

TEST_F(BoostButtonRun, AWatchedAdDoublesTheGoldUntilTheBoostEndsAcrossRuns) {
    // ---- the first run: the press, the ad, the boost ----
    Run(Play("s.db").Script(std::string(kPress) + "\n12 screenshot " + (dir / "running.png").string() + "\n"));
    std::vector<std::int64_t> at;
    EXPECT_EQ(AdLines("s.db", &at), (std::vector<std::string>{kAvailable, kStarted, Watch("watched")}));
    EXPECT_EQ(at, (std::vector<std::int64_t>{3, 3, kPaidAt})) << "asked and shown at the press, paid 5 s later";
    EXPECT_EQ(Saved("s.db", "boost_boost_x2"), Moment(kPaidAt + kBoostSeconds));

    // The same game without the press plays alike (ads have their own random numbers, and money
    // changes no play), once the ad's seconds, in which the pressed game stood still under the
    // ad, are taken off its length: what it banks after the ad paid (at the press, in the game's
    // time), the pressed run banks twice. The pay moment is bracketed by a second on either side,
    // so a boost that started early or not at all shows in the money.
    Run(Play("plain.db").For(kRunSeconds - kAdSeconds));
    Run(Play("until-2.db").For(kPressedAt - 1));
    Run(Play("until-4.db").For(kPressedAt + 1));
    const std::int64_t extra = Money("s.db") - Money("plain.db");
    EXPECT_GT(extra, 0) << "the boost paid";
    EXPECT_LE(extra, Money("plain.db") - Money("until-2.db"));
    EXPECT_GE(extra, Money("plain.db") - Money("until-4.db"));
    EXPECT_TRUE(AdLines("plain.db").empty()) << "no press, no ad";

    // The button counts down on screen, lit: its top rim is gold (pixels of the 1080 x 1920 shot).
    const auto shot = test_support::LoadPicture(dir / "running.png");
    ASSERT_TRUE(shot.has_value());
    int gold = 0;
    for (int y = 224; y < 229; ++y)
        for (int x = 120; x < 230; ++x) {
            const SDL_Color c = shot->At(x, y);
            gold += c.r > 220 && c.g > 150 && c.b < 120 ? 1 : 0;
        }
    EXPECT_GT(gold, 500) << "of 550";

    // ---- 70 s after the first start: the boost still runs the whole run ----
    // 50 s after the last save, so no offline offer comes (closing one pays it, which would count
    // in one run's money and not the other's).
    CopyWithoutBoost("s.db", "never-watched.db");
    const std::int64_t before = Money("s.db");
    Run(Play("s.db").At(70).Script(kPress));
    Run(Play("never-watched.db").At(70));
    EXPECT_GT(Money("never-watched.db"), before);
    EXPECT_EQ(Money("s.db") - before, 2 * (Money("never-watched.db") - before)) << "every coin counted twice";
    EXPECT_TRUE(AdLines("s.db").empty()) << "the running boost's button takes no press";
    EXPECT_EQ(Saved("s.db", "boost_boost_x2"), Moment(kPaidAt + kBoostSeconds)) << "the end is kept as it is";

    // ---- 400 s after the first start: over, and the button starts it again ----
    Copy("s.db", "again.db");
    CopyWithoutBoost("s.db", "never-watched.db");
    Run(Play("s.db").At(400));
    Run(Play("never-watched.db").At(400));
    EXPECT_EQ(Money("s.db"), Money("never-watched.db")) << "no coin counted twice";
    Run(Play("again.db").At(400).Script(kCloseOfflineThenPress));
    EXPECT_EQ(AdLines("again.db"), (std::vector<std::string>{kAvailable, kStarted, Watch("watched")}));
    EXPECT_EQ(Saved("again.db", "boost_boost_x2"), Moment(400 + kPaidAt + kBoostSeconds));
}

TEST_F(BoostButtonRun, AnAdClosedBeforeItsRewardStartsNoBoostAndTheButtonAsksAgain) {
    // The first ad closes at 5.5 s, the next has loaded at 6.5 s: the second press at 10 s finds it.
    const std::string config = "[ads]\nclose_before_reward = true\n";
    Run(Play("s.db").Script(std::string(kPress) + "\n10 press Canvas/SafeArea/Boost\n").Config(config));
    // Each ad stood the game still for the half it played.
    Run(Play("plain.db").For(kRunSeconds - kAdSeconds).Config(config));
    EXPECT_EQ(AdLines("s.db"),
              (std::vector<std::string>{kAvailable, kStarted, Watch("canceled"), kAvailable, kStarted, Watch("canceled")}));
    EXPECT_EQ(Saved("s.db", "boost_boost_x2"), "(missing)") << "no boost was ever started";
    EXPECT_EQ(Money("s.db"), Money("plain.db")) << "no coin counted twice";
}

}  // namespace
