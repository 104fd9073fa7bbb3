// The interstitial controller: the stage rule and the minimum interval of a stage-up ad, forced
// and unforced calls, the 3.5 s wait in game time against the interval in real time, a failed
// display, and the show that goes with its controller.

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "boss/boss_box.h"
#include "ad_game.h"

namespace {

using ad_test::AdGame;
using ad_test::Short;
using ad_test::Watch;
using Lines = std::vector<std::string>;

// What an interstitial that plays leaves on the timeline: the show asked for, the ad on screen
// (a frame later), and its close (3 s later).
Lines Asked() { return {Short("video_ads_available", "interstitial", "next_stage", "success"), "show interstitial"}; }
Lines OnScreen() { return {Short("video_ads_started", "interstitial", "next_stage", "start")}; }
Lines Shown() {
    Lines lines = Asked();
    lines.push_back(OnScreen()[0]);
    return lines;
}
Lines Closed(int stage) { return {Watch("interstitial", "next_stage", "watched", stage), "load interstitial"}; }

void StageUp() { Global::instance->AddGlobalMaxStage(); }

TEST(InterstitialStageRule, ANewHighestStageShowsAnAdOnlyWhereTheRuleAllowsIt) {
    struct Case {
        const char* name;
        int stage;  // the stage before the stage-up
        int lastMiniBossStage;
        bool chestPopup;
        bool recording;
        bool ad;
    };
    const Case cases[] = {
        {"to stage 2", 1, 0, false, false, false},
        {"to stage 3", 2, 0, false, false, false},
        {"to stage 4", 3, 3, false, false, true},
        {"to stage 7, a mini-boss stage", 6, 0, false, false, false},
        {"to stage 7, its mini-boss beaten", 6, 7, false, false, true},
        {"to stage 5 with the chest popup up", 4, 0, true, false, false},
        {"to stage 5 in the authoring tools' recording mode", 4, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGame ads;
        ads.Start(c.stage, c.lastMiniBossStage);
        ads.StepTo(35);
        ads.timeline.Take();
        Global::instance->IsChestPopupEnabled = c.chestPopup;
        Global::instance->isRecord = c.recording;
        StageUp();
        ads.Step(3.4);
        EXPECT_EQ(ads.timeline.Take(), Lines{}) << "nothing before 3.5 s";
        ads.Step(0.2);
        EXPECT_EQ(ads.timeline.Take(), c.ad ? Shown() : Lines{});
        ads.Step(3.5);
        EXPECT_EQ(ads.timeline.Take(), c.ad ? Closed(c.stage + 1) : Lines{});
    }
}

// The interval runs in real seconds from the controller's creation, then from each close.
TEST(InterstitialInterval, AStageUpShowsAnAdOnlyMoreThanThirtySecondsAfterTheLastOne) {
    struct Case {
        bool afterAnAd;
        double seconds;
        bool ad;
    };
    const Case cases[] = {{false, 29.9, false}, {false, 30.1, true}, {true, 29.9, false}, {true, 30.1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.afterAnAd ? "after a close, " : "after the start, ") + std::to_string(c.seconds) + " s");
        AdGame ads;
        ads.Start(4, 0);
        double from = 0.0;  // the controller is made before the first frame
        if (c.afterAnAd) {
            ads.Step(2);
            ads.timeline.Take();
            GameEvent::current->interstitialCall(false);  // plays at once, whatever the interval
            ASSERT_EQ(ads.timeline.Take(), Asked());
            ASSERT_TRUE(ads.StepUntil([] { return !AdInterstitial::instance->isWatching; }));
            from = ads.Now();
            EXPECT_EQ(AdInterstitial::instance->oldAdTime, ads.game.clock.Now());
        }
        ads.StepTo(from + c.seconds);
        ads.timeline.Take();
        StageUp();
        ads.Step(4);
        EXPECT_EQ(ads.timeline.Take(), c.ad ? Shown() : Lines{});
    }
}

TEST(InterstitialInterval, ItCountsRealTimeAPausedGameAndTheTimeTheAppWasAway) {
    struct Case {
        const char* name;
        double pausedSeconds;     // frames played at time scale 0
        std::int64_t awaySeconds; // the wall clock moved with no frames (the app in the background)
        bool ad;
    };
    const Case cases[] = {
        {"31 s paused", 31, 0, true},
        {"30 s away", 0, 30, false},  // the clock's whole seconds may be up to one ahead
        {"32 s away", 0, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGame ads;
        ads.Start(4, 0);
        ads.Step(2);
        ads.game.engine.GetTime().SetTimeScale(0.0f);
        ads.Step(c.pausedSeconds);
        ads.game.engine.GetTime().SetTimeScale(1.0f);
        ads.game.clock.Advance(c.awaySeconds);
        ads.timeline.Take();
        StageUp();
        ads.Step(4);
        EXPECT_EQ(ads.timeline.Take(), c.ad ? Shown() : Lines{});
    }
}

// The mini-boss time-out forces an ad 3.5 s later whatever the rule; the chest popup's close asks
// for one at once where the rule allows it. Neither looks at the interval (these come 2 s in).
TEST(InterstitialCall, ForcedWaitsAndOverridesTheRuleUnforcedPlaysAtOnceWhereAllowed) {
    struct Case {
        const char* name;
        bool force;
        int stage;
        int lastMiniBossStage;
        bool chestPopup;
        double delay;  // seconds until the ad shows; < 0: none
    };
    const Case cases[] = {
        {"forced on stage 2", true, 2, 0, false, 3.5},
        {"forced on a mini-boss stage with the chest popup up", true, 10, 0, true, 3.5},
        {"unforced on stage 4", false, 4, 0, false, 0},
        {"unforced on stage 3", false, 3, 3, false, -1},
        {"unforced on a mini-boss stage", false, 10, 0, false, -1},
        {"unforced with the chest popup up", false, 4, 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGame ads;
        ads.Start(c.stage, c.lastMiniBossStage);
        ads.Step(2);
        ads.timeline.Take();
        Global::instance->IsChestPopupEnabled = c.chestPopup;
        GameEvent::current->interstitialCall(c.force);
        EXPECT_EQ(ads.timeline.Take(), c.delay == 0 ? Asked() : Lines{}) << "at the call";
        ads.Step(3.4);
        Lines played = OnScreen();
        for (const std::string& line : Closed(c.stage)) played.push_back(line);
        EXPECT_EQ(ads.timeline.Take(), c.delay == 0 ? played : Lines{});
        ads.Step(0.2);
        EXPECT_EQ(ads.timeline.Take(), c.delay == 3.5 ? Shown() : Lines{});
    }
}

TEST(InterstitialCall, TheForcedWaitIsGameTimeAndStandsStillWhileTheGameIsPaused) {
    AdGame ads;
    ads.Start(2, 0);
    ads.Step(2);
    ads.timeline.Take();
    GameEvent::current->interstitialCall(true);
    ads.Step(1);
    ads.game.engine.GetTime().SetTimeScale(0.0f);
    ads.Step(10);
    EXPECT_EQ(ads.timeline.Take(), Lines{});
    ads.game.engine.GetTime().SetTimeScale(1.0f);
    ads.Step(2.6);
    EXPECT_EQ(ads.timeline.Take(), Shown());
}

TEST(InterstitialShow, NoAdReadyIsReportedAndTheGameGoesOn) {
    AdGame ads;
    ads.game.ads.Behaviour().fillRate = 0;
    ads.Start(4, 0);
    ads.Step(1);
    ads.timeline.Take();
    GameEvent::current->interstitialCall(false);
    EXPECT_EQ(ads.timeline.Take(), Lines{Short("video_ads_available", "interstitial", "next_stage", "not_available")});
    EXPECT_FALSE(AdInterstitial::instance->isWatching);
    EXPECT_EQ(ads.calls.Shows(), 0);
}

TEST(InterstitialShow, AFailedDisplayIsCanceledAndDoesNotRestartTheInterval) {
    AdGame ads;
    ads.game.ads.Behaviour().displayFails = true;
    ads.Start(4, 0);
    ads.StepTo(35);
    ads.timeline.Take();
    StageUp();
    ads.Step(4);
    EXPECT_EQ(ads.timeline.Take(), (Lines{Short("video_ads_available", "interstitial", "next_stage", "success"), "show interstitial",
                                          Short("video_ads_started", "interstitial", "next_stage", "cancel"), "load interstitial"}));
    EXPECT_FALSE(AdInterstitial::instance->isWatching);
    ads.game.ads.Behaviour().displayFails = false;
    ads.Step(1);
    StageUp();  // 40 s after the start: the failed display did not count as an ad
    ads.Step(4);
    EXPECT_EQ(ads.timeline.Take(), Shown());
}

TEST(InterstitialShow, AQuitWhileOnePlaysReportsItCanceledOnce) {
    AdGame ads;
    ads.Start(4, 0);
    ads.Step(2);
    GameEvent::current->interstitialCall(false);
    ads.Step(1);
    ads.timeline.Take();
    ads.game.engine.AppQuit();
    EXPECT_EQ(ads.timeline.Take(), Lines{Watch("interstitial", "next_stage", "canceled", 4)});
    ads.game.engine.AppQuit();
    EXPECT_EQ(ads.timeline.Take(), Lines{});
}

// The interval restarts at a close; stage-ups while an ad waits or plays must not line up a
// second one right behind it.
TEST(InterstitialShow, StageUpsWhileAnAdWaitsOrPlaysAddNoSecondAd) {
    AdGame ads;
    ads.Start(4, 0);
    ads.StepTo(35);
    ads.timeline.Take();
    StageUp();
    ads.Step(1);
    StageUp();  // the first still waits
    ads.Step(3);
    EXPECT_EQ(ads.timeline.Take(), Shown());
    StageUp();  // the first is on screen
    ads.Step(10);
    EXPECT_EQ(ads.timeline.Take(), Closed(7));
    EXPECT_EQ(ads.calls.Shows(), 1);
}

// A Battle press in the 3.5 s after a mini-boss time-out or a stage-up loads the boss fight; the
// ad asked for over the field must not come up over the fight, nor over the field after it.
TEST(InterstitialShow, AShowStillWaitingIsDroppedWhenTheSceneChanges) {
    struct Case {
        const char* name;
        bool forced;  // the mini-boss time-out's call; else a stage-up past the interval
    };
    for (const Case& c : {Case{"the time-out's forced ad", true}, Case{"a stage-up's ad", false}}) {
        SCOPED_TRACE(c.name);
        AdGame ads;
        ads.Start(5, 0);
        ads.StepTo(35);
        ads.timeline.Take();
        if (c.forced) {
            GameEvent::current->interstitialCall(true);
        } else {
            StageUp();
        }
        ads.Step(1);
        ASSERT_TRUE(AdInterstitial::instance->IsShowPending());
        // The roster card's Battle, as its button runs it: the fight starts and "Boss" loads.
        engine::GameObject& card = ads.game.engine.CreateObject("Card");
        BossBox& box = card.AddComponent<BossBox>();
        box.BossName = "Orange";
        box.StartBossFight();
        ASSERT_EQ(ads.game.engine.ActiveSceneName(), "Boss");
        EXPECT_FALSE(AdInterstitial::instance->IsShowPending());
        ads.Step(5);
        EXPECT_EQ(ads.timeline.Take(), Lines{}) << "no ad asked for over the fight";
        GameEvent::current->returnToIdle();  // what the result popups raise: the way home
        ASSERT_EQ(ads.game.engine.ActiveSceneName(), "Idle");
        ads.Step(5);
        EXPECT_EQ(ads.timeline.Take(), Lines{}) << "nor over the field after it";
        EXPECT_EQ(ads.calls.Shows(), 0);
        // The controller lives on and answers the next call as ever.
        GameEvent::current->interstitialCall(true);
        ads.Step(3.6);
        EXPECT_EQ(ads.timeline.Take(), Shown());
    }
}

TEST(InterstitialShow, AShowStillWaitingGoesWithItsController) {
    AdGame ads;
    ads.Start(2, 0);
    ads.Step(2);
    ads.timeline.Take();
    GameEvent::current->interstitialCall(true);
    ads.Step(1);
    ads.game.engine.Destroy(AdInterstitial::instance->Object());
    ads.Step(5);
    EXPECT_EQ(AdInterstitial::instance, nullptr);
    EXPECT_EQ(ads.timeline.Take(), Lines{});
    GameEvent::current->interstitialCall(true);  // nobody listens any more
    ads.Step(5);
    EXPECT_EQ(ads.timeline.Take(), Lines{});
}

}  // namespace
