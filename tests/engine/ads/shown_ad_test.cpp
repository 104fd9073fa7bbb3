// The ad on screen as a drawing layer sees it: the windowed card with its countdown and close
// button (closeWhenDone off), the player's close and tap, and one ad at a time.

#include <gtest/gtest.h>

#include "engine/ads/ad_test_support.h"

namespace engine::adtests {
namespace {

// Both units are loaded and the recorder is empty when a test body starts, so the lines a test
// reads come only from its own shows, taps and closes.
class ShownAdTest : public ::testing::Test {
protected:
    // The settings go in through the constructor because the rig builds its network from them.
    // Windowed is static, so it can run here before any member exists.
    ShownAdTest() : rig(Windowed()) {}

    static TestAdNetworkDef Windowed() {
        TestAdNetworkDef def;
        def.closeWhenDone = false;
        return def;
    }

    void SetUp() override {
        rig.Initialise();
        rig.network.LoadRewardedAd(kRewardedUnit);
        rig.network.LoadInterstitialAd(kInterstitialUnit);
        // Sixty frames of 1/60 s cover the one-second load latency, and both loads run side by
        // side, so one wait is enough for the two.
        rig.Frames(60);
        // Throws away the two "loaded" lines.
        rig.recorder.Take();
    }

    AdRig rig;
};

TEST_F(ShownAdTest, TheRewardedCardCountsDownGrantsTheRewardAndWaitsForClose) {
    rig.network.ShowRewardedAd(kRewardedUnit, "offline_x2");
    std::optional<ShownAd> shown = rig.network.GetShownAd();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->format, AdFormat::Rewarded);
    EXPECT_EQ(shown->adUnitId, kRewardedUnit);
    EXPECT_EQ(shown->placement, "offline_x2");
    // No tick has run yet, so the full five seconds of a rewarded ad are left. The ticks below
    // take it to 5 - 2 = 3 and then 3 - 3 = 0.
    EXPECT_DOUBLE_EQ(shown->secondsLeft, 5.0);
    EXPECT_FALSE(shown->playedOut);

    rig.network.Tick(2.0);
    EXPECT_DOUBLE_EQ(rig.network.GetShownAd()->secondsLeft, 3.0);
    rig.network.Tick(3.0);
    // The optional holds the state from the moment of the call and does not follow the network, so
    // it is fetched again after the ticks.
    shown = rig.network.GetShownAd();
    ASSERT_TRUE(shown.has_value()) << "a windowed ad stays until the player closes it";
    EXPECT_DOUBLE_EQ(shown->secondsLeft, 0.0);
    EXPECT_TRUE(shown->playedOut);
    EXPECT_TRUE(shown->canClose);
    // Ten idle seconds after the countdown must bring neither a second reward nor a close. The
    // lines checked next end with the reward, since revenue is reported only when the ad closes.
    rig.Frames(600);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded displayed " + kRewardedUnit + " @offline_x2",
                                          "rewarded reward " + kRewardedUnit + " reward 1 @offline_x2"}));

    EXPECT_TRUE(rig.network.CloseShownAd());
    EXPECT_FALSE(rig.network.GetShownAd().has_value()) << "the card goes at once";
    EXPECT_TRUE(rig.recorder.Lines().empty()) << "the close callbacks follow on the next Tick";
    // A tick of zero length delivers what is waiting without moving any countdown. The tests use
    // it wherever only the callbacks matter.
    rig.network.Tick(0.0);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded revenue " + kRewardedUnit + " @offline_x2",
                                          "rewarded hidden " + kRewardedUnit + " @offline_x2"}));
}

TEST_F(ShownAdTest, ClosingARewardedAdEarlyForfeitsTheReward) {
    rig.network.ShowRewardedAd(kRewardedUnit, "boss_extra_life");
    // 4.9 s stays just below the five seconds at which the reward is paid. A rewarded ad can be
    // closed at this point, while an interstitial cannot be closed before its end.
    rig.network.Tick(4.9);
    EXPECT_TRUE(rig.network.GetShownAd()->canClose);
    EXPECT_TRUE(rig.network.CloseShownAd());
    EXPECT_FALSE(rig.network.CloseShownAd()) << "already closing";
    rig.network.Tick(1.0);  // past the ad's end: its end must not pay a reward any more
    rig.Frames(600);
    // Revenue is still reported for an ad closed early; only the reward line is missing.
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded displayed " + kRewardedUnit + " @boss_extra_life",
                                          "rewarded revenue " + kRewardedUnit + " @boss_extra_life",
                                          "rewarded hidden " + kRewardedUnit + " @boss_extra_life"}));
}

