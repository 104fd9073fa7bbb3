#include "engine/ads/test_ad_network.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

// Longer than any ad or latency anyone would configure, and far from overflowing nanoseconds.
constexpr double kMaxSeconds = 1e6;

// Frame times do not land on whole nanoseconds (1/30 s rounds down), so a run of frames can fall
// a few nanoseconds short of a due time it exactly reaches; a microsecond early is still on time.
constexpr std::int64_t kSlack = 1000;

std::int64_t ToNanos(double seconds) {
    assert(std::isfinite(seconds) && seconds >= 0.0 &&
           "ad network times must be finite and not negative: check TestAdNetworkDef and Tick");
    if (!(seconds > 0.0)) {  // also NaN, when asserts are compiled out
        return 0;
    }
    return std::llround(std::min(seconds, kMaxSeconds) * 1e9);
}

}  // namespace

template <class Call>
void TestAdNetwork::Notify(AdFormat format, Call&& call) {
    if (format == AdFormat::Rewarded) {
        rewardedListeners_.Notify(call);
    } else {
        interstitialListeners_.Notify(call);
    }
}

TestAdNetwork::TestAdNetwork(const TestAdNetworkDef& def, Random& random) : def_(def), random_(random) {
    assert(def.fillRate >= 0.0 && def.fillRate <= 1.0 && "TestAdNetworkDef::fillRate must be in [0, 1]");
    assert(def.failNextLoads >= 0 && "TestAdNetworkDef::failNextLoads must not be negative");
    // The times are checked where they are used (ToNanos), since Behaviour() may change them.
}

void TestAdNetwork::SetSdkKey(std::string sdkKey) {
    sdkKey_ = std::move(sdkKey);
    // The key is a credential of the game: its length is enough to tell a key is there.
    spdlog::debug("[ads] SDK key set ({} characters)", sdkKey_.size());
}

void TestAdNetwork::SetInitializedCallback(std::function<void()> callback) {
    initializedCallback_ = std::move(callback);
}

void TestAdNetwork::Initialize() {
    if (initializeCalled_) {
        spdlog::debug("[ads] Initialize called again; ignored");
        return;
    }
    if (sdkKey_.empty()) {
        // Left uninitialised on purpose: loads then fail with a clear error instead of pretending
        // that ads work without a key.
        spdlog::warn("[ads] Initialize without an SDK key: set ads.sdk_key; ads stay off");
        return;
    }
    initializeCalled_ = true;
    initializedAt_ = now_ + ToNanos(def_.initDelay);
    Schedule(initializedAt_, Event{.kind = EventKind::Initialized});
}

bool TestAdNetwork::IsInitialized() const {
    return initialized_;
}

void TestAdNetwork::AddRewardedAdListener(RewardedAdListener& listener) {
    rewardedListeners_.Add(listener);
}

void TestAdNetwork::RemoveRewardedAdListener(RewardedAdListener& listener) {
    rewardedListeners_.Remove(listener);
}

void TestAdNetwork::LoadRewardedAd(const std::string& adUnitId) {
    Load(AdFormat::Rewarded, adUnitId);
}

bool TestAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsLoaded(AdFormat::Rewarded, adUnitId);
}

void TestAdNetwork::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(AdFormat::Rewarded, adUnitId, placement);
}

void TestAdNetwork::AddInterstitialAdListener(InterstitialAdListener& listener) {
    interstitialListeners_.Add(listener);
}

void TestAdNetwork::RemoveInterstitialAdListener(InterstitialAdListener& listener) {
    interstitialListeners_.Remove(listener);
}

void TestAdNetwork::LoadInterstitialAd(const std::string& adUnitId) {
    Load(AdFormat::Interstitial, adUnitId);
}

bool TestAdNetwork::IsInterstitialAdReady(const std::string& adUnitId) const {
    return IsLoaded(AdFormat::Interstitial, adUnitId);
}

