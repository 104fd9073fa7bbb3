// The upgrade panel and the menu on the two phone shapes the game is laid out for: a 9:16 screen
// with no insets and a 9:19.5 one with a notch and a home bar. On both, the menu and the open
// panel stay inside the safe area, clear of the stage strip and the corner buttons above them
// and of each other, and every row and button sits inside its parent.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/screen.h"
#include "support/game_fixture.h"

namespace {

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}
bool Apart(const engine::Rect& a, const engine::Rect& b) {
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

TEST(UpgradePanelFit, StaysInsideTheSafeAreaAndClearOfTheRestOnBothPhoneShapes) {
    struct Case {
        const char* what;
        int width, height;
        engine::Rect safeArea;
    };
    const Case cases[] = {
        {"9:16", 1080, 1920, {0, 0, 1080, 1920}},
        {"9:19.5 with a notch and a home bar", 1080, 2340, {0, 132, 1080, 2106}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::GameFixture game{scenes::IdleContent::Full};
        engine::Screen& screen = game.engine.Extension<engine::Screen>();
        screen.SetSize(c.width, c.height);
        screen.SetSafeArea(c.safeArea);
        game.StartIdle();
        engine::GameObject& canvas = *game.engine.Find("Canvas");
        auto rect = [&](const std::string& path) {
            engine::GameObject* found = canvas.Find(path);
            EXPECT_NE(found, nullptr) << path;
            const auto r = found != nullptr ? engine::ScreenRectOf(*found) : std::nullopt;
            EXPECT_TRUE(r.has_value()) << path;
            return r.value_or(engine::Rect{});
        };
        canvas.Find("SafeArea/Menu/upgrades")->GetComponent<engine::Button>()->Click();
        game.engine.RunFrame();
        ASSERT_TRUE(canvas.Find("SafeArea/UpgradePanel")->ActiveInHierarchy());

        const engine::Rect panel = rect("SafeArea/UpgradePanel");
        const engine::Rect menu = rect("SafeArea/Menu/upgrades");
        EXPECT_TRUE(Inside(panel, c.safeArea));
        EXPECT_TRUE(Inside(menu, c.safeArea));
        EXPECT_TRUE(Apart(panel, menu));
        for (const char* above : {"SafeArea/Strip", "SafeArea/Boost", "SafeArea/Settings"})
            EXPECT_TRUE(Apart(panel, rect(above))) << above;
        for (const char* list : {"Lasers", "Idle"}) {
            for (engine::GameObject* row : canvas.Find(std::string("SafeArea/UpgradePanel/") + list)->Children()) {
                const std::string path = std::string("SafeArea/UpgradePanel/") + list + "/" + row->Name();
                EXPECT_TRUE(Inside(rect(path), panel)) << path;
                for (const char* part : {"IconPlate", "Title", "Info", "Upgrade", "Unlock", "Reset"}) {
                    if (canvas.Find(path + "/" + part) != nullptr) {
                        EXPECT_TRUE(Inside(rect(path + "/" + part), rect(path))) << path << "/" << part;
                    }
                }
                EXPECT_TRUE(Apart(rect(path + "/Info"), rect(path + "/Upgrade"))) << path << ": the price clears the button";
            }
        }
    }
}

}  // namespace
