// The rewarded-ad controller: the load back-off and its reset (shared with the interstitials),
// the road of a request through the SDK and the bus with its reports, a quit while an ad plays,
// the report parameters, and the controller's life across scene loads.

#include <gtest/gtest.h>

#include "ads/ad_interstitial.h"
#include "ads/ad_reward.h"
#include "ad_game.h"
#include "support/log_capture.h"

namespace {

using ad_test::AdGame;
using ad_test::Short;
using ad_test::Watch;
using engine::AdFormat;
using Lines = std::vector<std::string>;

constexpr const char* kAvailable = "video_ads_available";
constexpr const char* kStarted = "video_ads_started";

// Seconds waited from each failed load's answer to the next load: the gaps between the loads
// less the network's load latency (the first load waits for nothing but the latency).
std::vector<double> Waits(const std::vector<engine::Ticks>& loads, double latency) {
    std::vector<double> waits;
    for (std::size_t i = 1; i < loads.size(); ++i) waits.push_back(engine::TicksToSeconds(loads[i] - loads[i - 1]) - latency);
    return waits;
}

// Both controllers keep their ad loaded the same way: each failure in a row waits twice as long,
// up to 64 s, and one successful load starts the count again.
TEST(AdLoadBackOff, EachFailureInARowWaitsTwiceAsLongUpToAMinuteAndASuccessResets) {
    struct Case {
        AdFormat format;
        int failures;
        std::vector<double> waits;
    };
    const Case cases[] = {
        {AdFormat::Rewarded, 3, {2, 4, 8}},
        {AdFormat::Interstitial, 3, {2, 4, 8}},
        {AdFormat::Rewarded, 10, {2, 4, 8, 16, 32, 64, 64, 64, 64, 64}},
        {AdFormat::Interstitial, 10, {2, 4, 8, 16, 32, 64, 64, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        const bool rewarded = c.format == AdFormat::Rewarded;
        SCOPED_TRACE(std::string(engine::AdFormatName(c.format)) + ", " + std::to_string(c.failures) + " failures");
        AdGame ads;
        // The network's failures are shared by both formats: only the one under test loads.
        (rewarded ? ads.game.settings.ads.interstitialUnit : ads.game.settings.ads.rewardedUnit) = "";
        ads.game.ads.Behaviour().initDelay = 0;
        ads.game.ads.Behaviour().failNextLoads = c.failures;
        test_support::LogCapture quiet;
        ads.Start(4, 9);
        const auto loaded = [&] {
            return rewarded ? ads.game.ads.IsRewardedAdReady("test-rewarded") : ads.game.ads.IsInterstitialAdReady("test-interstitial");
        };
        ASSERT_TRUE(ads.StepUntil(loaded));
        EXPECT_EQ(Waits(ads.calls.LoadTicks(c.format), 1.0), c.waits);
        EXPECT_EQ(rewarded ? AdReward::instance->retryAttempt : AdInterstitial::instance->retryAttempt, 0);

        // The ad is used; the load after it fails once: the wait is back at 2 s.
        ads.game.ads.Behaviour().failNextLoads = 1;
        const std::size_t before = ads.calls.LoadTicks(c.format).size();
        if (rewarded) {
            ads.requester->Offer("boost_x2");
        } else {
            GameEvent::current->interstitialCall(false);
        }
        ASSERT_TRUE(ads.StepUntil([&] { return ads.calls.LoadTicks(c.format).size() == before + 2; }));
        const std::vector<engine::Ticks> loads = ads.calls.LoadTicks(c.format);
        EXPECT_DOUBLE_EQ(engine::TicksToSeconds(loads.back() - loads[before]) - 1.0, 2.0);
    }
}

TEST(AdLoadBackOff, TheWaitsRunInGameTimeSoAPausedGameStopsThem) {
    AdGame ads;
    ads.game.settings.ads.interstitialUnit = "";  // the failure goes to the rewarded load
    ads.game.ads.Behaviour().initDelay = 0;
    ads.game.ads.Behaviour().failNextLoads = 1;
    test_support::LogCapture quiet;
    ads.Start();
    ads.Step(1.5);  // the first load failed at 1 s; the next is due at 3 s
    ads.game.engine.GetTime().SetTimeScale(0.0f);
    ads.Step(10);
    EXPECT_EQ(ads.calls.LoadTicks(AdFormat::Rewarded).size(), 1u);
    ads.game.engine.GetTime().SetTimeScale(1.0f);
    ads.Step(1.6);
    EXPECT_EQ(ads.calls.LoadTicks(AdFormat::Rewarded).size(), 2u);
}

// One request from a game component to the end of its ad, as the timeline tells it: reports, SDK
// calls, bus events and what the requester got, in order.
TEST(AdRewardRoad, EachWayAnAdCanGoReportsAndAnswersInOrder) {
    struct Case {
        const char* name;
        double fillRate;
        bool closeBeforeReward;
        bool displayFails;
        Lines atRequest;  // inside the showRewardedAd call
        Lines afterwards; // while the ad plays and the next one loads
    };
    const Case cases[] = {
        {"watched to the end", 1.0, false, false,
         {Short(kAvailable, "rewarded", "boost_x2", "success"), "show rewarded"},
         {Short(kStarted, "rewarded", "boost_x2", "start"), Watch("rewarded", "boost_x2", "watched"), "bus reward",
          "got reward", "bus error", "load rewarded", "bus loaded"}},
        {"closed early", 1.0, true, false,
         {Short(kAvailable, "rewarded", "boost_x2", "success"), "show rewarded"},
         {Short(kStarted, "rewarded", "boost_x2", "start"), Watch("rewarded", "boost_x2", "canceled"), "bus error",
          "got error", "load rewarded", "bus loaded"}},
        {"display failed", 1.0, false, true,
         {Short(kAvailable, "rewarded", "boost_x2", "success"), "show rewarded"},
         {Short(kStarted, "rewarded", "boost_x2", "cancel"), "bus error", "got error", "load rewarded", "bus loaded"}},
        {"none ready", 0.0, false, false,
         {Short(kAvailable, "rewarded", "boost_x2", "not_available"), "bus error", "got error"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdGame ads;
        ads.game.ads.Behaviour().fillRate = c.fillRate;
        ads.game.ads.Behaviour().closeBeforeReward = c.closeBeforeReward;
        ads.game.ads.Behaviour().displayFails = c.displayFails;
        ads.Start();
        ads.Step(2);  // the first load has answered
        ads.timeline.Take();
        const int sends = ads.game.analytics.SendCount();

        ads.requester->Offer("boost_x2");
        EXPECT_EQ(ads.timeline.Take(), c.atRequest);
        if (c.fillRate > 0) ads.Step(7);  // 5 s of ad, its close, 1 s for the next load
        EXPECT_EQ(ads.timeline.Take(), c.afterwards);
        EXPECT_EQ(ads.requester->rewards + ads.requester->errors, 1) << "one answer per request";
        EXPECT_EQ(ads.game.analytics.SendCount(), sends) << "ad reports wait for the next send";
        EXPECT_FALSE(AdReward::instance->isWatching);
        ads.game.engine.AppQuit();
        EXPECT_EQ(ads.timeline.Take(), Lines{}) << "no ad on screen: the quit reports no cancel";
    }
}

TEST(AdRewardRoad, AClickIsReportedWithThePlacementOfTheAdOnScreen) {
    AdGame ads;
    ads.Start();
    ads.Step(2);
    ads.requester->Offer("offline_x2");
    ads.Step(1);
    ads.timeline.Take();
    ASSERT_TRUE(ads.game.ads.ClickShownAd());
    ads.Step(0.1);
    EXPECT_EQ(ads.timeline.Take(), Lines{Watch("rewarded", "offline_x2", "clicked")});
    // A second request while it plays finds nothing ready and is answered for its own placement;
    // the ad on screen keeps its own.
    GameEvent::current->showRewardedAd("boost_x2");
    ads.Step(5);
    EXPECT_EQ(ads.timeline.Take(), (Lines{Short(kAvailable, "rewarded", "boost_x2", "not_available"), "bus error", "got error",
                                          Watch("rewarded", "offline_x2", "watched"), "bus reward", "bus error",
                                          "load rewarded", "bus loaded"}));
    EXPECT_EQ(AdReward::instance->placement, "boost_x2");
}

TEST(AdRewardRoad, AQuitWhileAnAdPlaysReportsItCanceledOnce) {
    AdGame ads;
    ads.Start();
    ads.Step(2);
    ads.requester->Offer("boss_extra_life");
    ads.Step(1);
    ads.timeline.Take();
    ads.game.engine.AppQuit();
    EXPECT_EQ(ads.timeline.Take(), Lines{Watch("rewarded", "boss_extra_life", "canceled")});
    ads.game.engine.AppQuit();
    EXPECT_EQ(ads.timeline.Take(), Lines{});
}

TEST(AdRewardRoad, TheAuthoringToolsRecordingModeRewardsAtOnceWithoutTheNetwork) {
    AdGame ads;
    ads.Start();
    ads.Step(2);
    ads.timeline.Take();
    Global::instance->isRecord = true;
    ads.requester->Offer("unlock_new_gun");
    EXPECT_EQ(ads.timeline.Take(), (Lines{"bus reward", "got reward"}));
    EXPECT_EQ(ads.calls.Shows(), 0);
}

TEST(AdRewardRoad, AnUnreachableNetworkIsReportedAsNoConnection) {
    AdGame ads;
    ads.Start();
    ads.Step(2);
    ads.timeline.Take();
    ads.network.reachable = false;
    ads.requester->Offer("boost_x2");
    ads.Step(1);
    EXPECT_EQ(ads.timeline.Take(), (Lines{Short(kAvailable, "rewarded", "boost_x2", "success", false), "show rewarded",
                                          Short(kStarted, "rewarded", "boost_x2", "start", false)}));
}

TEST(AdRewardRoad, NoConfiguredUnitIsToldOnceAndEveryRequestFails) {
    AdGame ads;
    ads.game.settings.ads.rewardedUnit = "";
    test_support::LogCapture logs;
    ads.Start();
    EXPECT_EQ(logs.Count("warning", {"[ads]", "ads.rewarded_unit"}), 1) << logs.All();
    ads.Step(2);
    EXPECT_TRUE(ads.calls.LoadTicks(AdFormat::Rewarded).empty());
    ads.timeline.Take();
    ads.requester->Offer("boost_x2");
    EXPECT_EQ(ads.timeline.Take(), (Lines{Short(kAvailable, "rewarded", "boost_x2", "not_available"), "bus error", "got error"}));
}

// The full parameter set, names and values, of both formats at stages either side of the
// difficulty line.
TEST(AdReports, TheFullSetNamesTheStageAndItsDifficulty) {
    struct Case {
        AdFormat format;
        int stage;
        const char* expected;
    };
    const Case cases[] = {
        {AdFormat::Rewarded, 7,
         "ad_type=rewarded placement=boss_win_x2 result=clicked connection=true level_number=7 level_name=7_stage "
         "level_count=7 level_diff=easy level_loop=0 level_random=0 level_type=normal"},
        {AdFormat::Rewarded, 20,
         "ad_type=rewarded placement=boss_win_x2 result=clicked connection=true level_number=20 level_name=20_stage "
         "level_count=20 level_diff=easy level_loop=0 level_random=0 level_type=normal"},
        {AdFormat::Rewarded, 21,
         "ad_type=rewarded placement=boss_win_x2 result=clicked connection=true level_number=21 level_name=21_stage "
         "level_count=21 level_diff=hard level_loop=0 level_random=0 level_type=normal"},
        {AdFormat::Interstitial, 21,
         "ad_type=interstitial placement=next_stage result=clicked connection=true level_number=21 level_name=21_stage "
         "level_count=21 level_diff=hard level_loop=0 level_random=0 level_type=normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::AdFormatName(c.format)) + " at stage " + std::to_string(c.stage));
        AdGame ads;
        ads.Start(c.stage, c.stage);
        ads.Step(2);
        if (c.format == AdFormat::Rewarded) {
            ads.requester->Offer("boss_win_x2");
        } else {
            GameEvent::current->interstitialCall(false);
        }
        ads.Step(1);
        ASSERT_TRUE(ads.game.ads.ClickShownAd());
        ads.Step(0.1);
        const engine::AnalyticsEvent& click = ads.game.analytics.Events().back();
        EXPECT_EQ(click.name, "video_ads_watch");
        std::string text;
        for (const engine::AnalyticsParam& p : click.params)
            text += (text.empty() ? "" : " ") + p.name + "=" + ad_test::Timeline::ValueText(p.value);
        EXPECT_EQ(text, c.expected);
    }
}

// Both controllers live for the whole run: a second load of "Idle" keeps one of each, and a
// request from the boss scene is answered.
TEST(AdControllers, OneOfEachAnswersInEveryScene) {
    AdGame ads;
    ads.Start();
    AdReward* reward = AdReward::instance;
    AdInterstitial* interstitial = AdInterstitial::instance;
    ads.game.engine.LoadScene("Idle");
    ads.Step(2);
    EXPECT_EQ(ads.game.engine.FindObjectsOfType<AdReward>().size(), 1u);
    EXPECT_EQ(ads.game.engine.FindObjectsOfType<AdInterstitial>().size(), 1u);
    EXPECT_EQ(AdReward::instance, reward);
    EXPECT_EQ(AdInterstitial::instance, interstitial);

    ads.game.engine.LoadScene("Boss");
    ads.Step(0.1);
    ads.timeline.Take();
    ads.requester->Offer("boss_extra_life");
    EXPECT_EQ(ads.timeline.Take(), (Lines{Short(kAvailable, "rewarded", "boss_extra_life", "success"), "show rewarded"}))
        << "answered once, by the first controller";
    ads.Step(7);
    EXPECT_EQ(ads.requester->rewards, 1);
}

}  // namespace
