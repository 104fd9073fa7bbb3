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

namespace boss_test {

class RosterGame : public ::testing::Test {
protected:
    static constexpr const char* kRoster = "SafeArea/BossPanel/Roster";
    static constexpr const char* kChooser = "SafeArea/LaserPanel/Lasers";

    void SetUp() override {
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
    }
    void TearDown() override { game.engine.RemoveSystem(&input); }

    // Starts "Idle" on a save whose highest (and current) stage is `stage`, with `roster` in place
    // of data/bosses.json when it is given, and opens the menu panel `panel`.
    void Start(int stage, const char* panel = "bosses", const std::vector<BossBoxSO>& roster = {}) {
        game.store.SetInt("globalStage", stage);
        game.store.SetInt("globalMaxStage", stage);
        game.store.Flush();
        game.engine.LoadScene("Idle");  // outside a frame: every creation step has run
        if (!roster.empty()) {
            GlobalBossManager::instance->bosses = roster;
            GlobalBossManager::instance->Load();
        }
        game.engine.RunFrame();
        ad = &test_support::ReplaceAdController(game.engine);
        game.engine.RunFrame();
        Tap(std::string("SafeArea/Menu/") + panel);
    }

    engine::GameObject* Maybe(const std::string& path) {
        engine::GameObject* canvas = game.engine.Find("Canvas");
        return canvas != nullptr ? canvas->Find(path) : nullptr;
    }
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* found = Maybe(path);
        EXPECT_NE(found, nullptr) << path;
        if (found == nullptr) throw std::runtime_error("no element " + path);
        return *found;
    }
    // A tap at the centre of the element at `path`, routed like a finger, and the frame it lands in.
    void Tap(const std::string& path) {
        const auto rect = engine::ScreenRectOf(Find(path));
        ASSERT_TRUE(rect.has_value()) << path;
        const engine::Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
        input.PointerDown(1, centre);
        input.PointerUp(1, centre);
        game.engine.RunFrame();
    }
    bool Shown(const std::string& path) { return Find(path).ActiveInHierarchy(); }
    std::string TextOf(const std::string& path) { return Find(path).GetComponent<engine::Text>()->text; }
    bool Pressable(const std::string& path) {
        return Shown(path) && Find(path).GetComponent<engine::Button>()->IsInteractable();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) game.engine.RunFrame();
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

    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::InputSystem input;
    test_support::AdDouble* ad = nullptr;
};

// A record of a roster made for a test.
inline BossBoxSO Record(const std::string& name, int reqLevel, int timer = 600, int baseHp = 500, bool enabled = true) {
    return BossBoxSO{name, "boss_orange", timer, reqLevel, baseHp, enabled};
}

inline const engine::Color kGreyTint{0.5f, 0.5f, 0.5f, 1.0f};
inline const engine::Color kWhiteTint{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace boss_test
