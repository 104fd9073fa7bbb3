#pragma once
// The local test ad network: the one AdNetwork we ship, since no real network is reachable. It
// fills loads with a seeded probability after a latency, plays a shown ad for its length, and can
// be told to fail in the ways a real network does, so every path of the game's ad controllers
// can be played and tested.
//
// Life of a load: Load -> after `loadLatency` seconds (counted from the end of initialisation
// when that is still under way) OnAdLoaded, or OnAdLoadFailed (no fill, a forced failure, a load
// before Initialize). The outcome is decided when the load starts.
//
// Life of a show: Show of a ready ad puts it on screen at once and uses it up; OnAdDisplayed
// follows on the next Tick (never inside Show). The ad plays `rewardedLength` or
// `interstitialLength` seconds; then a rewarded ad calls OnAdReceivedReward. With `closeWhenDone`
// (headless) the ad then closes by itself: OnAdRevenuePaid, OnAdHidden. Without it (a windowed
// card) it stays until the player presses close. Closing a rewarded ad before its end pays no
// reward; an interstitial can be closed only once it has played out.
//
// Time is kept as integer nanoseconds (with a microsecond of slack for frame times that do not
// land on whole nanoseconds), so a latency counted in frames ends on the exact frame. A Tick
// delivers, in time order, what is due once it has advanced the clock; what a callback starts
// inside a Tick is delivered on a later Tick at the earliest, so a zero latency cannot loop
// within one frame.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/ad_network.h"
#include "engine/ads/listener_list.h"
#include "engine/services/random.h"

namespace engine {

struct TestAdNetworkDef {
    double initDelay = 0.5;           // seconds from Initialize to the initialised callback
    double fillRate = 1.0;            // probability in [0, 1] that a load gets an ad
    double loadLatency = 1.0;         // seconds from a load to its loaded or load-failed callback
    double rewardedLength = 5.0;      // seconds a rewarded ad plays
    double interstitialLength = 3.0;  // seconds an interstitial ad plays
    int failNextLoads = 0;            // this many of the next loads fail with a network error
    bool displayFails = false;        // every show of a ready ad fails to display (the ad is used up)
    bool closeBeforeReward = false;   // the player closes every rewarded ad halfway through
    bool closeWhenDone = true;        // an ad closes by itself once played out (headless)
    double revenuePerAd = 0.01;       // US dollars each displayed ad earns
    AdReward reward;                  // what every rewarded ad grants
};

class TestAdNetwork final : public AdNetwork {
public:
    // Builds the network; `random` decides fills and must outlive it. The values of `def` must
    // be valid (fill rate in [0, 1], seconds and counts not negative).
    TestAdNetwork(const TestAdNetworkDef& def, Random& random);

    // The AdNetwork contract (see ad_network.h), with the timing described above.
    void SetSdkKey(std::string sdkKey) override;
    void SetInitializedCallback(std::function<void()> callback) override;
    void Initialize() override;
    [[nodiscard]] bool IsInitialized() const override;

    void AddRewardedAdListener(RewardedAdListener& listener) override;
    void RemoveRewardedAdListener(RewardedAdListener& listener) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const override;
    using AdNetwork::ShowRewardedAd;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    void AddInterstitialAdListener(InterstitialAdListener& listener) override;
    void RemoveInterstitialAdListener(InterstitialAdListener& listener) override;
    void LoadInterstitialAd(const std::string& adUnitId) override;
    [[nodiscard]] bool IsInterstitialAdReady(const std::string& adUnitId) const override;
    void ShowInterstitialAd(const std::string& adUnitId) override;

    void Tick(double seconds) override;

    [[nodiscard]] std::optional<ShownAd> GetShownAd() const override;
    bool CloseShownAd() override;
    bool ClickShownAd() override;

    // The live behaviour, changeable at any time; a change applies to loads and shows that start
    // afterwards. The same validity rules as for the constructor hold.
    TestAdNetworkDef& Behaviour() { return def_; }

    static constexpr const char* kNetworkName = "Beamfall Test Network";

private:
    using Nanos = std::int64_t;

    enum class UnitPhase { Loading, Loaded };

    enum class EventKind {
        Initialized,   // initialisation completes
        LoadFinished,  // a load ends: `error` empty means filled
        Displayed,     // the shown ad went on screen
        DisplayFailed, // a show was accepted but the ad did not display
        Clicked,       // the player tapped the shown ad
        PlayedOut,     // the shown ad reached its end
        Closed,        // the shown ad leaves the screen
    };

    struct Event {
        EventKind kind = EventKind::Initialized;
        AdFormat format = AdFormat::Rewarded;
        std::string adUnitId{};   // load and display-failed events; shown-ad events use the Showing
        std::string placement{};  // display-failed events
        std::uint64_t showId = 0;
        std::optional<AdError> error{};
    };

    struct Showing {
        std::uint64_t id = 0;
        AdFormat format = AdFormat::Rewarded;
        std::string adUnitId;
        std::string placement;
        Nanos endsAt = 0;
        bool playedOut = false;
        bool closing = false;  // the close is on its way; the ad is off screen already
    };

    void Load(AdFormat format, const std::string& adUnitId);
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    void Schedule(Nanos due, Event event);
    void Deliver(const Event& event);
    void DeliverLoadFinished(const Event& event);
    void DeliverShowEvent(const Event& event);
    void FailDisplayNow(AdFormat format, const std::string& adUnitId, const std::string& placement,
                        AdError error);
    [[nodiscard]] AdInfo InfoFor(AdFormat format, const std::string& adUnitId,
                                 const std::string& placement) const;
    [[nodiscard]] std::map<std::string, UnitPhase>& Units(AdFormat format);
    [[nodiscard]] const std::map<std::string, UnitPhase>& Units(AdFormat format) const;
    [[nodiscard]] bool IsLoaded(AdFormat format, const std::string& adUnitId) const;

    void FinishShow(std::uint64_t showId);
    // Calls `call` (generic over both listener interfaces) on every listener of `format`.
    template <class Call>
    void Notify(AdFormat format, Call&& call);

    TestAdNetworkDef def_;
    Random& random_;
    std::string sdkKey_;
    std::function<void()> initializedCallback_;
    bool initializeCalled_ = false;
    bool initialized_ = false;
    Nanos initializedAt_ = 0;  // when initialisation completes (valid once Initialize was called)
    Nanos now_ = 0;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t nextShowId_ = 1;
    std::map<std::pair<Nanos, std::uint64_t>, Event> queue_;  // by due time, then order scheduled
    std::map<std::string, UnitPhase> rewardedUnits_;
    std::map<std::string, UnitPhase> interstitialUnits_;
    std::optional<Showing> showing_;
    ListenerList<RewardedAdListener> rewardedListeners_;
    ListenerList<InterstitialAdListener> interstitialListeners_;
};

}  // namespace engine
