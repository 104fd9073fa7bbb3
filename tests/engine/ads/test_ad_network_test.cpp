/*
 * Drives the test network through initialisation, loads, fill draws and shows, with Tick as its
 * only clock, and checks the recorder's lines, the ready flags or the number of a frame. Nearly
 * all tests follow one path: key and Initialize, ticks until initialised, a load, ticks past its
 * latency, then a show. Each test builds its own network, so no state passes between them. The
 * seeded fill tests build the network by hand because the rig's random source is scripted.
 * Expected frames rest on the default times: 0.5 s to initialise, 1 s to load, 5 s for a rewarded
 * ad and 3 s for an interstitial.
 */
#include "engine/ads/test_ad_network.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/ads/ad_test_support.h"

namespace engine::adtests {
namespace {

// ---------------------------------------------------------------------------------------------
// The callback sequences of whole ad lives, headless (the ad closes itself when played out).

enum class Format { Rewarded, Interstitial };

// One ad life: configure edits the default settings before the network is built from them, and
// expected is the complete log from the load to the end, in order.
struct SequenceCase {
    const char* name;
    Format format;
    std::function<void(TestAdNetworkDef&)> configure;
    Lines expected;
};

// Every case runs the same script and shows its ad even when the load failed. That is why the
// failing loads expect two lines, the load failure and then a show refused as not_ready.
TEST(TestAdNetworkSequence, WholeAdLivesGiveTheSdkCallbackOrder) {
    const std::string r = kRewardedUnit;
    const std::string i = kInterstitialUnit;
    // In a full rewarded life the reward comes before the revenue and the revenue before "hidden".
    // Closing before the reward drops the reward line alone. A display failure ends the life at
    // once, with no revenue and no "hidden".
    const SequenceCase cases[] = {
        {"rewarded filled", Format::Rewarded, [](TestAdNetworkDef&) {},
         {"rewarded loaded " + r, "rewarded displayed " + r + " @boost_x2",
          "rewarded reward " + r + " reward 1 @boost_x2", "rewarded revenue " + r + " @boost_x2",
          "rewarded hidden " + r + " @boost_x2"}},
        {"rewarded no fill", Format::Rewarded, [](TestAdNetworkDef& d) { d.fillRate = 0.0; },
         {"rewarded load_failed " + r + " no_fill", "rewarded display_failed " + r + " not_ready @boost_x2"}},
        {"rewarded forced load failure", Format::Rewarded, [](TestAdNetworkDef& d) { d.failNextLoads = 1; },
         {"rewarded load_failed " + r + " network_error",
          "rewarded display_failed " + r + " not_ready @boost_x2"}},
        {"rewarded display failure", Format::Rewarded, [](TestAdNetworkDef& d) { d.displayFails = true; },
         {"rewarded loaded " + r, "rewarded display_failed " + r + " display_failed @boost_x2"}},
        {"rewarded closed before the reward", Format::Rewarded,
         [](TestAdNetworkDef& d) { d.closeBeforeReward = true; },
         {"rewarded loaded " + r, "rewarded displayed " + r + " @boost_x2", "rewarded revenue " + r + " @boost_x2",
          "rewarded hidden " + r + " @boost_x2"}},
        {"rewarded with a custom reward", Format::Rewarded,
         [](TestAdNetworkDef& d) { d.reward = AdReward{"gems", 5}; },
         {"rewarded loaded " + r, "rewarded displayed " + r + " @boost_x2",
          "rewarded reward " + r + " gems 5 @boost_x2", "rewarded revenue " + r + " @boost_x2",
          "rewarded hidden " + r + " @boost_x2"}},
        {"interstitial filled", Format::Interstitial, [](TestAdNetworkDef&) {},
         {"interstitial loaded " + i, "interstitial displayed " + i, "interstitial revenue " + i,
          "interstitial hidden " + i}},
        {"interstitial ignores closeBeforeReward", Format::Interstitial,
         [](TestAdNetworkDef& d) { d.closeBeforeReward = true; },
         {"interstitial loaded " + i, "interstitial displayed " + i, "interstitial revenue " + i,
          "interstitial hidden " + i}},
        {"interstitial no fill", Format::Interstitial, [](TestAdNetworkDef& d) { d.fillRate = 0.0; },
         {"interstitial load_failed " + i + " no_fill", "interstitial display_failed " + i + " not_ready"}},
        {"interstitial display failure", Format::Interstitial, [](TestAdNetworkDef& d) { d.displayFails = true; },
         {"interstitial loaded " + i, "interstitial display_failed " + i + " display_failed"}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestAdNetworkDef def;
        // The settings must be complete before the next line, since the rig passes them to the
        // network as it is built.
        c.configure(def);
        AdRig rig(def);
        rig.Initialise();
        const bool rewarded = c.format == Format::Rewarded;
        if (rewarded) {
            rig.network.LoadRewardedAd(r);
        } else {
            rig.network.LoadInterstitialAd(i);
        }
        rig.Frames(60);  // the load latency of one second
        if (rewarded) {
            // Only the rewarded show names a placement, so only its lines end in "@boost_x2".
            rig.network.ShowRewardedAd(r, "boost_x2");
            // Checked before any tick, so the ad is gone as soon as the show is called. This
            // covers the display failure case too: an ad that fails to display is used up and has
            // to be loaded again.
            EXPECT_FALSE(rig.network.IsRewardedAdReady(r)) << "a show uses the loaded ad up";
        } else {
            rig.network.ShowInterstitialAd(i);
            EXPECT_FALSE(rig.network.IsInterstitialAdReady(i)) << "a show uses the loaded ad up";
        }
        rig.Frames(600);  // longer than any ad
        // Nothing was taken from the recorder earlier, so this compares the whole life, including
        // the load.
        EXPECT_EQ(rig.recorder.Lines(), c.expected);
        EXPECT_FALSE(rig.network.GetShownAd().has_value());
    }
}

// The same id is used for both formats, so a network that kept its units by id alone would mix the
// two up here.
TEST(TestAdNetworkSequence, RewardedAndInterstitialUnitsAreIndependent) {
    AdRig rig;
    rig.Initialise();
    rig.network.LoadRewardedAd("same-id");
    rig.network.LoadInterstitialAd("same-id");
    rig.Frames(60);
    EXPECT_TRUE(rig.network.IsRewardedAdReady("same-id"));
    EXPECT_TRUE(rig.network.IsInterstitialAdReady("same-id"));
    rig.network.ShowInterstitialAd("same-id");
    EXPECT_TRUE(rig.network.IsRewardedAdReady("same-id"));
    // The show has added no line yet because "displayed" waits for a tick. The two loads finish on
    // the same frame and report in the order they were started.
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded loaded same-id", "interstitial loaded same-id"}));
}

// ---------------------------------------------------------------------------------------------
// Timing, counted in frames.

// Ticks 1/fps frames until `done` holds; returns the number of the frame that made it hold.
int FramesUntil(TestAdNetwork& network, double fps, const std::function<bool()>& done) {
    // The condition is tested after each tick, so the smallest result is 1, even if it held before
    // the call. The limit turns an endless wait into -1, which matches no expected frame and fails
    // the test.
    for (int frame = 1; frame <= 10'000; ++frame) {
        network.Tick(1.0 / fps);
        if (done()) {
            return frame;
        }
    }
    return -1;
}

TEST(TestAdNetworkTiming, LoadLatencyEndsOnTheExactFrame) {
    struct Case {
        double latency;
        double fps;
        int frame;
    };
    // The frame is latency times frame rate, such as 0.25 * 60 = 15 or 2 * 144 = 288. Summing 1/60
    // over and over can end slightly below the exact time, and a load finishing one frame late for
    // that reason would fail here. A latency of zero still takes one tick.
    const Case cases[] = {{1.0, 60.0, 60}, {0.5, 30.0, 15}, {0.25, 60.0, 15}, {2.0, 144.0, 288},
                          {0.1, 60.0, 6},  {0.0, 60.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.latency << " s at " << c.fps << " fps");
        TestAdNetworkDef def;
        def.loadLatency = c.latency;
        AdRig rig(def);
        rig.Initialise();
        rig.network.LoadRewardedAd(kRewardedUnit);
        // Holds for the zero latency case as well: a load never completes inside the call that
        // starts it.
        EXPECT_FALSE(rig.network.IsRewardedAdReady(kRewardedUnit));
        EXPECT_EQ(FramesUntil(rig.network, c.fps, [&] { return rig.network.IsRewardedAdReady(kRewardedUnit); }),
                  c.frame);
    }
}

TEST(TestAdNetworkTiming, AdLengthEndsOnTheExactFrame) {
    AdRig rig;  // rewarded 5 s, interstitial 3 s
    rig.Initialise();
    rig.network.LoadRewardedAd(kRewardedUnit);
    rig.network.LoadInterstitialAd(kInterstitialUnit);
    rig.Frames(60);
    rig.recorder.Take();

    rig.network.ShowRewardedAd(kRewardedUnit);
    // 5 s * 60 = 300 frames, counted from the show itself and not from the "displayed" callback on
    // the first of them.
    EXPECT_EQ(FramesUntil(rig.network, 60.0, [&] { return !rig.network.GetShownAd().has_value(); }), 300);
    // The show directly follows the frame that ended the rewarded ad, with no tick between. If it
    // were refused, nothing would be on screen and the count would be 1 instead of 3 * 60 = 180.
    // The ad has also stayed ready throughout the rewarded one.
    rig.network.ShowInterstitialAd(kInterstitialUnit);
    EXPECT_EQ(FramesUntil(rig.network, 60.0, [&] { return !rig.network.GetShownAd().has_value(); }), 180);
}

TEST(TestAdNetworkTiming, DisplayedComesOnTheNextTickNotInsideShow) {
    AdRig rig;
    rig.Initialise();
    rig.network.LoadRewardedAd(kRewardedUnit);
    rig.Frames(60);
    rig.recorder.Take();
    rig.network.ShowRewardedAd(kRewardedUnit, "boss_start_fight");
    EXPECT_TRUE(rig.recorder.Lines().empty());
    EXPECT_TRUE(rig.network.GetShownAd().has_value()) << "on screen from the show on";
    rig.network.Tick(0.0);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded displayed " + kRewardedUnit + " @boss_start_fight"}));
}

TEST(TestAdNetworkTiming, ALoadDuringInitialisationWaitsForIt) {
    AdRig rig;  // init 0.5 s, latency 1 s
    rig.network.SetSdkKey("key");
    // The rig's own Initialise is not used because it ticks until the network is ready, and this
    // load has to start before that.
    rig.network.Initialize();
    rig.network.LoadRewardedAd(kRewardedUnit);
    // 30 frames of initialisation plus 60 of latency. The latency starts when initialisation ends;
    // counted from the call, it would be over at frame 60.
    EXPECT_EQ(FramesUntil(rig.network, 60.0, [&] { return rig.network.IsRewardedAdReady(kRewardedUnit); }), 90);
}

TEST(TestAdNetworkTiming, ACallbackThatReloadsAtZeroLatencyWaitsForTheNextTick) {
    TestAdNetworkDef def;
    def.loadLatency = 0.0;
    // No load is ever filled, so each one ends in the failure callback that starts the next.
    def.fillRate = 0.0;
    AdRig rig(def);
    rig.Initialise();
    struct Reloader : RewardedAdListener {
        TestAdNetwork* network = nullptr;
        int failures = 0;
        void OnAdLoadFailed(const std::string& adUnitId, const AdError&) override {
            ++failures;
            // Starts a load from inside the delivery of the previous failure. With zero latency it
            // is due immediately, so a network that also finished it in the same tick would never
            // leave that tick.
            network->LoadRewardedAd(adUnitId);
        }
    } reloader;
    reloader.network = &rig.network;
    rig.network.AddRewardedAdListener(reloader);
    rig.network.LoadRewardedAd(kRewardedUnit);
    rig.network.Tick(0.0);
    EXPECT_EQ(reloader.failures, 1);
    // No time passes between the two ticks, so it is the new tick itself that lets the second load
    // finish.
    rig.network.Tick(0.0);
    EXPECT_EQ(reloader.failures, 2);
    rig.network.RemoveRewardedAdListener(reloader);
}

// ---------------------------------------------------------------------------------------------
// Initialisation and the SDK key.

TEST(TestAdNetworkInit, CallbackRunsOnceOnALaterTick) {
    AdRig rig;  // init 0.5 s
    int calls = 0;
    rig.network.SetInitializedCallback([&] { ++calls; });
    rig.network.SetSdkKey("key");
    rig.network.Initialize();
    EXPECT_EQ(calls, 0) << "never from inside Initialize";
    EXPECT_FALSE(rig.network.IsInitialized());
    rig.network.Initialize();  // a second call changes nothing
    // 0.5 s at 60 frames per second is 30 frames. The callback itself is the condition, so this
    // also fixes the frame on which it runs.
    EXPECT_EQ(FramesUntil(rig.network, 60.0, [&] { return calls > 0; }), 30);
    EXPECT_TRUE(rig.network.IsInitialized());
    // Two more seconds give a second callback the chance to show up, be it from the repeated
    // Initialize or from later ticks.
    rig.Frames(120);
    EXPECT_EQ(calls, 1);
}

TEST(TestAdNetworkInit, WithoutKeyOrInitializeLoadsAndShowsFail) {
    struct Case {
        const char* name;
        bool setKey;
        bool initialize;
    };
    // Each case leaves out one of the two steps, and either one missing keeps the network
    // uninitialised.
    for (const Case& c : {Case{"no Initialize", true, false}, Case{"Initialize without a key", false, true}}) {
        SCOPED_TRACE(c.name);
        AdRig rig;
        if (c.setKey) {
            rig.network.SetSdkKey("key");
        }
        if (c.initialize) {
            rig.network.Initialize();
        }
        // These loads are refused too, but their failures wait for a tick. The recorder therefore
        // holds only the show's refusal at first, although the show was called last.
        rig.network.LoadRewardedAd(kRewardedUnit);
        rig.network.LoadInterstitialAd(kInterstitialUnit);
        rig.network.ShowRewardedAd(kRewardedUnit, "boost_x2");
        EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded display_failed " + kRewardedUnit + " not_initialized @boost_x2"}))
            << "a refused show answers at once";
        rig.Frames(600);
        EXPECT_FALSE(rig.network.IsInitialized());
        // One failure per load after ten seconds: a refused load is not tried again. This differs
        // from a load made while initialisation is running, which is held back and then carried
        // out.
        EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded load_failed " + kRewardedUnit + " not_initialized",
                                              "interstitial load_failed " + kInterstitialUnit + " not_initialized"}));
    }
}

