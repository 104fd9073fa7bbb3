#pragma once
// The rewarded video ads. AdReward is the one place that talks to the ad SDK about them: it keeps
// one ad loaded (loading again after a failure with a growing wait), and answers the bus's
// requests. Every other component asks for an ad and learns the outcome through the bus only,
// with the one-shot handshake of core/rewarded_ad.h:
//     OfferRewardedAd(*this, "boost_x2", &BoostManager::onAdAnswered);
// whose first answer removes both of its entries. AdReward raises rewardRewardedAd
// when the player earned the reward, and errorRewardedAd when no ad was ready (at once, inside
// the showRewardedAd call), when the ad failed to display, and after every close of an ad, a
// rewarded one too; loadedRewardedAd tells the ad buttons that an ad has loaded.
//
// Each step is reported to analytics (never sent at once): "video_ads_available" on every
// request, "video_ads_started" when the ad goes on screen ("start") or fails to ("cancel"), and
// "video_ads_watch" on a click ("clicked"), the reward ("watched"), and a close without the reward
// or an app quit while the ad is on screen ("canceled").
//
// One AdReward lives for the whole run (AdReward::instance), built with the other long-lived
// objects, so a request is answered in whichever scene is open ("Boss" asks for the extra life
// and the doubled win). From the show until the ad leaves the screen the game's time stands still
// (ads/game_time_hold.h). docs/ads.md tells the whole road of an ad.

#include <cstdint>
#include <string>

#include "ads/game_time_hold.h"
#include "ads/rewarded_ad_readiness.h"
#include "base/long_lived.h"
#include "engine/ads/ad_network.h"
#include "engine/services/analytics.h"

class AdReward : public LongLived, public RewardedAdReadiness, private engine::RewardedAdListener {
public:
    static AdReward* instance;

    // ---- state, in declaration order ----
    std::string adUnitId;               // the rewarded ad unit (setting ads.rewarded_unit), read at creation
    std::int32_t retryAttempt = 0;      // failed loads in a row since the last successful load
    std::string placement = "unknown";  // the placement of the latest request
    bool isWatching = false;            // an ad is on screen and has neither rewarded nor closed

    // ---- engine steps ----
    // Takes the instance (a later copy destroys itself and does nothing else), runs
    // InitializeRewardedAds and subscribes ShowAd to onShowRewardedAd.
    void OnCreate() override;
    // The instance unregisters its SDK callbacks and lets the game's time go.
    void OnDestroy() override;
    // Reports "video_ads_watch" "canceled" when an ad is on screen (isWatching), once.
    void OnAppQuit() override;

    // Bus handler of onShowRewardedAd: remembers `requested` as the placement, reports
    // "video_ads_available" and shows the ready ad (holding the game's time), or raises
    // errorRewardedAd at once when none is ready. With Global::isRecord on (set only by the
    // authoring tools) it raises rewardRewardedAd at once instead, without the SDK or a report.
    void ShowAd(const std::string& requested);
    // Registers the SDK callbacks with the ad network (once, however often it is called) and
    // starts a load.
    void InitializeRewardedAds();
    // Asks the SDK to load an ad into adUnitId (the SDK ignores it while one is loading or
    // loaded); also run by the back-off's delayed call. Does nothing without a network or a unit.
    void LoadRewardedAd();
    // True when a request now would show an ad: the SDK holds a loaded rewarded ad of adUnitId
    // (nothing on screen has used it up), or Global::isRecord answers every request at once. What
    // the ad buttons are gated on (ads/ad_button_gate.h); asks the SDK, so it is cheap and exact.
    // The instance is the current RewardedAdReadiness.
    [[nodiscard]] bool IsAdReady() const override;
    // True unless the device reports that no network can be reached.
    [[nodiscard]] bool CheckInternetConnection() const;
    // The full report parameters of the ad on screen with `result` (ads/ad_reports.h), at the
    // current stage.
    [[nodiscard]] engine::AnalyticsParams GetAdEventParams(const std::string& result) const;

private:
    // ---- SDK callbacks; callbacks of other rewarded units are ignored ----
    // Raises loadedRewardedAd; the failures in a row start again from 0.
    void OnAdLoaded(const std::string& adUnit, const engine::AdInfo& info) override;
    // Counts the failure and loads again after LoadRetryDelay(retryAttempt) s of game time.
    void OnAdLoadFailed(const std::string& adUnit, const engine::AdError& error) override;
    // Reports "video_ads_started" "start".
    void OnAdDisplayed(const std::string& adUnit, const engine::AdInfo& info) override;
    // The ad is not on screen: lets the game's time go, reports "video_ads_started" "cancel",
    // raises errorRewardedAd and loads again.
    void OnAdDisplayFailed(const std::string& adUnit, const engine::AdError& error, const engine::AdInfo& info) override;
    // Reports "video_ads_watch" "clicked".
    void OnAdClicked(const std::string& adUnit, const engine::AdInfo& info) override;
    // Reports "video_ads_watch" "watched" and raises AdWatched (the placement), then rewardRewardedAd.
    void OnAdReceivedReward(const std::string& adUnit, const engine::AdReward& reward, const engine::AdInfo& info) override;
    // Reports "video_ads_watch" "canceled" when the ad had not rewarded, lets the game's time
    // go, raises errorRewardedAd and loads again.
    void OnAdHidden(const std::string& adUnit, const engine::AdInfo& info) override;

    [[nodiscard]] bool InDevelopmentMode() const;
    void ReportShort(const char* event, const char* result) const;
    void ReportFull(const char* result) const;

    // The placement of the ad on screen: a request that finds no ad ready (one is already
    // playing) must not rename the reports of the ad that plays.
    std::string shownPlacement_ = "unknown";
    ads::GameTimeHold cover_;  // held from the show until the ad leaves the screen
    bool listening_ = false;  // the SDK callbacks are registered
};
