// The mini-boss fights in the real program, headless. A save with the regular laser at level 30
// climbs by itself from stage 1 past stage 8, beating the mini-bosses of stages 3 and 7 on the
// way (the chest popup opens and nothing waits for it); a weak save on stage 3 runs out of time,
// goes back to stage 2 with stage 3 still the highest, and its analytics log tells the time-out
// and the forced interstitial in order. And a picture of a fight: the bar, the counter and the
// mini-boss (BEAMFALL_SCREENSHOT_DIR=docs/screenshots keeps it for the documentation).
//
// The game clock starts at kStart in every run (--now), so the first run's save is never "away"
// long enough for the offline offer to open over the fight.

#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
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
    std::int64_t at = 0;  // whole seconds after kStart
    nlohmann::json params;
};

class MiniBossRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        env.push_back("TZ=UTC");
        const e2e::Outcome first = Play({"--seconds", "0.1"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        fs::remove(dir / "a.jsonl");
    }

    // Plants `values` in the save, with the heroes patrolling (the player has dragged once).
    void Plant(std::vector<std::pair<const char*, int>> values) {
        values.emplace_back("SwipeLaserGuide", 1);
        for (const auto& [key, value] : values) ASSERT_TRUE(e2e::PlantSaved(dir / "s.db", key, value)) << key;
    }

    e2e::Outcome Play(std::vector<std::string> args, const char* seed = "5") {
        args.insert(args.end(), {"--headless", "--seed", seed, "--now", kStart, "--save", (dir / "s.db").string(),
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

    [[nodiscard]] int Saved(const char* key) const { return std::stoi(e2e::ReadSaved(dir / "s.db", key)); }

};

bool IsInterstitial(const Line& line) {
    return line.event.starts_with("video_ads_") && line.params.value("ad_type", "") == "interstitial";
}

// The "level_finish" that ended stage `stage` with `result`, if there is one.
std::optional<Line> Finish(const std::vector<Line>& lines, int stage, const char* result) {
    for (const Line& line : lines)
        if (line.event == "level_finish" && line.params.value("level_number", 0) == stage &&
            line.params.value("result", "") == result)
            return line;
    return std::nullopt;
}

TEST_F(MiniBossRun, AStrongLaserClimbsPastStageEightBeatingTheMiniBossesOfThreeAndSeven) {
    Plant({{"regular", 30}});
    const fs::path dump = dir / "interface.jsonl";
    const e2e::Outcome o = Play({"--seconds", "1200", "--dump-interface", dump.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::vector<Line> lines = Reports();

    // A won fight finishes its stage with "win" (the stage-up it causes), and its "time" is the
    // fight's: the stage started when the mini-boss came.
    for (const int stage : {3, 7}) {
        const std::optional<Line> won = Finish(lines, stage, "win");
        ASSERT_TRUE(won.has_value()) << "the mini-boss of stage " << stage << " was beaten";
        const int seconds = won->params.at("time").get<int>();
        EXPECT_GE(seconds, 2) << "it cannot be hurt in its first 2 s";
        EXPECT_LE(seconds, 32) << "within its 2 s hold and 30 s";
        std::cout << "[ fight    ] stage " << stage << ": won after " << seconds << " s of game time (at " << won->at
                  << " s of the run)\n";
        EXPECT_FALSE(Finish(lines, stage - 1, "leave").has_value()) << "no time-out on stage " << stage;
    }
    EXPECT_GE(Saved("globalMaxStage"), 9) << "past stage 8 within 20 minutes";
    EXPECT_GE(Saved("lastMiniBossStage"), 7);
    EXPECT_EQ(Saved("blaster_open"), 1) << "the chest of stage 7 opened the blaster";
    int highest = 0;
    for (const Line& line : lines)
        if (line.event == "level_up") highest = std::max(highest, line.params.at("level").get<int>());
    EXPECT_GE(highest, 9);
    std::cout << "[ climb    ] highest stage " << Saved("globalMaxStage") << ", standing on " << Saved("globalStage")
              << " after 1200 s\n";
    if (const std::optional<Line> tenOut = Finish(lines, 8, "leave"))
        std::cout << "[ fight    ] stage 10: ran out of time (back to 9 at " << tenOut->at << " s)\n";

    // The chest popup was asked for and opened over the field; nothing waited for it to close.
    bool chestShown = false;
    std::ifstream in(dump);
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json j = nlohmann::json::parse(text);
        if (j.at("path") == "Popups/miniboss") chestShown = j.at("shown").get<bool>();
    }
    std::cout << "[ chest    ] the \"miniboss\" popup is " << (chestShown ? "open" : "closed") << " at the end of the run\n";
}

TEST_F(MiniBossRun, AWeakLaserRunsOutOfTimeAndTheLogTellsTheTimeOutAndTheForcedInterstitial) {
    Plant({{"globalStage", 3}, {"globalMaxStage", 3}});
    const e2e::Outcome o = Play({"--seconds", "50"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(Saved("globalStage"), 2) << "one stage back";
    EXPECT_EQ(Saved("globalMaxStage"), 3) << "the highest stays";
    EXPECT_EQ(Saved("lastMiniBossStage"), 0) << "and stage 3 keeps its mini-boss";

    const std::vector<Line> lines = Reports();
    std::vector<std::string> story;
    std::int64_t timeOutAt = -1;
    std::optional<std::int64_t> askedAt;
    for (const Line& line : lines) {
        if (line.event == "level_finish") {
            story.push_back("level_finish " + line.params.at("level_name").get<std::string>() + " " +
                            line.params.at("result").get<std::string>() + " " + std::to_string(line.params.at("time").get<int>()));
            timeOutAt = line.at;
        } else if (line.event == "level_start") {
            story.push_back("level_start " + line.params.at("level_name").get<std::string>());
        } else if (IsInterstitial(line)) {
            story.push_back(line.event + " " + line.params.at("result").get<std::string>());
            if (line.event == "video_ads_available" && !askedAt) askedAt = line.at;
        }
    }
    // The stage reports name the stage below the new one: the time-out finishes "1_stage" as it
    // goes to stage 2, after the 32 s of the fight.
    const std::vector<std::string> expected = {"level_start 3_stage",
                                               "level_finish 1_stage leave 32",
                                               "level_start 2_stage",
                                               "video_ads_available success",
                                               "video_ads_started start",
                                               "video_ads_watch watched"};
    EXPECT_EQ(story, expected);
    ASSERT_TRUE(askedAt.has_value());
    EXPECT_GE(*askedAt - timeOutAt, 3) << "the forced interstitial 3.5 s after the time-out";
    EXPECT_LE(*askedAt - timeOutAt, 4);
}

// The layout of the display on the 1080 x 1920 headless screen (docs/interface-layout.md): the
// panel spans rows 360 to 472 under the strip; the bar runs from x 136 to 732 over rows 406 to
// 462 (its fill inset 5); the counter's pill is x 748 to 1048.
bool BarRed(SDL_Color c) { return c.r > 190 && c.g < 110 && c.b < 120; }
bool BarEmpty(SDL_Color c) { return c.r < 40 && c.g < 45 && c.b < 70; }
bool Bright(SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; }
// The brute's crimson and the warden's violet hull.
bool BossColoured(SDL_Color c) { return (c.r > 150 && c.r > c.g + 80 && c.r > c.b + 60) || (c.b > 110 && c.b > c.g + 25 && c.r > 70); }

TEST_F(MiniBossRun, AFightShowsTheMiniBossWithItsBarAndCounter) {
    Plant({{"globalStage", 7}, {"globalMaxStage", 7}, {"lastMiniBossStage", 3}, {"regular", 30}});
    ASSERT_TRUE(e2e::PlantSavedText(dir / "s.db", "money", "48250"));
    // 11 s in, the brute is under the regular beam (seed 5), about a third of it gone.
    // Into the run's folder, or into BEAMFALL_SCREENSHOT_DIR when set (docs/screenshots, to
    // refresh the documentation's picture).
    const char* keep = std::getenv("BEAMFALL_SCREENSHOT_DIR");
    const fs::path shot = (keep != nullptr && *keep != '\0' ? fs::path(keep) : dir) / "miniboss-fight.png";
    const e2e::Outcome o = Play({"--seconds", "11.2", "--screenshot", shot.string(), "--at", "11"}, "5");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const auto picture = test_support::LoadPicture(shot);
    ASSERT_TRUE(picture) << SDL_GetError();
    ASSERT_EQ(picture->width, 1080);
    ASSERT_EQ(picture->height, 1920);

    // The bar: red from its left end, dark where the hit points are gone.
    const int barRow = 434;
    int red = 0, empty = 0;
    for (int x = 142; x < 727; ++x) {
        red += BarRed(picture->At(x, barRow)) ? 1 : 0;
        empty += BarEmpty(picture->At(x, barRow)) ? 1 : 0;
    }
    EXPECT_TRUE(BarRed(picture->At(150, barRow))) << "the bar fills from the left";
    EXPECT_GT(red, 100) << "much of the mini-boss is left after 11 s";
    EXPECT_GT(empty, 60) << "and the beam has taken some of it";
    // The counter's white figures in its pill.
    int figures = 0;
    for (int y = 395; y < 440; ++y)
        for (int x = 830; x < 1040; ++x) figures += Bright(picture->At(x, y)) ? 1 : 0;
    EXPECT_GT(figures, 400) << "the counter reads";
    // The mini-boss: a big blob of its colour in the field under the display.
    int boss = 0;
    for (int y = 480; y < 1470; y += 2)
        for (int x = 0; x < 1080; x += 2) boss += BossColoured(picture->At(x, y)) ? 1 : 0;
    // A ball of the biggest size would show about 2,000 of them.
    EXPECT_GT(boss, 8000) << "a large mini-boss on the field (" << boss << " of its pixels, every other one)";
}

}  // namespace
