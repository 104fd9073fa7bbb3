// The ads the statistics count as watched: a rewarded ad that paid, an interstitial that played
// to its close; never a request that found no ad, one closed early or one that failed to show.

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "ad_game.h"
#include "core/statistics.h"

namespace {

using ad_test::AdGame;

TEST(AdsWatched, OnlyAnAdThatRanItsCourseCounts) {
    struct Case {
        const char* name;
        bool interstitial;
        double fillRate;
        bool closeBeforeReward;
        bool displayFails;
        int watched;
    };
    const Case cases[] = {
        {"a rewarded ad watched to its end", false, 1.0, false, false, 1},
        {"a rewarded ad closed early", false, 1.0, true, false, 0},
        {"a rewarded ad that failed to show", false, 1.0, false, true, 0},
        {"no rewarded ad ready", false, 0.0, false, false, 0},
        {"an interstitial played to its close", true, 1.0, false, false, 1},
        {"an interstitial that failed to show", true, 1.0, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGame ads;
        ads.game.ads.Behaviour().fillRate = c.fillRate;
        ads.game.ads.Behaviour().closeBeforeReward = c.closeBeforeReward;
        ads.game.ads.Behaviour().displayFails = c.displayFails;
        ads.Start(5, 0);
        ads.Step(2);  // the first loads have answered
        if (c.interstitial) {
            GameEvent::current->interstitialCall(false);  // plays at once on stage 5
        } else {
            ads.requester->Offer("boost_x2");
        }
        ads.Step(8);  // the ad, its close and the next load
        EXPECT_EQ(Statistics::instance->AdsWatched(), c.watched);
        EXPECT_FALSE(AdInterstitial::instance->isWatching);
    }
}

}  // namespace
