// Boss fights in the real program, played by a script. From a save strong enough to win, the
// menu opens the boss roster, the first card starts the fight with "Orange", a finger sweeps the
// hero's beam to and fro across the arena until the boss falls, and the win popup's take button
// leads back to "Idle": the log holds the fight's "level_start" and "level_finish" in that order,
// the save the boss's raised level, its cooldown and exactly the two rewards, and the card counts
// the cooldown down. A still hero with a weak laser loses, takes the extra life by ad, loses
// again and goes home.
//
// On the 1080 x 1920 headless screen a world unit is 120 pixels around the centre (540, 960): the
// finger's sweep from world x -3.8 to 3.8 runs from pixel 84 to 996, at world y -6.6 (pixel 1752),
// low in the hero's drag area.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/datetime.h"
#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOneShotLevel = 1500;  // 7,500 a hit: Orange's whole 7,500 at level 1

// The roster's record of the boss `name`, as data/bosses.json authors it.
nlohmann::json Record(const std::string& name) {
    std::ifstream in(fs::path(BEAMFALL_SOURCE_DIR) / "data" / "bosses.json");
    for (const nlohmann::json& record : nlohmann::json::parse(in))
        if (record.at("name") == name) return record;
    ADD_FAILURE() << name << " is not in the roster";
    return nlohmann::json::object();
}

std::vector<nlohmann::ordered_json> Events(const fs::path& log) {
    std::vector<nlohmann::ordered_json> events;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::ordered_json::parse(line));
    return events;
}

class BossFightRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        Play(0.1, "");  // a first short run makes the save
    }

    std::string Play(double seconds, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const auto o = e2e::Run({"--headless", "--seed", "3", "--seconds", std::to_string(seconds), "--save", Save(),
                                 "--analytics", Log(), "--script", (dir / "script.txt").string(), "--dump-interface",
                                 (dir / "ui.jsonl").string()},
                                dir, env);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        return o.out;
    }
    [[nodiscard]] std::string Save() const { return (dir / "save.db").string(); }
    // Whether the interface element at `path` showed when the last run ended.
    [[nodiscard]] bool ShownAtEnd(const std::string& path) const {
        std::ifstream in(dir / "ui.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto json = nlohmann::json::parse(line);
            if (json.at("path") == path) return json.at("shown").get<bool>();
        }
        ADD_FAILURE() << path << " is not in the dump";
        return false;
    }
    [[nodiscard]] std::string Log() const { return (dir / "a.jsonl").string(); }

};

