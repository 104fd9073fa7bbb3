// The game under a full-screen ad. On a phone an ad covers the game and the game does not run
// under it; here the same: from the show until the ad leaves the screen the game's time stands
// still (the mini-boss counter, the mini-boss on the field, the waits), real time runs on (the ad
// plays its length and closes by itself, headless), and the game runs again once it has closed.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/ad_interstitial.h"
#include "ads/ad_reward.h"
#include "core/game_event.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "stages/mini_boss_game.h"
#include "support/ad_ticker.h"

namespace {

using mini_boss_test::MiniBossGame;

// A mini-boss fight on stage 3 with the heroes off the field, its ads played by the fixture's
// network as the app plays them.
class CoveredFight {
public:
    CoveredFight() : ticker(g.game.ads) {
        g.game.engine.AddSystem(&ticker);
        g.Start(3, 0);
        g.SilenceHeroes();
    }
    ~CoveredFight() { g.game.engine.RemoveSystem(&ticker); }
    CoveredFight(const CoveredFight&) = delete;
    CoveredFight& operator=(const CoveredFight&) = delete;

    [[nodiscard]] bool AdUp() const { return g.game.ads.GetShownAd().has_value(); }
    [[nodiscard]] std::string Counter() const { return g.Spawner().TimerText->text; }
    [[nodiscard]] engine::Vec3 BossAt() const { return g.Boss()->Position(); }
    [[nodiscard]] engine::Ticks GameTicks() { return g.game.engine.GetTime().GameTicks(); }
    [[nodiscard]] double RealSeconds() { return g.game.engine.GetTime().UnscaledTimeSinceStart(); }
    void Seconds(double seconds) { g.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    MiniBossGame g;
    test_support::AdTicker ticker;
};

TEST(AdCover, TheMiniBossCounterAndTheFieldStandStillUnderAnAdAndRunAgainWhenItCloses) {
    struct Case {
        const char* name;
        bool rewarded;     // the boost button's rewarded ad; else the time-out's forced interstitial
        double adSeconds;  // how long the fixture's network plays it
    };
    const Case cases[] = {
        {"the boost's rewarded ad", true, 5.0},
        {"a forced interstitial", false, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoveredFight fight;
        fight.Seconds(3);  // the counter runs from 2 s on; the ads have loaded at 1.5 s
        ASSERT_NE(fight.g.Boss(), nullptr);
        if (c.rewarded) {
            ASSERT_TRUE(fight.g.Find("Canvas/SafeArea/Boost")->GetComponent<engine::Button>()->Click());
        } else {
            GameEvent::current->interstitialCall(true);
            fight.Seconds(3.5);
        }
        ASSERT_TRUE(fight.AdUp());
        const double shownAt = fight.RealSeconds();
        const engine::Ticks ticks = fight.GameTicks();
        fight.g.RunFrames(1);  // the counter shows the time its last frame began with
        const std::string counter = fight.Counter();
        const engine::Vec3 boss = fight.BossAt();

        fight.Seconds(c.adSeconds - 0.2);
        ASSERT_TRUE(fight.AdUp());
        EXPECT_EQ(fight.GameTicks(), ticks) << "no game time passes under the ad";
        EXPECT_EQ(fight.Counter(), counter) << "the mini-boss counter holds";
        EXPECT_EQ(fight.BossAt(), boss) << "the mini-boss holds still";

        // Real time runs on: the ad ends after its length and closes by itself.
        while (fight.AdUp() && fight.RealSeconds() - shownAt < c.adSeconds + 1) fight.g.RunFrames(1);
        EXPECT_FALSE(fight.AdUp());
        EXPECT_NEAR(fight.RealSeconds() - shownAt, c.adSeconds, 1.5 / 60);
        EXPECT_FALSE(AdReward::instance->isWatching);
        EXPECT_FALSE(AdInterstitial::instance->isWatching);
        EXPECT_FALSE(fight.g.game.engine.GetTime().GameTimeHeld());

        fight.Seconds(1);
        EXPECT_GT(fight.GameTicks(), ticks) << "the game runs again";
        EXPECT_NE(fight.Counter(), counter) << "and so does the counter";
        EXPECT_NE(fight.BossAt(), boss);
        EXPECT_EQ(fight.g.G().globalStage, 3) << "the ad's seconds cost the fight nothing";
    }
}

// A show that cannot reach the screen holds nothing: the game never stops for an ad that is not
// up.
TEST(AdCover, AnAdThatFailsToDisplayDoesNotStopTheGame) {
    CoveredFight fight;
    fight.g.game.ads.Behaviour().displayFails = true;
    fight.Seconds(3);
    const engine::Ticks ticks = fight.GameTicks();
    ASSERT_TRUE(fight.g.Find("Canvas/SafeArea/Boost")->GetComponent<engine::Button>()->Click());
    fight.Seconds(1);
    EXPECT_FALSE(fight.AdUp());
    EXPECT_FALSE(fight.g.game.engine.GetTime().GameTimeHeld());
    EXPECT_EQ(fight.GameTicks() - ticks, engine::SecondsToTicks(1.0));
}

}  // namespace