TEST(TestAdNetworkInit, KeySetAfterARefusedInitializeLetsTheNextOneWork) {
    AdRig rig;
    rig.network.Initialize();
    rig.Frames(60);
    EXPECT_FALSE(rig.network.IsInitialized());
    // Sets a key and calls Initialize a second time. It ticks until the network is ready, so if
    // the earlier refusal blocked this call, the test would hang here rather than fail.
    rig.Initialise();
    rig.network.LoadRewardedAd(kRewardedUnit);
    rig.Frames(60);
    EXPECT_TRUE(rig.network.IsRewardedAdReady(kRewardedUnit));
}

// ---------------------------------------------------------------------------------------------
// Loading.

TEST(TestAdNetworkLoad, LoadingAUnitThatIsLoadingOrLoadedDoesNothing) {
    AdRig rig;
    rig.Initialise();
    rig.network.LoadRewardedAd(kRewardedUnit);
    rig.Frames(30);
    rig.network.LoadRewardedAd(kRewardedUnit);  // still loading
    // Completes the second since the first load. Had the repeated call restarted the wait, the ad
    // would be due only at frame 90; had it queued another load, a second line would follow.
    rig.Frames(30);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded loaded " + kRewardedUnit}));
    rig.network.LoadRewardedAd(kRewardedUnit);  // loaded
    // Two seconds are twice the latency, enough for a needless reload to report itself.
    rig.Frames(120);
    EXPECT_TRUE(rig.recorder.Lines().empty());
    EXPECT_TRUE(rig.network.IsRewardedAdReady(kRewardedUnit));

    // Once shown, the unit loads again.
    rig.network.ShowRewardedAd(kRewardedUnit);
    rig.Frames(600);
    rig.recorder.Take();
    rig.network.LoadRewardedAd(kRewardedUnit);
    rig.Frames(60);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded loaded " + kRewardedUnit}));
}

