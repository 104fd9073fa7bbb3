// Listener lists change while the network delivers to them: a controller unregisters from
// inside a callback, or one callback causes another (a nested delivery).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/ad_test_support.h"

namespace engine::adtests {
namespace {

// A rewarded listener that logs under its name and runs a hook on chosen callbacks.
struct Hooked : RewardedAdListener {
    Hooked(std::string n, std::vector<std::string>& l) : name(std::move(n)), log(l) {}
    void OnAdLoaded(const std::string&, const AdInfo&) override { Hear("loaded", onLoaded); }
    void OnAdDisplayed(const std::string&, const AdInfo&) override { Hear("displayed", onDisplayed); }
    void OnAdDisplayFailed(const std::string&, const AdError&, const AdInfo&) override {
        Hear("display_failed", onDisplayFailed);
    }
    void OnAdHidden(const std::string&, const AdInfo&) override { Hear("hidden", nullptr); }

    void Hear(const char* what, const std::function<void()>& hook) {
        log.push_back(name + " " + what);
        if (hook) {
            hook();
        }
    }

    std::string name;
    std::vector<std::string>& log;
    std::function<void()> onLoaded;
    std::function<void()> onDisplayed;
    std::function<void()> onDisplayFailed;
};

class AdListenersTest : public ::testing::Test {
protected:
    void SetUp() override { rig.Initialise(); }

    // Loads the rewarded unit and lets its load finish (delivering "loaded").
    void LoadAndFinish() {
        rig.network.LoadRewardedAd(kRewardedUnit);
        rig.Frames(60);
    }

    AdRig rig;
    std::vector<std::string> log;
};

TEST_F(AdListenersTest, AListenerRemovedInsideItsOwnCallbackIsNeverCalledAgain) {
    Hooked a("a", log);
    Hooked b("b", log);
    rig.network.AddRewardedAdListener(a);
    rig.network.AddRewardedAdListener(b);
    a.onLoaded = [&] { rig.network.RemoveRewardedAdListener(a); };
    LoadAndFinish();
    rig.network.ShowRewardedAd(kRewardedUnit);
    rig.Frames(600);
    EXPECT_EQ(log, (Lines{"a loaded", "b loaded", "b displayed", "b hidden"}));
    rig.network.RemoveRewardedAdListener(b);
}

TEST_F(AdListenersTest, AListenerRemovedByAnEarlierOneMissesTheRestOfTheDelivery) {
    Hooked a("a", log);
    Hooked b("b", log);
    Hooked c("c", log);
    rig.network.AddRewardedAdListener(a);
    rig.network.AddRewardedAdListener(b);
    rig.network.AddRewardedAdListener(c);
    a.onLoaded = [&] { rig.network.RemoveRewardedAdListener(b); };
    LoadAndFinish();
    EXPECT_EQ(log, (Lines{"a loaded", "c loaded"}));
    rig.network.RemoveRewardedAdListener(a);
    rig.network.RemoveRewardedAdListener(c);
}

TEST_F(AdListenersTest, AListenerDestroyedRightAfterRemovingItselfIsNotTouched) {
    auto a = std::make_unique<Hooked>("a", log);
    Hooked b("b", log);
    rig.network.AddRewardedAdListener(*a);
    rig.network.AddRewardedAdListener(b);
    a->onLoaded = [&] {
        rig.network.RemoveRewardedAdListener(*a);
        a.reset();  // a controller destroyed from its own callback; the sanitizer build watches
    };
    LoadAndFinish();
    EXPECT_EQ(log, (Lines{"a loaded", "b loaded"}));
    rig.network.RemoveRewardedAdListener(b);
}

TEST_F(AdListenersTest, AListenerAddedDuringADeliveryHearsOnlyLaterOnes) {
    Hooked a("a", log);
    Hooked late("late", log);
    rig.network.AddRewardedAdListener(a);
    a.onLoaded = [&] { rig.network.AddRewardedAdListener(late); };
    LoadAndFinish();
    rig.network.ShowRewardedAd(kRewardedUnit);
    rig.network.Tick(0.0);
    EXPECT_EQ(log, (Lines{"a loaded", "a displayed", "late displayed"}));
    rig.network.RemoveRewardedAdListener(a);
    rig.network.RemoveRewardedAdListener(late);
}

TEST_F(AdListenersTest, RemovalInsideANestedDeliveryHoldsForTheOuterOne) {
    // a's "loaded" shows a unit that holds no ad: "display_failed" is delivered at once, nested
    // inside the "loaded" delivery; b removes itself there and must not then hear "loaded".
    Hooked a("a", log);
    Hooked b("b", log);
    rig.network.AddRewardedAdListener(a);
    rig.network.AddRewardedAdListener(b);
    a.onLoaded = [&] { rig.network.ShowRewardedAd("empty-unit"); };
    b.onDisplayFailed = [&] { rig.network.RemoveRewardedAdListener(b); };
    LoadAndFinish();
    EXPECT_EQ(log, (Lines{"a loaded", "a display_failed", "b display_failed"}));

    // The list is whole again afterwards: a still hears, b does not.
    log.clear();
    rig.network.ShowRewardedAd(kRewardedUnit);
    rig.network.Tick(0.0);
    EXPECT_EQ(log, (Lines{"a displayed"}));
    rig.network.RemoveRewardedAdListener(a);
}

TEST_F(AdListenersTest, RemovingAnUnregisteredListenerIsHarmless) {
    Hooked a("a", log);
    rig.network.RemoveRewardedAdListener(a);
    rig.network.AddRewardedAdListener(a);
    rig.network.RemoveRewardedAdListener(a);
    rig.network.RemoveRewardedAdListener(a);
    LoadAndFinish();
    EXPECT_TRUE(log.empty());
}

TEST_F(AdListenersTest, ListenersHearOnlyTheirFormat) {
    Hooked a("a", log);
    rig.network.AddRewardedAdListener(a);
    rig.network.LoadInterstitialAd(kInterstitialUnit);
    rig.Frames(60);
    rig.network.ShowInterstitialAd(kInterstitialUnit);
    rig.Frames(600);
    EXPECT_TRUE(log.empty());
    rig.network.RemoveRewardedAdListener(a);
}

}  // namespace
}  // namespace engine::adtests
