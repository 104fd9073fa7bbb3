#pragma once
// The real idle screen with its upgrade panel open, pressed through the input routing as a
// finger presses it, and a stand-in for the rewarded-ad controller on the bus (no ad has loaded
// until the test says so).

#include <gtest/gtest.h>

#include <string>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/ad_double.h"
#include "support/game_fixture.h"

namespace test_support {

class PanelGame : public ::testing::Test {
protected:
    static constexpr const char* kPanel = "SafeArea/UpgradePanel";

    void SetUp() override {
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
        PlantState();
        game.StartIdle();
        ad = &ReplaceAdController(game.engine);
        game.engine.RunFrame();
        Tap("SafeArea/Menu/upgrades");
    }
    void TearDown() override { game.engine.RemoveSystem(&input); }

    // Changes the save before the game loads it (a fixture's own state).
    virtual void PlantState() {}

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
    void RunSeconds(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) game.engine.RunFrame();
    }
    void SetMoney(const BigInteger& money) {
        Global::instance->money = money;
        GameEvent::current->MoneyIncrease();
    }
    std::size_t AdHandlers() {
        return GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count();
    }

    GameFixture game{scenes::IdleContent::Full};
    engine::InputSystem input;
    AdDouble* ad = nullptr;
};

}  // namespace test_support
