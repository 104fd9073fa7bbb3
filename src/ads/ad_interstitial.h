#pragma once
// The interstitial ads between stages. AdInterstitial keeps one interstitial loaded (loading
// again after a failure with the same growing wait as the rewarded ads), decides whether one may
// play now and shows it; every step is reported to analytics with the placement "next_stage".
//
// Two bus events ask for an ad:
//   - onMaxStageLevelUp (a new highest stage): an ad 3.5 s of game time later, when the stage
//     rule (isAdAllowed) allows one and more than minSecondsForAd real seconds have passed since
//     the last interstitial closed (or since the controller was made);
//   - onInterstitialCall(force): forced (the mini-boss time-out) an ad 3.5 s later whatever the
//     rule and the interval say; unforced (the chest popup closed) an ad at once when the rule
//     allows it, whatever the interval.
// Nothing is checked again after the 3.5 s wait; an ad that is not ready then is reported as
// "not_available" and the game goes on without one. While the ad covers the screen the game's time
// stands still (ads/game_time_hold.h); the sound is left alone.
//
// Reports (never sent at once): "video_ads_available" at show time ("success" or
// "not_available"), "video_ads_started" ("start", or "cancel" when the ad fails to display), and
// "video_ads_watch" on a click ("clicked"), on every close ("watched"), and at an app quit while
// an ad is on screen ("canceled").
//
// One AdInterstitial lives for the whole run (AdInterstitial::instance), built with the other
// long-lived objects. A show waiting out its 3.5 s belongs to the scene it was asked for in: a
// scene load (a boss fight, the way back from one) drops it, as it goes with the controller too,
// so no ad comes up over a fight. docs/ads.md tells why the interval is measured in real time
// while the waits run in game time.

#include <cstdint>
#include <string>

#include "ads/game_time_hold.h"
#include "base/long_lived.h"
#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/services/analytics.h"
#include "engine/services/datetime.h"

class AdInterstitial : public LongLived, private engine::InterstitialAdListener {
public:
    static AdInterstitial* instance;

    // Seconds of game time a stage-up or forced show waits before it asks the SDK.
    static constexpr double kShowDelaySeconds = 3.5;

    // ---- state, in declaration order ----
    engine::DateTime oldAdTime;     // when the last interstitial closed; the creation moment until then
    float minSecondsForAd = 30.0f;  // real seconds from oldAdTime before a stage-up may show an ad
    bool isWatching = false;        // from the show request until the ad closes or fails to display
    std::string adUnitId;           // the interstitial ad unit (setting ads.interstitial_unit), read at creation
    std::int32_t retryAttempt = 0;  // failed loads in a row since the last successful load

    // ---- engine steps ----
    // Takes the instance (a later copy destroys itself and does nothing else), starts the
    // interval (oldAdTime is now), runs InitializeInterstitialAds and subscribes ShowAd to
    // onMaxStageLevelUp and ShowAdNoDelay to onInterstitialCall, and onSceneLoaded to the
    // engine's scene loads.
    void OnCreate() override;
    // The instance unregisters its SDK callbacks and lets the game's time go; a show still
    // waiting is dropped.
    void OnDestroy() override;
    // Reports "video_ads_watch" "canceled" when an ad is on screen (isWatching), once.
    void OnAppQuit() override;

    // Bus handler of onMaxStageLevelUp (`stage` is not used): starts a delayed show when
    // isAdAllowed(), SecondsSinceLastAd() > minSecondsForAd, and no interstitial is waiting to
    // show or on screen already (its close restarts the interval).
    void ShowAd(int stage);
    // Bus handler of onInterstitialCall: with `force` a show after 3.5 s, unchecked; without it
    // a show at once when isAdAllowed(). Neither looks at the interval.
    void ShowAdNoDelay(bool force);
    // The stage rule, in this order: no ad while Global::IsChestPopupEnabled, with
    // Global::isRecord on (the authoring tools), on a mini-boss stage; otherwise an ad from
    // stage 4 on. False while there is no Global.
    [[nodiscard]] bool isAdAllowed() const;
    // Real seconds since the last close (or the creation): the engine's unscaled frame time,
    // which counts on at time scale 0, or the wall clock less one second when that says more
    // (the app sat in the background, where no frames run).
    [[nodiscard]] double SecondsSinceLastAd() const;
    // Engine handler of every scene load: drops the shows waiting out their 3.5 s.
    void onSceneLoaded(const std::string& scene, engine::SceneLoadMode mode);
    // True while a show is waiting out its 3.5 s.
    [[nodiscard]] bool IsShowPending() const { return pendingShows_ > 0; }
    // True unless the device reports that no network can be reached.
    [[nodiscard]] bool CheckInternetConnection() const;
    // Registers the SDK callbacks with the ad network (once, however often it is called) and
    // starts a load.
    void InitializeInterstitialAds();
    // Asks the SDK to load an interstitial into adUnitId (ignored while one is loading or
    // loaded); also run by the back-off's delayed call. Does nothing without a network or a unit.
    void LoadInterstitial();
    // The full report parameters with `result` (ads/ad_reports.h), at the current stage.
    [[nodiscard]] engine::AnalyticsParams GetAdEventParams(const std::string& result) const;

private:
    // The show: waits 3.5 s of game time when `delay`, then reports "video_ads_available" and
    // shows the ad when one is ready, holding the game's time.
    engine::Routine ShowAdDelayed(bool delay);

    // ---- SDK callbacks; callbacks of other interstitial units are ignored ----
    // The failures in a row start again from 0.
    void OnAdLoaded(const std::string& adUnit, const engine::AdInfo& info) override;
    // Counts the failure and loads again after LoadRetryDelay(retryAttempt) s of game time.
    void OnAdLoadFailed(const std::string& adUnit, const engine::AdError& error) override;
    // Reports "video_ads_started" "start".
    void OnAdDisplayed(const std::string& adUnit, const engine::AdInfo& info) override;
    // Lets the game's time go, reports "video_ads_started" "cancel" and loads again; the
    // interval is not restarted.
    void OnAdDisplayFailed(const std::string& adUnit, const engine::AdError& error, const engine::AdInfo& info) override;
    // Reports "video_ads_watch" "clicked".
    void OnAdClicked(const std::string& adUnit, const engine::AdInfo& info) override;
    // Lets the game's time go, reports "video_ads_watch" "watched", raises AdWatched("next_stage"),
    // restarts the interval and loads again.
    void OnAdHidden(const std::string& adUnit, const engine::AdInfo& info) override;

    void RestartInterval();
    [[nodiscard]] engine::DateTime Now() const;
    void ReportShort(const char* event, const char* result) const;

    double oldAdPlayedSeconds_ = 0.0;  // the engine's unscaled time at oldAdTime
    int pendingShows_ = 0;             // shows waiting out their 3.5 s
    ads::GameTimeHold cover_;          // held from the show until the ad leaves the screen
    bool listening_ = false;           // the SDK callbacks are registered
};