TEST_F(ShownAdTest, AnInterstitialClosesOnlyOncePlayedOut) {
    rig.network.ShowInterstitialAd(kInterstitialUnit);
    rig.network.Tick(2.9);
    EXPECT_FALSE(rig.network.GetShownAd()->canClose);
    // A refused close must leave the ad up, because the next steps tick the same ad to its end and
    // read it again.
    EXPECT_FALSE(rig.network.CloseShownAd());
    // The two ticks add up to the interstitial's three seconds, which is when closing becomes
    // possible.
    rig.network.Tick(0.1);
    EXPECT_TRUE(rig.network.GetShownAd()->canClose);
    EXPECT_TRUE(rig.network.CloseShownAd());
    rig.network.Tick(0.0);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"interstitial displayed " + kInterstitialUnit,
                                          "interstitial revenue " + kInterstitialUnit,
                                          "interstitial hidden " + kInterstitialUnit}));
}

TEST_F(ShownAdTest, ATapOnTheAdReportsAClickWithItsPlacement) {
    EXPECT_FALSE(rig.network.ClickShownAd()) << "nothing on screen";
    rig.network.ShowRewardedAd(kRewardedUnit, "unlock_new_gun");
    rig.network.Tick(1.0);
    EXPECT_TRUE(rig.network.ClickShownAd());
    rig.network.Tick(0.0);
    // There is no revenue or hidden line, so a tap reports a click but does not close the ad.
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded displayed " + kRewardedUnit + " @unlock_new_gun",
                                          "rewarded clicked " + kRewardedUnit + " @unlock_new_gun"}));
}

TEST_F(ShownAdTest, AShowWhileAnotherAdIsOnScreenFailsAtOnceAndKeepsItsAd) {
    rig.network.ShowInterstitialAd(kInterstitialUnit);
    // Delivers the interstitial's "displayed" now, so that the refusal below is the only line left
    // to compare.
    rig.network.Tick(0.0);
    rig.recorder.Take();

    rig.network.ShowRewardedAd(kRewardedUnit, "boost_x2");
    // No tick lies between the show and this check: a refusal is reported from inside the show
    // call, unlike "displayed", which waits for a tick.
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded display_failed " + kRewardedUnit + " already_showing @boost_x2"}));
    EXPECT_TRUE(rig.network.IsRewardedAdReady(kRewardedUnit)) << "the refused ad never reached the screen";
    EXPECT_EQ(rig.network.GetShownAd()->format, AdFormat::Interstitial);

    // The same holds between the player's close and the hidden callback.
    rig.network.Tick(3.0);
    // From here GetShownAd is already empty, but the hidden callback has not run. The screen still
    // counts as taken, so an empty GetShownAd alone does not mean that a show will be accepted.
    ASSERT_TRUE(rig.network.CloseShownAd());
    rig.network.ShowRewardedAd(kRewardedUnit);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded display_failed " + kRewardedUnit + " already_showing"}));

    // Delivers the interstitial's closing callbacks, which frees the screen for the next show.
    rig.network.Tick(0.0);
    rig.recorder.Take();
    // No load has been started since SetUp, so this show works only if neither of the two refusals
    // used the rewarded ad up.
    rig.network.ShowRewardedAd(kRewardedUnit);
    rig.network.Tick(0.0);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded displayed " + kRewardedUnit}));
}

TEST_F(ShownAdTest, AControllerMayShowItsNextAdFromInsideHidden) {
    // Headless this time: the ad closes itself, and the hidden callback starts the next one.
    struct Chain : InterstitialAdListener {
        TestAdNetwork* network = nullptr;
        bool chained = false;
        void OnAdHidden(const std::string&, const AdInfo&) override {
            // Limits the chain to one extra show, however often an interstitial is hidden.
            if (!chained) {
                chained = true;
                // This runs while "hidden" is being delivered. The screen must be free by then, or
                // the show would be refused as already_showing.
                network->ShowRewardedAd(kRewardedUnit, "chained");
            }
        }
    } chain;
    chain.network = &rig.network;
    // Changes the network that the fixture built as windowed, before the show, so no CloseShownAd
    // call is needed.
    rig.network.Behaviour().closeWhenDone = true;
    rig.network.AddInterstitialAdListener(chain);
    rig.network.ShowInterstitialAd(kInterstitialUnit);
    // The interstitial's three seconds take 180 frames, and one more leaves room for the step to
    // the chained ad. The 301 frames below do the same for five seconds of rewarded ad.
    rig.Frames(181);
    ASSERT_TRUE(rig.network.GetShownAd().has_value());
    EXPECT_EQ(rig.network.GetShownAd()->placement, "chained");
    rig.Frames(301);
    EXPECT_EQ(rig.recorder.Take(),
              (Lines{"interstitial displayed " + kInterstitialUnit, "interstitial revenue " + kInterstitialUnit,
                     "interstitial hidden " + kInterstitialUnit, "rewarded displayed " + kRewardedUnit + " @chained",
                     "rewarded reward " + kRewardedUnit + " reward 1 @chained",
                     "rewarded revenue " + kRewardedUnit + " @chained",
                     "rewarded hidden " + kRewardedUnit + " @chained"}));
    // The rig outlives this local listener, so it has to leave the list before it goes out of
    // scope.
    rig.network.RemoveInterstitialAdListener(chain);
}

}  // namespace
}  // namespace engine::adtests
