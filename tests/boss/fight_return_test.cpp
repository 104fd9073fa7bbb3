// The way home from a boss fight, as a player sees it: the win popup's take button loads "Idle"
// at the end of its frame, and whatever is drawn next (the window presents right after that
// frame, a screenshot is taken after it) must already be the idle screen of the saved game:
// its money, its stages, no banner left over from the template, no card without its boss.

#include <gtest/gtest.h>

#include <string>

#include "base/big_integer_formatter.h"
#include "boss/boss_general.h"
#include "core/global.h"
#include "engine/ui/text.h"
#include "support/screen_game.h"

namespace {

class FightReturn : public ::testing::Test, public test_support::ScreenGame {
protected:
    [[nodiscard]] std::string TextOf(std::string_view path) { return Find(path).GetComponent<engine::Text>()->text; }
};

TEST_F(FightReturn, TheFirstFrameBackInIdleShowsTheSavedGame) {
    game.store.SetInt("globalStage", 12);
    game.store.SetInt("globalMaxStage", 12);
    game.store.SetInt("lastMiniBossStage", 10);
    game.store.SetString("money", "123456789");
    game.store.SetInt("SwipeLaserGuide", 1);
    game.store.Flush();
    Start();
    Press("Canvas/SafeArea/Menu/bosses");
    Press("Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Battle");
    ASSERT_EQ(game.engine.ActiveSceneName(), "Boss");
    RunFrames(1);
    BossGeneral* boss = game.engine.FindObjectOfType<BossGeneral>();
    ASSERT_NE(boss, nullptr);
    boss->hp = -85;  // the last hit took more than was left
    RunFrames(test_support::kGrowFrames + 1);
    ASSERT_TRUE(Named("win").IsOpen());

    Press("Popups/win/Panel/Window/Content/Take");
    ASSERT_EQ(game.engine.ActiveSceneName(), "Idle");
    // Nothing more has run: this is the frame the window presents next.
    const Global& state = *Global::instance;
    EXPECT_EQ(TextOf("Canvas/SafeArea/Strip/Money/Amount"), BigIntegerFormatter::FormatWithSuffix(state.money, false));
    EXPECT_NE(state.money, 0) << "the saved money and the fight's rewards";
    EXPECT_EQ(TextOf("Canvas/SafeArea/Strip/Prev/Number"), "11");
    EXPECT_EQ(TextOf("Canvas/SafeArea/Strip/Current/Number"), "12");
    EXPECT_EQ(TextOf("Canvas/SafeArea/Strip/Next/Number"), "13");
    for (const char* banner : {"Canvas/SafeArea/TimeOutBanner", "Canvas/SafeArea/NewStageBanner"})
        EXPECT_EQ(Find(banner).LocalScale().x, 0.0f) << banner << " shows only when its moment comes";
    EXPECT_FALSE(Shown("Canvas/SafeArea/BossPanel")) << "the panels come back closed";
    EXPECT_EQ(TextOf("Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Name"), "Orange") << "the cards carry their bosses";
}

}  // namespace
