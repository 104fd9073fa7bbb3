// The upgrade panel's frame on the real idle screen: its rows in list order, its two tabs, and
// the menu that shows and hides it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/upgrade_panel_toggler.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "support/panel_game.h"

namespace {

// Checks the upgrade panel by reading the live object tree instead of asking the panel's own code.
// Both helpers look objects up by path: one reads child order, the other works out the visible
// list and holds the tab colours against it. The tests press tabs or the menu button through the
// fixture and then read the tree again, so each expectation covers the whole way from press to
// screen.
class UpgradePanel : public test_support::PanelGame {
protected:
    std::vector<std::string> RowNames(const std::string& list) {
        std::vector<std::string> names;
        for (engine::GameObject* row : Find(std::string(kPanel) + "/" + list).Children()) names.push_back(row->Name());
        return names;
    }
    // "lasers" or "idle": the list shown, checked against the tabs' colours.
    std::string ShownTab() {
        const bool lasers = Shown(std::string(kPanel) + "/Lasers");
        // Not fatal: with both lists shown the failure is recorded and the function still returns
        // "lasers", with neither shown "idle".
        EXPECT_NE(lasers, Shown(std::string(kPanel) + "/Idle")) << "one list at a time";
        const auto* toggler = Find(kPanel).GetComponent<UpgradePanelToggler>();
        const engine::Color& lasersTab = Find(std::string(kPanel) + "/LasersTab").GetComponent<engine::Image>()->color;
        const engine::Color& idleTab = Find(std::string(kPanel) + "/IdleTab").GetComponent<engine::Image>()->color;
        // Compared in both directions, so a tab that keeps the active colour after its list is
        // hidden fails as well as one that never gets it.
        EXPECT_EQ(lasersTab == toggler->activeColor, lasers);
        EXPECT_EQ(idleTab == toggler->activeColor, !lasers);
        return lasers ? "lasers" : "idle";
    }
};

TEST_F(UpgradePanel, HoldsARowPerLaserKindAndPerIdleUpgradeInTheirOrder) {
    EXPECT_EQ(RowNames("Lasers"), (std::vector<std::string>{"regular", "blaster", "charger", "splash"}));
    EXPECT_EQ(RowNames("Idle"), (std::vector<std::string>{"crystal_drop_chance", "offline_time", "offline_productivity"}));
    // Stacked top to bottom without overlapping, inside the panel.
    const auto panel = engine::ScreenRectOf(Find(kPanel));
    // Screen y grows downward. A row may touch the one above it, since its top only has to be at
    // or below the previous bottom.
    float lastBottom = 0;
    for (const std::string& kind : RowNames("Lasers")) {
        const auto row = engine::ScreenRectOf(Find(std::string(kPanel) + "/Lasers/" + kind));
        ASSERT_TRUE(row && panel);
        EXPECT_GE(row->y, lastBottom) << kind;
        EXPECT_LE(row->y + row->height, panel->y + panel->height) << kind;
        lastBottom = row->y + row->height;
    }
}

TEST_F(UpgradePanel, TheTabsShowOneListAndTheShownTabChangesNothing) {
    EXPECT_EQ(ShownTab(), "lasers");
    struct Step {
        const char* tab;
        const char* shown;
    };
    // The first and third presses hit the tab that is already shown; the other two switch lists.
    for (const Step& step : {Step{"LasersTab", "lasers"}, Step{"IdleTab", "idle"}, Step{"IdleTab", "idle"},
                             Step{"LasersTab", "lasers"}}) {
        Press(std::string(kPanel) + "/" + step.tab);
        EXPECT_EQ(ShownTab(), step.shown) << step.tab;
    }
}

TEST_F(UpgradePanel, TheMenuButtonHidesItOnTheFrameAfterASecondPressAndShowsItAgain) {
    Press("Canvas/SafeArea/Menu/upgrades");
    EXPECT_FALSE(Shown(kPanel));
    Press("Canvas/SafeArea/Menu/upgrades");
    EXPECT_TRUE(Shown(kPanel));
    EXPECT_EQ(Global::instance->GetLaserLevel("regular"), 1) << "the rows were made once, not again";
    // Rows added a second time would make eight children here.
    EXPECT_EQ(Find(std::string(kPanel) + "/Lasers").Children().size(), 4u);
}

}  // namespace