TEST(TestAdNetworkLoad, AFailedLoadCanBeRetried) {
    TestAdNetworkDef def;
    // Counts down with each load that it fails: the first two attempts below fail and the third is
    // filled.
    def.failNextLoads = 2;
    AdRig rig(def);
    rig.Initialise();
    for (int attempt = 0; attempt < 3; ++attempt) {
        rig.network.LoadInterstitialAd(kInterstitialUnit);
        rig.Frames(60);
    }
    // A forced failure is reported as network_error, which keeps it apart from the no_fill of an
    // unlucky draw.
    EXPECT_EQ(rig.recorder.Take(), (Lines{"interstitial load_failed " + kInterstitialUnit + " network_error",
                                          "interstitial load_failed " + kInterstitialUnit + " network_error",
                                          "interstitial loaded " + kInterstitialUnit}));
}

TEST(TestAdNetworkLoad, BehaviourChangesApplyToLaterLoads) {
    AdRig rig;
    rig.Initialise();
    rig.network.LoadRewardedAd("a");
    // Both loads are still running when the rate changes and finish on the same frame. Only "b"
    // fails, so the rate is taken when a load starts and not when it ends.
    rig.network.Behaviour().fillRate = 0.0;  // after the start of "a", before the start of "b"
    rig.network.LoadRewardedAd("b");
    rig.Frames(60);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded loaded a", "rewarded load_failed b no_fill"}));
}

