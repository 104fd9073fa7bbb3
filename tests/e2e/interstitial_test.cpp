// Interstitials between stages, through the real program: a strong save climbs from stage 3 past
// the mini-boss stage 7, and an interstitial follows a new highest stage exactly where the rules
// let one play (from stage 4 on, never on a mini-boss stage, and more than 30 s after the last
// one closed), 3.5 s after the stage-up. A screenshot while one plays shows its card. The ad a
// mini-boss time-out forces never comes up over the boss fight the player opens in its 3.5 s.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/datetime.h"
#include "run_beamfall.h"
#include "support/picture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStart = "2021-06-01T12:00:00+00:00";

struct Line {
    std::string event;
    std::int64_t at = 0;  // whole seconds after kStart, as the game clock stamps them
    nlohmann::json params;
};

class Interstitials : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        env.push_back("TZ=UTC");
        // A save on stage 3 (its mini-boss beaten long ago, the next one on stage 7) with a laser
        // strong enough to climb a stage every half minute or so.
        const e2e::Outcome first = Play({"--seconds", "0.1"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        for (const auto& [key, value] : {std::pair{"globalStage", 3}, std::pair{"globalMaxStage", 3},
                                         std::pair{"lastMiniBossStage", 6}, std::pair{"regular", 30},
                                         std::pair{"SwipeLaserGuide", 1}})
            ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value)) << key;
        fs::remove(dir / "a.jsonl");
    }

    e2e::Outcome Play(std::vector<std::string> args) {
        args.insert(args.end(), {"--headless", "--seed", "4", "--now", kStart, "--save", (dir / "s.db").string(),
                                 "--analytics", (dir / "a.jsonl").string()});
        return e2e::Run(args, dir, env);
    }

    std::vector<Line> Reports() const {
        std::vector<Line> lines;
        std::ifstream in(dir / "a.jsonl");
        const auto start = engine::ParseDateTime(kStart);
        for (std::string text; std::getline(in, text);) {
            const nlohmann::json j = nlohmann::json::parse(text);
            const auto at = engine::ParseDateTime(j.at("at").get<std::string>());
            lines.push_back({j.at("event").get<std::string>(), at ? at->SecondsSince(*start) : -1, j.at("params")});
        }
        return lines;
    }

};

bool IsInterstitial(const Line& line) {
    return line.event.starts_with("video_ads_") && line.params.value("ad_type", "") == "interstitial";
}

TEST_F(Interstitials, APlayOnlyFollowsANewStageWhereTheRulesAllowIt) {
    const e2e::Outcome o = Play({"--seconds", "240"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::vector<Line> lines = Reports();

    std::optional<std::int64_t> lastClose;
    int shown = 0, tooSoon = 0, onMiniBossStage = 0, stageUps = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsInterstitial(lines[i]) && lines[i].event == "video_ads_watch" && lines[i].params.value("result", "") == "watched")
            lastClose = lines[i].at;
        if (lines[i].event != "level_up") continue;
        const int stage = lines[i].params.at("level").get<int>();
        // Past stage 7 its mini-boss's chest is up, which holds every interstitial (the chest's
        // own tests show that rule).
        if (stage > 7) continue;
        ++stageUps;
        const std::int64_t at = lines[i].at;
        // The interstitial asked for by this stage-up: its availability report, 3.5 s later.
        std::optional<std::int64_t> askedAt;
        for (std::size_t k = i + 1; k < lines.size() && lines[k].at <= at + 5; ++k)
            if (IsInterstitial(lines[k]) && lines[k].event == "video_ads_available") askedAt = lines[k].at;
        SCOPED_TRACE("stage-up to " + std::to_string(stage) + " at " + std::to_string(at) + " s");
        const bool miniBossStage = stage == 7;
        const std::int64_t sinceClose = lastClose ? at - *lastClose : at;
        if (!miniBossStage && sinceClose > 31) {
            ASSERT_TRUE(askedAt.has_value()) << "an interstitial may play here";
            EXPECT_GE(*askedAt - at, 3);
            EXPECT_LE(*askedAt - at, 4) << "3.5 s after the stage-up";
            ++shown;
        } else if (miniBossStage || sinceClose < 29) {
            EXPECT_FALSE(askedAt.has_value()) << (miniBossStage ? "none on a mini-boss stage" : "none within 30 s of the last");
            miniBossStage ? ++onMiniBossStage : ++tooSoon;
        }
    }
    EXPECT_EQ(stageUps, 4) << "stages 4 to 7 reached";
    // The run went through every branch of the rule, so none of them is checked vacuously.
    EXPECT_GE(shown, 1);
    EXPECT_GE(tooSoon, 1);
    EXPECT_EQ(onMiniBossStage, 1);
    for (const Line& line : lines) {
        if (IsInterstitial(line)) {
            EXPECT_EQ(line.params.value("placement", ""), "next_stage") << line.event;
        }
    }
}

