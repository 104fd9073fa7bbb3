#pragma once
// The real "Idle" screen with its popups, driven through the input routing as a finger would:
// what the popup and settings tests press and look at.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/game_event.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"
#include "support/game_fixture.h"

namespace popup_test {

// Frames a window takes to grow in (0.4 s at 60 Hz), with one to spare.
inline constexpr int kGrowFrames = 25;

class PopupScreen {
public:
    explicit PopupScreen(scenes::IdleContent content = scenes::IdleContent::Full) : game(content) {
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
    }
    ~PopupScreen() { game.engine.RemoveSystem(&input); }
    PopupScreen(const PopupScreen&) = delete;
    PopupScreen& operator=(const PopupScreen&) = delete;

    void Start() { game.StartIdle(); }

    // The object at `path` (from its root); fails the test when there is none.
    engine::GameObject& At(std::string_view path) {
        engine::GameObject* found = game.engine.Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    // The popup of the surviving manager named `name`; fails the test when there is none.
    Popup& Named(std::string_view name) {
        Popup* popup = PopupManager::instance != nullptr ? PopupManager::instance->Find(name) : nullptr;
        EXPECT_NE(popup, nullptr) << name;
        return *popup;
    }
    std::string TextAt(std::string_view path) {
        const engine::Text* text = At(path).GetComponent<engine::Text>();
        return text != nullptr ? text->text : "<no text>";
    }

    // The element a finger at the centre of `path`'s rectangle would press, or nullptr.
    engine::GameObject* PressedAt(std::string_view path) {
        const auto rect = engine::ScreenRectOf(At(path));
        if (!rect) return nullptr;
        engine::GameObject* hit = engine::InterfaceElementAt(game.engine, rect->Center());
        return hit != nullptr ? &engine::PointerHandlerOf(*hit) : nullptr;
    }
    // Taps the centre of `path` like a finger and runs that frame. The tap must land on the
    // element itself (not on whatever covers it).
    void Press(std::string_view path) {
        engine::GameObject& element = At(path);
        ASSERT_EQ(PressedAt(path), &element) << "a finger at the centre of " << path << " presses something else";
        const engine::Vec2 centre = engine::ScreenRectOf(element)->Center();
        input.PointerDown(1, centre);
        input.PointerUp(1, centre);
        game.engine.RunFrame();
    }
    // Opens `name` through the bus, as the game asks for popups, and lets its window grow in.
    void Show(const std::string& name) {
        GameEvent::current->showPopup(name);
        game.engine.RunFrames(kGrowFrames);
    }

    test_support::GameFixture game;
    engine::InputSystem input;
};

}  // namespace popup_test
