#include "ads/ad_interstitial.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "ads/ad_reports.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/config/settings.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/services/clock.h"

AdInterstitial* AdInterstitial::instance = nullptr;

namespace {
constexpr const char* kAdType = "interstitial";
// Goes out on the bus in AdWatched as well as in the reports, so a change here reaches the
// subscribers of that event too.
constexpr const char* kPlacement = "next_stage";
}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine steps

void AdInterstitial::OnCreate() {
    if (!ClaimInstance(instance)) return;
    RestartInterval();
    InitializeInterstitialAds();
    if (GameEvent* bus = GameEvent::current) {
        bus->onMaxStageLevelUp.Subscribe(this, &AdInterstitial::ShowAd);
        bus->onInterstitialCall.Subscribe(this, &AdInterstitial::ShowAdNoDelay);
    }
    GetEngine().SceneLoaded().Subscribe(this, &AdInterstitial::onSceneLoaded);
}

void AdInterstitial::OnDestroy() {
    if (instance != this) return;
    engine::AdNetwork* network = GetServices().ads;
    if (network != nullptr && listening_) network->RemoveInterstitialAdListener(*this);
    cover_.Release();
    ReleaseInstance(instance);
}

void AdInterstitial::OnAppQuit() {
    if (!isWatching) return;
    ads::Report(GetServices(), ads::kWatch, GetAdEventParams("canceled"));
    // Should the ad still close after the quit step, that close is its "watched".
    isWatching = false;
}

// ---------------------------------------------------------------------------------------------
// Requests

void AdInterstitial::ShowAd(int) {
    // The interval runs from the last close: while an ad waits or plays, it has not restarted
    // yet, and a second stage-up would put two ads back to back.
    if (IsShowPending() || isWatching) return;
    // The comparison is strict: with the default of 30, exactly 30.0 seconds still refuses the ad.
    if (isAdAllowed() && SecondsSinceLastAd() > static_cast<double>(minSecondsForAd)) StartRoutine(ShowAdDelayed(true));
}

void AdInterstitial::ShowAdNoDelay(bool force) {
    // One flag does two jobs: it skips the stage rule, and it is passed on as the routine's delay.
    // An unforced call therefore goes to the readiness test without a wait.
    if (force || isAdAllowed()) StartRoutine(ShowAdDelayed(force));
}

void AdInterstitial::onSceneLoaded(const std::string& scene, engine::SceneLoadMode) {
    if (!IsShowPending()) return;
    // The ad was asked for over the scene that has just gone; shown over the next one (the boss
    // fight a Battle press opened in the wait), it would cover the fight while the hero is struck.
    spdlog::debug("[ads] the interstitial waiting to show is dropped: scene \"{}\" loaded", scene);
    // Every routine of this controller is a waiting show: an unwaited one runs to its end inside
    // its start.
    StopAllRoutines();
    pendingShows_ = 0;
}

bool AdInterstitial::isAdAllowed() const {
    const Global* global = Global::instance;
    if (global == nullptr) return false;
    if (global->IsChestPopupEnabled) return false;
    if (global->isRecord) return false;
    if (global->IsMiniBossStage()) return false;
    return global->globalStage > 3;
}

double AdInterstitial::SecondsSinceLastAd() const {
    const double played = GetTime().UnscaledTimeSinceStart() - oldAdPlayedSeconds_;
    // The wall clock reads whole seconds, so its difference may be up to a second more than the
    // real interval; one second off keeps it from letting an ad in early.
    const double wall = static_cast<double>(Now().SecondsSince(oldAdTime)) - 1.0;
    // Example: after 5 s of frames and 60 s in the background, played is 5 and wall is 65 - 1 =
    // 64, so the result is 64. If the device clock was set back, wall turns negative and played
    // decides.
    return std::max(played, wall);
}