bool TestAdNetwork::IsLoaded(AdFormat format, const std::string& adUnitId) const {
    const auto& units = Units(format);
    const auto it = units.find(adUnitId);
    return it != units.end() && it->second == UnitPhase::Loaded;
}

void TestAdNetwork::ShowInterstitialAd(const std::string& adUnitId) {
    Show(AdFormat::Interstitial, adUnitId, std::string());
}

void TestAdNetwork::Tick(double seconds) {
    now_ += ToNanos(seconds);
    // Taken out before the first delivery, so what callbacks schedule now waits for a later Tick.
    std::vector<Event> due;
    while (!queue_.empty() && queue_.begin()->first.first <= now_ + kSlack) {
        due.push_back(std::move(queue_.begin()->second));
        queue_.erase(queue_.begin());
    }
    for (const Event& event : due) {
        Deliver(event);
    }
}

std::optional<ShownAd> TestAdNetwork::GetShownAd() const {
    if (!showing_ || showing_->closing) {
        return std::nullopt;
    }
    const Nanos left = showing_->endsAt - now_ <= kSlack ? 0 : showing_->endsAt - now_;
    return ShownAd{
        .format = showing_->format,
        .adUnitId = showing_->adUnitId,
        .placement = showing_->placement,
        .secondsLeft = static_cast<double>(left) / 1e9,
        .playedOut = showing_->playedOut,
        // A rewarded ad may be skipped at the price of its reward; an interstitial holds the
        // screen for its full length.
        .canClose = showing_->format == AdFormat::Rewarded || showing_->playedOut,
    };
}

bool TestAdNetwork::CloseShownAd() {
    const std::optional<ShownAd> shown = GetShownAd();
    if (!shown || !shown->canClose) {
        return false;
    }
    showing_->closing = true;
    Schedule(now_, Event{.kind = EventKind::Closed, .format = showing_->format, .showId = showing_->id});
    return true;
}

bool TestAdNetwork::ClickShownAd() {
    if (!showing_ || showing_->closing) {
        return false;
    }
    Schedule(now_, Event{.kind = EventKind::Clicked, .format = showing_->format, .showId = showing_->id});
    return true;
}

void TestAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    auto& units = Units(format);
    if (units.contains(adUnitId)) {
        spdlog::debug("[ads] load of {} unit '{}' ignored: it is loading or loaded already",
                      AdFormatName(format), adUnitId);
        return;
    }
    units[adUnitId] = UnitPhase::Loading;

    Event event{.kind = EventKind::LoadFinished, .format = format, .adUnitId = adUnitId};
    if (adUnitId.empty()) {
        event.error = AdError{AdErrorCode::InvalidAdUnit, "the ad unit identifier is empty: set it in the settings"};
        Schedule(now_, std::move(event));
        return;
    }
    if (!initializeCalled_) {
        spdlog::warn("[ads] load of {} unit '{}' before initialisation: set the SDK key and call Initialize first",
                     AdFormatName(format), adUnitId);
        event.error = AdError{AdErrorCode::NotInitialized, "the SDK is not initialised: call SetSdkKey and Initialize first"};
        Schedule(now_, std::move(event));
        return;
    }
    assert(def_.fillRate >= 0.0 && def_.fillRate <= 1.0 && "TestAdNetworkDef::fillRate must be in [0, 1]");
    if (def_.failNextLoads > 0) {
        --def_.failNextLoads;
        event.error = AdError{AdErrorCode::NetworkError, "forced load failure (failNextLoads)"};
    } else {
        // Value() may return exactly 1, so a fill rate of 1 must fill without comparing.
        const double draw = random_.Value();
        if (def_.fillRate < 1.0 && !(draw < def_.fillRate)) {
            event.error = AdError{AdErrorCode::NoFill, "no ad available for this request"};
        }
    }
    // A real SDK queues loads made while it initialises; the latency runs from its readiness.
    const Nanos start = std::max(now_, initializedAt_);
    Schedule(start + ToNanos(def_.loadLatency), std::move(event));
}