TEST(TestAdNetworkLoad, AnEmptyAdUnitFailsClearly) {
    AdRig rig;
    rig.Initialise();
    rig.network.LoadRewardedAd("");
    // One frame is enough: this failure does not wait for the one-second load latency.
    rig.Frames(1);
    EXPECT_EQ(rig.recorder.Take(), (Lines{"rewarded load_failed  invalid_ad_unit"}));
}

TEST(TestAdNetworkFill, TheDrawIsComparedStrictlyWithTheFillRate) {
    struct Case {
        double fillRate;
        float draw;
        bool filled;
    };
    // A load is filled when the draw is below the rate: 0.2999 fills at 0.3 and 0.3 does not, and
    // a draw of 0 fails at rate 0. Rate 1 is the exception that a plain comparison would miss,
    // since it must fill even at a draw of 1.
    const Case cases[] = {{0.3, 0.2999f, true}, {0.3, 0.3f, false}, {0.3, 0.9f, false}, {1.0, 1.0f, true},
                          {0.0, 0.0f, false},   {0.5, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.fillRate << " draw " << c.draw);
        TestAdNetworkDef def;
        def.fillRate = c.fillRate;
        AdRig rig(def);
        rig.Initialise();
        // The draw has to be queued before the load, because the load's outcome is drawn from this
        // source.
        rig.random.Push(c.draw);
        rig.network.LoadRewardedAd(kRewardedUnit);
        rig.Frames(60);
        EXPECT_EQ(rig.network.IsRewardedAdReady(kRewardedUnit), c.filled);
    }
}

