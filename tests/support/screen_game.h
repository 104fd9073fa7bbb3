#pragma once
// The real idle screen pressed through the input routing as a finger presses it: the fixture's
// game (by default with every scene's content), an input system, and the helpers that find
// elements by path from their root ("Canvas/SafeArea/Menu/upgrades", "Popups/settings/Panel"),
// press them, read them and open the popups. A test holds one as an object; a test fixture
// derives from ::testing::Test and from it; the fixtures of the screen's panels build on it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/game_event.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/ad_double.h"
#include "support/game_fixture.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"

namespace test_support {

// Frames a popup's window takes to grow in (0.4 s at 60 Hz), with one to spare.
inline constexpr int kGrowFrames = 25;

class ScreenGame {
public:
    explicit ScreenGame(scenes::IdleContent content = scenes::IdleContent::Full) : game(content) {
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
    }
    virtual ~ScreenGame() { game.engine.RemoveSystem(&input); }
    ScreenGame(const ScreenGame&) = delete;
    ScreenGame& operator=(const ScreenGame&) = delete;

    // Loads "Idle" and runs its first frame.
    void Start() { game.StartIdle(); }

    // The object at `path` (from its root), or nullptr.
    engine::GameObject* Maybe(std::string_view path) { return game.engine.Find(path); }
    // The object at `path` (from its root); fails the test, and throws, when there is none.
    engine::GameObject& Find(std::string_view path) {
        engine::GameObject* found = Maybe(path);
        EXPECT_NE(found, nullptr) << path;
        if (found == nullptr) throw std::runtime_error("no element " + std::string(path));
        return *found;
    }
    // The popup of the surviving manager named `name`; fails the test, and throws, when there is none.
    Popup& Named(std::string_view name) {
        Popup* popup = PopupManager::instance != nullptr ? PopupManager::instance->Find(name) : nullptr;
        EXPECT_NE(popup, nullptr) << name;
        if (popup == nullptr) throw std::runtime_error("no popup " + std::string(name));
        return *popup;
    }

    // The element a finger at the centre of `path`'s rectangle would press, or nullptr.
    engine::GameObject* PressedAt(std::string_view path) {
        const auto rect = engine::ScreenRectOf(Find(path));
        if (!rect) return nullptr;
        engine::GameObject* hit = engine::InterfaceElementAt(game.engine, rect->Center());
        return hit != nullptr ? &engine::PointerHandlerOf(*hit) : nullptr;
    }
    // Taps the centre of `path` like a finger and runs the frame it lands in. The tap must land on
    // the element itself (not on whatever covers it).
    void Press(std::string_view path) {
        engine::GameObject& element = Find(path);
        ASSERT_EQ(PressedAt(path), &element) << "a finger at the centre of " << path << " presses something else";
        TapAt(engine::ScreenRectOf(element)->Center());
    }
    // Taps the centre of `path` like a finger, whatever takes it there (the gate over a button that
    // needs an ad while none is ready, ads/ad_button_gate.h), and runs the frame it lands in.
    void TapCentreOf(std::string_view path) { TapAt(engine::ScreenRectOf(Find(path))->Center()); }
    // Taps screen pixel `at` like a finger, whatever is there, and runs the frame it lands in.
    void TapAt(engine::Vec2 at) {
        input.PointerDown(1, at);
        input.PointerUp(1, at);
        game.engine.RunFrame();
    }
    // Opens `name` through the bus, as the game asks for popups, and lets its window grow in.
    void Show(const std::string& name) {
        GameEvent::current->showPopup(name);
        game.engine.RunFrames(kGrowFrames);
    }

    // True when the element at `path` and all its parents are active.
    bool Shown(std::string_view path) { return Find(path).ActiveInHierarchy(); }
    // The text of the element at `path`, or "<no text>" when it has none.
    std::string TextOf(std::string_view path) {
        const engine::Text* text = Find(path).GetComponent<engine::Text>();
        return text != nullptr ? text->text : "<no text>";
    }
    // True when the button at `path` is shown and takes presses.
    bool Pressable(std::string_view path) {
        const engine::Button* button = Find(path).GetComponent<engine::Button>();
        EXPECT_NE(button, nullptr) << path << " is no button";
        return Shown(path) && button != nullptr && button->IsInteractable();
    }

    // Runs `frames` frames, or `seconds` of 60 Hz frames.
    void RunFrames(int frames) { game.engine.RunFrames(frames); }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    GameFixture game;
    engine::InputSystem input;
    AdDouble* ad = nullptr;  // the stand-in for the rewarded-ad controller, once a test puts one in
};

}  // namespace test_support