void TestAdNetwork::Show(AdFormat format, const std::string& adUnitId, const std::string& placement) {
    if (!initialized_) {
        FailDisplayNow(format, adUnitId, placement,
                       AdError{AdErrorCode::NotInitialized, "the SDK is not initialised: call SetSdkKey and Initialize first"});
        return;
    }
    if (showing_) {
        // The loaded ad is kept: it never reached the screen, so it can still be shown later.
        FailDisplayNow(format, adUnitId, placement,
                       AdError{AdErrorCode::AlreadyShowing, "another ad is on screen"});
        return;
    }
    auto& units = Units(format);
    const auto it = units.find(adUnitId);
    if (it == units.end() || it->second != UnitPhase::Loaded) {
        FailDisplayNow(format, adUnitId, placement, AdError{AdErrorCode::NotReady, "no ad is loaded for this unit"});
        return;
    }
    units.erase(it);

    if (def_.displayFails) {
        // Used up all the same: a real network drops an ad that failed to render.
        Schedule(now_, Event{.kind = EventKind::DisplayFailed,
                             .format = format,
                             .adUnitId = adUnitId,
                             .placement = placement,
                             .error = AdError{AdErrorCode::DisplayFailed, "the ad could not be displayed (displayFails)"}});
        return;
    }

    const Nanos length =
        ToNanos(format == AdFormat::Rewarded ? def_.rewardedLength : def_.interstitialLength);
    const std::uint64_t id = nextShowId_++;
    showing_ = Showing{.id = id, .format = format, .adUnitId = adUnitId, .placement = placement, .endsAt = now_ + length};
    spdlog::debug("[ads] showing {} unit '{}' for {} s", AdFormatName(format), adUnitId,
                  static_cast<double>(length) / 1e9);

    Schedule(now_, Event{.kind = EventKind::Displayed, .format = format, .showId = id});
    if (format == AdFormat::Rewarded && def_.closeBeforeReward) {
        Schedule(now_ + length / 2, Event{.kind = EventKind::Closed, .format = format, .showId = id});
    } else {
        Schedule(now_ + length, Event{.kind = EventKind::PlayedOut, .format = format, .showId = id});
    }
}

void TestAdNetwork::Schedule(Nanos due, Event event) {
    assert(due >= now_);
    queue_.emplace(std::make_pair(due, nextSequence_++), std::move(event));
}

void TestAdNetwork::Deliver(const Event& event) {
    switch (event.kind) {
        case EventKind::Initialized: {
            initialized_ = true;
            spdlog::info("[ads] {} initialised (SDK key of {} characters)", kNetworkName, sdkKey_.size());
            if (initializedCallback_) {
                // A copy: the callback may replace itself.
                const std::function<void()> callback = initializedCallback_;
                callback();
            }
            return;
        }
        case EventKind::LoadFinished: DeliverLoadFinished(event); return;
        case EventKind::DisplayFailed: {
            const AdInfo info = InfoFor(event.format, event.adUnitId, event.placement);
            spdlog::debug("[ads] display of {} unit '{}' failed: {}", AdFormatName(event.format), event.adUnitId,
                          event.error->message);
            Notify(event.format, [&](auto& l) { l.OnAdDisplayFailed(event.adUnitId, *event.error, info); });
            return;
        }
        case EventKind::Displayed:
        case EventKind::Clicked:
        case EventKind::PlayedOut:
        case EventKind::Closed: DeliverShowEvent(event); return;
    }
}

