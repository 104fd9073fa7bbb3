#pragma once
// The real idle screen with one of the boss mode's menu panels open ("bosses" or "lasers"),
// pressed through the input routing as a finger presses it, a stand-in for the rewarded-ad
// controller, and a save planted before the game reads it. A test may hand the roster keeper a
// roster of its own before the panel makes its cards.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "boss/boss_box_so.h"
#include "boss/global_boss_manager.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/ad_double.h"
#include "support/game_fixture.h"
#include "support/screen_game.h"

namespace boss_test {

// Hands the roster keeper a test's roster when "Idle" has loaded: after every creation step, before
// the cards are made in the start steps.
class RosterSwap final : public engine::Component {
public:
    std::vector<BossBoxSO> roster;
    void OnCreate() override { GetEngine().SceneLoaded().Subscribe(this, &RosterSwap::Swap); }
    void Swap(const std::string&, engine::SceneLoadMode) {
        if (roster.empty() || GlobalBossManager::instance == nullptr) return;
        GlobalBossManager::instance->bosses = roster;
        GlobalBossManager::instance->Load();
        roster.clear();
    }
};

class RosterGame : public ::testing::Test, public test_support::ScreenGame {
protected:
    static constexpr const char* kRoster = "Canvas/SafeArea/BossPanel/Roster";
    static constexpr const char* kChooser = "Canvas/SafeArea/LaserPanel/Lasers";

    // Starts "Idle" on a save whose highest (and current) stage is `stage`, with `roster` in place
    // of data/bosses.json when it is given, and opens the menu panel `panel`.
    void Start(int stage, const char* panel = "bosses", const std::vector<BossBoxSO>& roster = {}) {
        game.store.SetInt("globalStage", stage);
        game.store.SetInt("globalMaxStage", stage);
        game.store.Flush();
        engine::GameObject& swap = game.engine.CreateObject("RosterSwap");
        swap.MarkSurviveSceneLoads();
        swap.AddComponent<RosterSwap>().roster = roster;
        game.engine.LoadScene("Idle");
        game.engine.RunFrame();
        ad = &test_support::ReplaceAdController(game.engine);
        game.engine.RunFrame();
        Press(std::string("Canvas/SafeArea/Menu/") + panel);
    }

    // The card of `boss` in row `row` (1 at the top), and one of its parts.
    static std::string Card(int row, const std::string& boss, const std::string& part = "") {
        return std::string(kRoster) + "/Row" + std::to_string(row) + "/" + boss + (part.empty() ? "" : "/" + part);
    }
    // The tint of a card's picture.
    engine::Color PictureTint(const std::string& card) {
        return Find(card + "/Plate/Picture").GetComponent<engine::Image>()->color;
    }

    // The analytics events named `name`, oldest first.
    std::vector<engine::AnalyticsEvent> Events(const std::string& name) {
        std::vector<engine::AnalyticsEvent> found;
        for (const auto& event : game.analytics.Events())
            if (event.name == name) found.push_back(event);
        return found;
    }

};

// A record of a roster made for a test.
inline BossBoxSO Record(const std::string& name, int reqLevel, int timer = 600, int baseHp = 500, bool enabled = true) {
    return BossBoxSO{name, "boss_orange", timer, reqLevel, baseHp, enabled};
}

inline const engine::Color kGreyTint{0.5f, 0.5f, 0.5f, 1.0f};
inline const engine::Color kWhiteTint{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace boss_test