// Stage 7's mini-boss is too strong for the laser: its time is out 32 s in, the game goes back to
// stage 6 and forces an interstitial 3.5 s later. In those seconds the player opens the roster
// and presses Battle: the fight opens, and no ad is asked for over it.
TEST_F(Interstitials, TheAdOfAMiniBossTimeOutIsDroppedWhenBattleIsPressedInItsWait) {
    for (const auto& [key, value] : {std::pair{"globalStage", 7}, std::pair{"globalMaxStage", 7},
                                     std::pair{"lastMiniBossStage", 3}, std::pair{"regular", 1}})
        ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value)) << key;
    std::ofstream(dir / "script.txt") << "32.5 press Canvas/SafeArea/Menu/bosses\n"
                                      << "33.0 press Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Battle\n";
    const e2e::Outcome o = Play({"--seconds", "42", "--script", (dir / "script.txt").string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("scene Boss"), std::string::npos) << o.out;
    const std::vector<Line> lines = Reports();
    std::optional<std::int64_t> timeOut, fight;
    for (const Line& line : lines) {
        if (line.event != "level_start") continue;
        if (line.params.value("level_number", 0) == 6 && !timeOut) timeOut = line.at;
        if (line.params.value("level_type", "") == "boss") fight = line.at;
    }
    ASSERT_TRUE(timeOut.has_value()) << "the mini-boss's time ran out: back to stage 6";
    EXPECT_GE(*timeOut, 31);
    EXPECT_LE(*timeOut, 33);
    ASSERT_TRUE(fight.has_value()) << "the fight started";
    EXPECT_LT(*fight - *timeOut, 3) << "within the ad's 3.5 s wait";
    for (const Line& line : lines) EXPECT_FALSE(IsInterstitial(line)) << line.event << " at " << line.at << " s";
}

TEST_F(Interstitials, APlayingInterstitialShowsItsCardOverTheField) {
    const fs::path shot = dir / "card.png";
    const e2e::Outcome o = Play({"--seconds", "64", "--screenshot", shot.string(), "--at", "63.5"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    bool started = false;
    for (const Line& line : Reports())
        started = started || (IsInterstitial(line) && line.event == "video_ads_started" && line.at <= 63);
    ASSERT_TRUE(started) << "the first stage-up's interstitial is on screen by then";
    const auto picture = test_support::LoadPicture(shot);
    ASSERT_TRUE(picture);
    // The card's warm picture fills the middle of the screen, where the field is otherwise dark.
    int warm = 0;
    for (int y = 700; y < 1000; y += 4)
        for (int x = 200; x < 880; x += 4) {
            const SDL_Color c = picture->At(x, y);
            warm += (c.r > 200 && c.r > c.b + 30) ? 1 : 0;
        }
    EXPECT_GT(warm, 75 * 170 / 2) << "most of the card's middle is its picture";
}

}  // namespace
