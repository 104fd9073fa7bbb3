#pragma once
// The real idle screen pressed through the input routing as a finger presses it: the fixture's
// game with every scene's content, an input system, and the helpers that find interface
// elements by path (from "Canvas") and tap them. Fixtures of the screen's panels build on it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/ad_double.h"
#include "support/game_fixture.h"

namespace test_support {

class ScreenGame : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
    }
    void TearDown() override { game.engine.RemoveSystem(&input); }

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
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    GameFixture game{scenes::IdleContent::Full};
    engine::InputSystem input;
    AdDouble* ad = nullptr;
};

}  // namespace test_support
