/*
 * Answers requests for rewarded video ads by passing them to the ad network, and turns the
 * network's callbacks into bus events and analytics reports. A request enters through ShowAd,
 * which settles it at once or starts a show whose outcome arrives later in the callbacks.
 * isWatching joins the two halves: it is set before the show and cleared by the reward, the close,
 * a failed display or a quit, which decides whether a cancel is still to be reported. Loading runs
 * as its own loop, since a close or a failed display starts the next load and a failed load
 * schedules another.
 */
#include "ads/ad_reward.h"

#include <spdlog/spdlog.h>

#include "ads/ad_reports.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/config/settings.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"

AdReward* AdReward::instance = nullptr;

namespace {
constexpr const char* kAdType = "rewarded";
}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine steps

void AdReward::OnCreate() {
    // A second copy has to leave before it subscribes or registers, or two objects would answer
    // the same request.
    if (!ClaimInstance(instance)) return;
    BecomeCurrent();
    InitializeRewardedAds();
    if (GameEvent* bus = GameEvent::current) bus->onShowRewardedAd.Subscribe(this, &AdReward::ShowAd);
}

void AdReward::OnDestroy() {
    // A copy that never claimed the instance has registered nothing, so it has nothing to undo.
    if (instance != this) return;
    engine::AdNetwork* network = GetServices().ads;
    // The network was handed a reference to this object, so the listener has to be removed before
    // the object goes.
    if (network != nullptr && listening_) network->RemoveRewardedAdListener(*this);
    cover_.Release();
    StopBeingCurrent();
    ReleaseInstance(instance);
}

void AdReward::OnAppQuit() {
    // The flag is already off once the reward has come, so quitting between the reward and the
    // close reports no cancel.
    if (!isWatching) return;
    ReportFull("canceled");
    // Should the ad still close after the quit step, its close must not report a second cancel.
    isWatching = false;
}

// ---------------------------------------------------------------------------------------------
// Requests and loads

bool AdReward::IsAdReady() const {
    if (InDevelopmentMode()) return true;
    const engine::AdNetwork* network = GetServices().ads;
    return network != nullptr && !adUnitId.empty() && network->IsRewardedAdReady(adUnitId);
}

void AdReward::ShowAd(const std::string& requested) {
    placement = requested;
    GameEvent* bus = GameEvent::current;
    if (InDevelopmentMode()) {
        if (bus != nullptr) bus->rewardRewardedAd();
        return;
    }
    // Asked once and kept, so that the report and the branch below cannot disagree.
    const bool ready = IsAdReady();
    ads::Report(GetServices(), ads::kAvailable,
                ads::ShortAdParams(kAdType, placement, ready ? "success" : "not_available", CheckInternetConnection()));
    if (!ready) {
        if (bus != nullptr) bus->errorRewardedAd();
        return;
    }
    engine::AdNetwork* network = GetServices().ads;  // ready: there is one
    // Both this flag and shownPlacement_ are set before the show because the network may answer
    // inside the call. Set afterwards, the flag would undo the clearing done by OnAdDisplayFailed
    // and stay on with no ad up.
    isWatching = true;
    shownPlacement_ = placement;
    network->ShowRewardedAd(adUnitId);
    // A show refused inside the call (another ad is up) has answered already and holds nothing.
    if (isWatching) cover_.TakeIfShown(GetEngine().GetTime(), *network, engine::AdFormat::Rewarded, adUnitId);
}

void AdReward::InitializeRewardedAds() {
    engine::Services& services = GetServices();
    if (services.ads == nullptr) return;
    if (services.settings != nullptr) adUnitId = services.settings->ads.rewardedUnit;
    if (adUnitId.empty())
        spdlog::warn("[ads] no rewarded ad unit is configured (ads.rewarded_unit): every rewarded ad request fails");
    // Registered before the first load is asked for, so that its outcome finds a listener.
    if (!listening_) services.ads->AddRewardedAdListener(*this);
    listening_ = true;
    LoadRewardedAd();
}

void AdReward::LoadRewardedAd() {
    engine::AdNetwork* network = GetServices().ads;
    if (network == nullptr || adUnitId.empty()) return;
    network->LoadRewardedAd(adUnitId);
}

bool AdReward::CheckInternetConnection() const { return ads::HasConnection(GetServices()); }

engine::AnalyticsParams AdReward::GetAdEventParams(const std::string& result) const {
    return ads::FullAdParams(kAdType, shownPlacement_, result, CheckInternetConnection(), ads::ReportedStage());
}

// Read afresh on each call, so a change of the flag counts from the next request; without a Global
// it is off.
bool AdReward::InDevelopmentMode() const { return Global::instance != nullptr && Global::instance->isRecord; }

void AdReward::ReportShort(const char* event, const char* result) const {
    ads::Report(GetServices(), event, ads::ShortAdParams(kAdType, shownPlacement_, result, CheckInternetConnection()));
}

void AdReward::ReportFull(const char* result) const { ads::Report(GetServices(), ads::kWatch, GetAdEventParams(result)); }

// ---------------------------------------------------------------------------------------------
// SDK callbacks

void AdReward::OnAdLoaded(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    if (GameEvent* bus = GameEvent::current) bus->loadedRewardedAd();
    retryAttempt = 0;
}

void AdReward::OnAdLoadFailed(const std::string& adUnit, const engine::AdError& error) {
    if (adUnit != adUnitId) return;
    // Counted before the delay is worked out: the first failure passes 1 and waits 2 s, the third
    // passes 3 and waits 8 s.
    ++retryAttempt;
    const float delay = ads::LoadRetryDelay(retryAttempt);
    spdlog::debug("[ads] rewarded load failed ({}): failure {} in a row, next load in {} s",
                  engine::AdErrorCodeName(error.code), retryAttempt, delay);
    Invoke(&AdReward::LoadRewardedAd, delay);
}

void AdReward::OnAdDisplayed(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    ReportShort(ads::kStarted, "start");
}

void AdReward::OnAdDisplayFailed(const std::string& adUnit, const engine::AdError&, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    // Nothing is on screen: left set, a quit would report a cancel of an ad that never played.
    isWatching = false;
    // Let go before the bus is told, so that handlers of errorRewardedAd run with this hold gone.
    // After a show refused inside the call no hold was taken, and this does nothing.
    cover_.Release();
    ReportShort(ads::kStarted, "cancel");
    if (GameEvent* bus = GameEvent::current) bus->errorRewardedAd();
    LoadRewardedAd();
}

void AdReward::OnAdClicked(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    ReportFull("clicked");
}

void AdReward::OnAdReceivedReward(const std::string& adUnit, const engine::AdReward&, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    // Cleared here so that the close that follows reports no cancel. The hold on game time stays,
    // because the ad is still on screen until OnAdHidden.
    isWatching = false;
    ReportFull("watched");
    if (GameEvent* bus = GameEvent::current) {
        bus->AdWatched(shownPlacement_);
        bus->rewardRewardedAd();
    }
}

void AdReward::OnAdHidden(const std::string& adUnit, const engine::AdInfo&) {
    if (adUnit != adUnitId) return;
    if (isWatching) ReportFull("canceled");
    isWatching = false;
    // The game runs again under the reward's effects: a fight the reward resumed goes on, one
    // the player left paused stays paused.
    cover_.Release();
    // Raised after a rewarded ad too. A requester that used the one-shot handshake dropped both
    // its entries at rewardRewardedAd, so it does not take this for a refusal.
    if (GameEvent* bus = GameEvent::current) bus->errorRewardedAd();
    LoadRewardedAd();
}