engine::Routine AdInterstitial::ShowAdDelayed(bool delay) {
    if (delay) {
        ++pendingShows_;
        co_await engine::WaitSeconds{kShowDelaySeconds};
        --pendingShows_;
    }
    engine::AdNetwork* network = GetServices().ads;
    const bool ready = network != nullptr && !adUnitId.empty() && network->IsInterstitialAdReady(adUnitId);
    ReportShort(ads::kAvailable, ready ? "success" : "not_available");
    if (!ready) co_return;
    isWatching = true;
    network->ShowInterstitialAd(adUnitId);
    // A show refused inside the call (another ad is up) has answered already and holds nothing.
    if (isWatching) cover_.TakeIfShown(GetEngine().GetTime(), *network, engine::AdFormat::Interstitial, adUnitId);
}

// ---------------------------------------------------------------------------------------------
// Loads and reports

void AdInterstitial::InitializeInterstitialAds() {
    engine::Services& services = GetServices();
    if (services.ads == nullptr) return;
    if (services.settings != nullptr) adUnitId = services.settings->ads.interstitialUnit;
    if (adUnitId.empty())
        spdlog::warn("[ads] no interstitial ad unit is configured (ads.interstitial_unit): no interstitial will play");
    // The listener goes in before the load starts, so a result delivered at once still reaches the
    // callbacks.
    if (!listening_) services.ads->AddInterstitialAdListener(*this);
    listening_ = true;
    LoadInterstitial();
}

void AdInterstitial::LoadInterstitial() {
    engine::AdNetwork* network = GetServices().ads;
    if (network == nullptr || adUnitId.empty()) return;
    network->LoadInterstitialAd(adUnitId);
}

bool AdInterstitial::CheckInternetConnection() const { return ads::HasConnection(GetServices()); }

// Connection and stage are read when the report is made, so the click and the close of one ad can
// carry different values.
engine::AnalyticsParams AdInterstitial::GetAdEventParams(const std::string& result) const {
    return ads::FullAdParams(kAdType, kPlacement, result, CheckInternetConnection(), ads::ReportedStage());
}

void AdInterstitial::RestartInterval() {
    // Both marks must move together. SecondsSinceLastAd takes the larger of the two differences,
    // so one stale mark would make the interval look longer than it is.
    oldAdTime = Now();
    oldAdPlayedSeconds_ = GetTime().UnscaledTimeSinceStart();
}

engine::DateTime AdInterstitial::Now() const {
    // Without a clock service the system clock stands in, so the interval works in such a run too.
    if (const engine::WallClock* clock = GetServices().clock) return clock->Now();
    return engine::SystemClock().Now();
}

void AdInterstitial::ReportShort(const char* event, const char* result) const {
    ads::Report(GetServices(), event, ads::ShortAdParams(kAdType, kPlacement, result, CheckInternetConnection()));
}

// ---------------------------------------------------------------------------------------------
// SDK callbacks

void AdInterstitial::OnAdLoaded(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    retryAttempt = 0;
}

void AdInterstitial::OnAdLoadFailed(const std::string& adUnit, const engine::AdError& error) {
    if (adUnit != adUnitId) return;
    // Counted before the delay is computed: the first failure passes 1 and waits 2 s, the third
    // passes 3 and waits 8 s.
    ++retryAttempt;
    const float delay = ads::LoadRetryDelay(retryAttempt);
    spdlog::debug("[ads] interstitial load failed ({}): failure {} in a row, next load in {} s",
                  engine::AdErrorCodeName(error.code), retryAttempt, delay);
    Invoke(&AdInterstitial::LoadInterstitial, delay);
}

void AdInterstitial::OnAdDisplayed(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    ReportShort(ads::kStarted, "start");
}

void AdInterstitial::OnAdDisplayFailed(const std::string& adUnit, const engine::AdError&, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    isWatching = false;
    cover_.Release();
    ReportShort(ads::kStarted, "cancel");
    LoadInterstitial();
}

void AdInterstitial::OnAdClicked(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    ads::Report(GetServices(), ads::kWatch, GetAdEventParams("clicked"));
}

void AdInterstitial::OnAdHidden(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    isWatching = false;
    cover_.Release();
    ads::Report(GetServices(), ads::kWatch, GetAdEventParams("watched"));
    if (GameEvent* bus = GameEvent::current) bus->AdWatched(kPlacement);
    RestartInterval();
    LoadInterstitial();
}