TEST_F(BossFightRun, AStrongSaveWinsAFightStartedFromTheRosterAndTheLogHoldsItsStartThenItsFinish) {
    ASSERT_TRUE(e2e::PlantSaved(Save(), "globalMaxStage", 10));
    ASSERT_TRUE(e2e::PlantSaved(Save(), "globalStage", 10));
    ASSERT_TRUE(e2e::PlantSaved(Save(), "regular", kOneShotLevel));
    ASSERT_TRUE(e2e::PlantSaved(Save(), "SwipeLaserGuide", 1));
    std::ostringstream script;
    script << "1.0 press Canvas/SafeArea/Menu/bosses\n"
           << "1.5 press Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Battle\n";
    // The boss can be hit from its first throw, 2 s into the fight: sweeps from then on.
    double at = 3.6;
    for (int i = 0; i < 6; ++i, at += 1.6)
        script << at << (i % 2 == 0 ? " drag 84 1752 996 1752 1.5\n" : " drag 996 1752 84 1752 1.5\n");
    script << "14.0 screenshot " << (dir / "won.png").string() << "\n"
           << "14.5 press Popups/win/Panel/Window/Content/Take\n"
           << "16.0 press Canvas/SafeArea/Menu/bosses\n";
    const std::string summary = Play(17.0, script.str());
    EXPECT_NE(summary.find("scene Idle"), std::string::npos) << summary;

    const std::vector<nlohmann::ordered_json> events = Events(Log());
    int started = -1, finished = -1;
    for (int i = 0; i < static_cast<int>(events.size()); ++i) {
        const nlohmann::ordered_json& params = events[i]["params"];
        if (!params.contains("level_type") || params["level_type"] != "boss") continue;
        if (events[i]["event"] == "level_start" && started < 0) started = i;
        if (events[i]["event"] == "level_finish" && finished < 0) finished = i;
    }
    ASSERT_GE(started, 0) << "the fight's level_start";
    ASSERT_GE(finished, 0) << "the fight's level_finish";
    EXPECT_LT(started, finished);
    EXPECT_EQ(events[started]["params"],
              (nlohmann::ordered_json{{"level_number", 1}, {"level_name", "Orange_boss"}, {"level_type", "boss"}}));
    const nlohmann::ordered_json& finish = events[finished]["params"];
    const std::vector<std::string> keys = {"level_number", "level_name", "level_type", "result", "time", "continue"};
    std::vector<std::string> order;
    for (const auto& [key, value] : finish.items()) order.push_back(key);
    EXPECT_EQ(order, keys) << "the parameters in their order";
    EXPECT_EQ(finish["level_number"], 2) << "the level already raised by the win";
    EXPECT_EQ(finish["level_name"], "Orange_boss");
    EXPECT_EQ(finish["result"], "win");
    EXPECT_EQ(finish["continue"], 0);
    // The headless clock counts the whole seconds of frames played: the fight began at 1.5 s
    // (second 1) and ended at 14.5 s (second 14), the pause of the popups included.
    EXPECT_EQ(finish["time"], 13);
    EXPECT_EQ(e2e::ReadSaved(Save(), "boss_Orange"), "2");
    // The roster's reward for the win and the win popup's, each a tenth of Orange's hit points at
    // level 1 (its record's base hit points x its stage requirement), and nothing else: no coin
    // reached the collector in the seconds of "Idle" this run played.
    const nlohmann::json orange = Record("Orange");
    const std::int64_t hp = orange.at("baseHp").get<std::int64_t>() * orange.at("reqLevel").get<std::int64_t>();
    EXPECT_NE(summary.find(" 0 banked"), std::string::npos) << summary;
    EXPECT_EQ(std::stoll(e2e::ReadSaved(Save(), "money")), hp / 10 + hp / 10);
    // The cooldown ran from the fight's start: its end lies the record's timer after it, and the
    // card, opened again back in "Idle", shows the countdown in place of its battle button.
    const auto cooldownEnd = engine::ParseDateTime(e2e::ReadSaved(Save(), "boss_timer_Orange"));
    const auto fightStart = engine::ParseDateTime(events[started]["at"].get<std::string>());
    ASSERT_TRUE(cooldownEnd && fightStart);
    EXPECT_EQ(cooldownEnd->SecondsSince(*fightStart), orange.at("timer").get<std::int64_t>());
    EXPECT_TRUE(ShownAtEnd("Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Plate/Timer"));
    EXPECT_TRUE(ShownAtEnd("Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Plate/Freeze"));
    EXPECT_FALSE(ShownAtEnd("Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Battle"));
}

// A weak laser and a hero that never moves: the first hit opens "loose", whose extra life (a
// rewarded ad) puts the hero up again; the second hit opens "loose_again", whose give-up leads
// back to "Idle". The fight's "level_finish" tells the loss with the extra life used.
TEST_F(BossFightRun, AStillHeroLosesTakesTheExtraLifeLosesAgainAndGoesHome) {
    ASSERT_TRUE(e2e::PlantSaved(Save(), "globalMaxStage", 10));
    ASSERT_TRUE(e2e::PlantSaved(Save(), "globalStage", 10));
    ASSERT_TRUE(e2e::PlantSaved(Save(), "SwipeLaserGuide", 1));
    std::ostringstream script;
    script << "1.0 press Canvas/SafeArea/Menu/bosses\n"
           << "1.5 press Canvas/SafeArea/BossPanel/Roster/Row1/Green/Battle\n";
    // Whenever a lose window is up, its button: pressing a hidden window's button does nothing.
    for (int second = 3; second <= 60; ++second)
        script << second << " press Popups/loose/Panel/Window/Content/ExtraLife\n"
               << second << ".5 press Popups/loose_again/Panel/Window/Content/GiveUp\n";
    const std::string summary = Play(62.0, script.str());
    EXPECT_NE(summary.find("scene Idle"), std::string::npos) << summary;

    std::vector<std::string> seen;  // the fight's reports and its ad's, in order
    nlohmann::ordered_json finish;
    for (const nlohmann::ordered_json& event : Events(Log())) {
        const nlohmann::ordered_json& params = event["params"];
        if (params.value("level_type", "") == "boss") {
            seen.push_back(event["event"].get<std::string>());
            if (event["event"] == "level_finish") finish = params;
        } else if (params.value("placement", "") == "boss_extra_life") {
            seen.push_back(event["event"].get<std::string>() + " " + params.value("result", ""));
        }
    }
    const std::vector<std::string> expected = {"level_start", "video_ads_available success", "video_ads_started start",
                                               "video_ads_watch watched", "level_finish"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(finish.value("level_name", ""), "Green_boss");
    EXPECT_EQ(finish.value("result", ""), "lose");
    EXPECT_EQ(finish.value("continue", -1), 1) << "the extra life was used";
    EXPECT_EQ(e2e::ReadSaved(Save(), "boss_Green"), "1") << "a lost fight raises no level";
}

}  // namespace