TEST(TestAdNetworkFill, ManySeededLoadsFillAtTheConfiguredRate) {
    for (const double rate : {0.0, 0.1, 0.5, 0.9, 1.0}) {
        for (const std::uint64_t seed : {1u, 7u, 2024u}) {
            SCOPED_TRACE(::testing::Message() << "rate " << rate << " seed " << seed);
            // The network keeps using the source it is given, so the source is declared first and
            // outlives it.
            SeededRandom random(seed);
            TestAdNetworkDef def;
            def.fillRate = rate;
            // With no latency, all loads of a run finish in the single zero-length tick further
            // down.
            def.loadLatency = 0.0;
            TestAdNetwork network(def, random);
            network.SetSdkKey("key");
            network.Initialize();
            // One long tick carries the network past its half second of initialisation.
            network.Tick(1.0);
            // The tolerance below depends on this count. At rate 0.5 the standard deviation is
            // sqrt(0.5 * 0.5 / 4000), about 0.0079, and four of them make 0.0316. Fewer loads
            // would need a wider tolerance.
            constexpr int kLoads = 4000;
            for (int n = 0; n < kLoads; ++n) {
                // Every load needs a unit of its own, since loading a unit that is already loading
                // or loaded does nothing and would not draw.
                network.LoadRewardedAd("unit-" + std::to_string(n));
            }
            network.Tick(0.0);
            int filled = 0;
            for (int n = 0; n < kLoads; ++n) {
                filled += network.IsRewardedAdReady("unit-" + std::to_string(n)) ? 1 : 0;
            }
            // Four standard deviations of a binomial draw at worst; exact at 0 and 1.
            EXPECT_NEAR(static_cast<double>(filled) / kLoads, rate, 0.032);
            // At the two ends chance plays no part, so the count must be exactly 0 or 4000. The
            // tolerance alone would let 0.032 * 4000 = 128 wrong loads pass.
            if (rate == 0.0 || rate == 1.0) {
                EXPECT_EQ(filled, static_cast<int>(rate * kLoads));
            }
        }
    }
}

TEST(TestAdNetworkFill, TheSameSeedGivesTheSameFills) {
    // Builds a fresh source and network for each call, so two runs have nothing in common but the
    // seed.
    auto fills = [](std::uint64_t seed) {
        SeededRandom random(seed);
        TestAdNetworkDef def;
        def.fillRate = 0.5;
        TestAdNetwork network(def, random);
        network.SetSdkKey("key");
        network.Initialize();
        network.Tick(1.0);
        std::string pattern;
        for (int n = 0; n < 64; ++n) {
            network.LoadRewardedAd("u" + std::to_string(n));
            // Covers the default one-second latency in one step, so each load has finished before
            // its digit is added and the next load starts.
            network.Tick(1.0);
            pattern += network.IsRewardedAdReady("u" + std::to_string(n)) ? '1' : '0';
        }
        return pattern;
    };
    EXPECT_EQ(fills(42), fills(42));
    // Makes sure the seed matters at all, which the line above would not notice. The seeds are
    // fixed, so the outcome is the same on every run.
    EXPECT_NE(fills(42), fills(43));
}

}  // namespace
}  // namespace engine::adtests