void TestAdNetwork::DeliverLoadFinished(const Event& event) {
    auto& units = Units(event.format);
    if (event.error) {
        units.erase(event.adUnitId);
        spdlog::debug("[ads] load of {} unit '{}' failed: {} ({})", AdFormatName(event.format), event.adUnitId,
                      event.error->message, AdErrorCodeName(event.error->code));
        Notify(event.format, [&](auto& l) { l.OnAdLoadFailed(event.adUnitId, *event.error); });
        return;
    }
    units[event.adUnitId] = UnitPhase::Loaded;
    spdlog::debug("[ads] {} unit '{}' loaded", AdFormatName(event.format), event.adUnitId);
    const AdInfo info = InfoFor(event.format, event.adUnitId, std::string());
    Notify(event.format, [&](auto& l) { l.OnAdLoaded(event.adUnitId, info); });
}

void TestAdNetwork::DeliverShowEvent(const Event& event) {
    // Events of an ad that has left the screen (or of an ad closed before its end) are stale.
    if (!showing_ || showing_->id != event.showId) {
        return;
    }
    const std::string adUnitId = showing_->adUnitId;
    const AdInfo info = InfoFor(showing_->format, adUnitId, showing_->placement);
    switch (event.kind) {
        case EventKind::Displayed:
            Notify(event.format, [&](auto& l) { l.OnAdDisplayed(adUnitId, info); });
            return;
        case EventKind::Clicked:
            Notify(event.format, [&](auto& l) { l.OnAdClicked(adUnitId, info); });
            return;
        case EventKind::PlayedOut: {
            if (showing_->closing) {
                return;  // the player closed it first and gave up the reward
            }
            showing_->playedOut = true;
            if (event.format == AdFormat::Rewarded) {
                const AdReward reward = def_.reward;
                rewardedListeners_.Notify([&](RewardedAdListener& l) { l.OnAdReceivedReward(adUnitId, reward, info); });
            }
            if (def_.closeWhenDone) {
                FinishShow(event.showId);
            }
            return;
        }
        case EventKind::Closed: FinishShow(event.showId); return;
        default: return;
    }
}

void TestAdNetwork::FinishShow(std::uint64_t showId) {
    // A callback before this one may have closed the ad already.
    if (!showing_ || showing_->id != showId) {
        return;
    }
    showing_->closing = true;
    const AdFormat format = showing_->format;
    const std::string adUnitId = showing_->adUnitId;
    AdInfo info = InfoFor(format, adUnitId, showing_->placement);
    info.revenue = def_.revenuePerAd;
    Notify(format, [&](auto& l) { l.OnAdRevenuePaid(adUnitId, info); });
    // Cleared before OnAdHidden, so a controller may load and show its next ad from there.
    showing_.reset();
    info.revenue = 0.0;
    spdlog::debug("[ads] {} unit '{}' closed", AdFormatName(format), adUnitId);
    Notify(format, [&](auto& l) { l.OnAdHidden(adUnitId, info); });
}

void TestAdNetwork::FailDisplayNow(AdFormat format, const std::string& adUnitId, const std::string& placement,
                                   AdError error) {
    spdlog::debug("[ads] show of {} unit '{}' refused: {}", AdFormatName(format), adUnitId, error.message);
    const AdInfo info = InfoFor(format, adUnitId, placement);
    // A copy of the unit id: a listener may change the caller's string while we deliver.
    const std::string unit = adUnitId;
    Notify(format, [&](auto& l) { l.OnAdDisplayFailed(unit, error, info); });
}

AdInfo TestAdNetwork::InfoFor(AdFormat format, const std::string& adUnitId, const std::string& placement) const {
    return AdInfo{.adUnitId = adUnitId, .format = format, .placement = placement, .networkName = kNetworkName};
}

std::map<std::string, TestAdNetwork::UnitPhase>& TestAdNetwork::Units(AdFormat format) {
    return format == AdFormat::Rewarded ? rewardedUnits_ : interstitialUnits_;
}

const std::map<std::string, TestAdNetwork::UnitPhase>& TestAdNetwork::Units(AdFormat format) const {
    return format == AdFormat::Rewarded ? rewardedUnits_ : interstitialUnits_;
}

}  // namespace engine
