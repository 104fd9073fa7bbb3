// The Escape key through the input system, as the windowed loop and scripts press it: it closes
// the topmost open popup (by its close control), else the open menu panel, else pauses a boss
// fight, else does nothing.

#include <gtest/gtest.h>

#include <string>

#include "boss/boss_fight_game.h"
#include "engine/input/input.h"
#include "panels/menu_panel_manager.h"
#include "panels/panel_box.h"
#include "support/screen_game.h"

namespace {

using test_support::ScreenGame;

void PressEscape(engine::InputSystem& input, engine::Engine& engine) {
    input.KeyDown(engine::Key::Escape);
    engine.RunFrame();
}

MenuPanelManager& Menu(engine::Engine& engine) {
    MenuPanelManager* menu = engine.FindObjectOfType<MenuPanelManager>();
    EXPECT_NE(menu, nullptr);
    return *menu;
}

TEST(EscapeKey, ClosesTheTopmostPopupFirstThenTheOneUnderIt) {
    ScreenGame screen;
    screen.Start();
    screen.Show("menu");
    screen.Show("settings");  // opened over the pause menu, as its SETTINGS row does
    ASSERT_TRUE(screen.Named("menu").IsOpen());
    ASSERT_TRUE(screen.Named("settings").IsOpen());

    PressEscape(screen.input, screen.game.engine);
    EXPECT_FALSE(screen.Named("settings").IsOpen()) << "the one drawn on top goes first";
    EXPECT_TRUE(screen.Named("menu").IsOpen());

    PressEscape(screen.input, screen.game.engine);
    EXPECT_FALSE(screen.Named("menu").IsOpen());
}

TEST(EscapeKey, AnswersEachPressOnceAndNothingWithoutAPress) {
    ScreenGame screen;
    screen.Start();
    screen.Show("menu");
    screen.Show("settings");
    screen.input.KeyDown(engine::Key::Escape);
    screen.input.KeyDown(engine::Key::Escape);  // two presses before one frame are one frame of "down"
    screen.game.engine.RunFrames(3);
    EXPECT_FALSE(screen.Named("settings").IsOpen());
    EXPECT_TRUE(screen.Named("menu").IsOpen()) << "one frame of a press closes one popup";
}

TEST(EscapeKey, ClosesTheOpenMenuPanelWhenNoPopupIsOpenAndElseDoesNothing) {
    ScreenGame screen;
    screen.Start();
    MenuPanelManager& menu = Menu(screen.game.engine);
    ASSERT_FALSE(menu.panels.empty());
    const std::string panel = menu.panels.front().Get()->name;
    menu.Toggle(panel);
    screen.game.engine.RunFrame();
    ASSERT_TRUE(menu.IsOpen());

    PressEscape(screen.input, screen.game.engine);
    EXPECT_FALSE(menu.IsOpen());
    screen.game.engine.RunFrame();
    EXPECT_FALSE(menu.panels.front().Get()->IsOpen()) << "the panel is hidden";

    // Nothing open: a press opens nothing and changes nothing.
    PressEscape(screen.input, screen.game.engine);
    EXPECT_FALSE(menu.IsOpen());
    for (const engine::Ref<Popup>& popup : PopupManager::instance->popups) EXPECT_FALSE(popup.Get()->IsOpen()) << popup.Get()->name;
    EXPECT_EQ(screen.game.engine.GetTime().TimeScale(), 1.0f);
}

TEST(EscapeKey, APopupGoesBeforeTheMenuPanelUnderIt) {
    ScreenGame screen;
    screen.Start();
    MenuPanelManager& menu = Menu(screen.game.engine);
    menu.Toggle(menu.panels.front().Get()->name);
    screen.Show("settings");
    PressEscape(screen.input, screen.game.engine);
    EXPECT_FALSE(screen.Named("settings").IsOpen());
    EXPECT_TRUE(menu.IsOpen()) << "one press, one thing closed";
}

// In a fight Escape is the pause button; in the pause menu it is the menu's close control, which
// gives the fight its time back.
TEST(EscapeKey, InABossFightPausesAndThenResumes) {
    boss_fight::BossFight fight;
    fight.Start({.boss = "Orange"});
    ASSERT_EQ(fight.TimeScale(), 1.0f);

    PressEscape(fight.input, fight.Engine());
    EXPECT_EQ(fight.TimeScale(), 0.0f);
    fight.RunFrames(test_support::kGrowFrames);
    EXPECT_TRUE(fight.PopupOpen("menu"));

    PressEscape(fight.input, fight.Engine());
    EXPECT_FALSE(fight.PopupOpen("menu"));
    EXPECT_EQ(fight.TimeScale(), 1.0f) << "closing the pause menu resumes the fight";
}

}  // namespace
