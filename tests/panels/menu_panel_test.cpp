// The menu's panels: at most one shown, a second press of the shown panel's button hiding it on
// the next frame, and names no panel has changing nothing. Three plain panels on a canvas.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "panels/menu_panel_manager.h"
#include "panels/panel_box.h"

namespace {

class MenuPanels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        menu = &canvas.AddComponent<MenuPanelManager>();
        for (const char* name : {"A", "B", "C"}) {
            // The panel's box sits on a holder; its content is the first element beneath.
            engine::GameObject& holder = e.CreateObject(std::string("Box") + name, &canvas);
            engine::CreateElement(holder, std::string("Content") + name);
            PanelBox& box = holder.AddComponent<PanelBox>();
            box.name = name;
            menu->panels.push_back(engine::RefTo(box));
        }
        e.RunFrame();
    }
    // The panels shown now, e.g. "A" or "" or "AB".
    std::string Shown() {
        std::string shown;
        for (const char* name : {"A", "B", "C"})
            if (e.Find(std::string("Canvas/Box") + name + "/Content" + name)->ActiveInHierarchy()) shown += name;
        return shown;
    }

    engine::Engine e;
    MenuPanelManager* menu = nullptr;
};

TEST_F(MenuPanels, StartWithEveryPanelHidden) { EXPECT_EQ(Shown(), ""); }

TEST_F(MenuPanels, PressesShowSwitchAndHideOnePanelAtATime) {
    struct Step {
        const char* press;  // "" for a frame without a press
        const char* thenShown;
        const char* afterFrame;  // shown once the next frame has run
    };
    const Step steps[] = {
        {"A", "A", "A"},     // first press shows A
        {"A", "A", ""},      // second press hides it one frame later
        {"A", "A", "A"},     // third press shows it again
        {"B", "B", "B"},     // another button switches in the same call
        {"Z", "B", "B"},     // a name no panel has changes nothing
        {"B", "B", ""},
        {"C", "C", "C"},
    };
    for (const Step& step : steps) {
        menu->Toggle(step.press);
        EXPECT_EQ(Shown(), step.thenShown) << "pressed " << step.press;
        e.RunFrame();
        EXPECT_EQ(Shown(), step.afterFrame) << "a frame after " << step.press;
    }
    EXPECT_EQ(menu->CurrentPanelName(), "C");
}

TEST_F(MenuPanels, APressInTheFrameOfAPendingHideNeverLeavesTwoShown) {
    menu->Toggle("A");
    menu->Toggle("A");  // A's hide waits for the next frame
    menu->Toggle("B");  // ... and B is asked for before it comes
    EXPECT_EQ(Shown(), "B");
    e.RunFrame();
    EXPECT_EQ(Shown(), "B") << "the late hide does not close B";
    menu->Toggle("A");
    EXPECT_EQ(Shown(), "A");
    e.RunFrame();
    EXPECT_EQ(Shown(), "A");
}

}  // namespace
