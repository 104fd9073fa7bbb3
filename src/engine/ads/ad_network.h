#pragma once
// The ad network as the game sees it: the surface of an ad-mediation SDK. The game initialises it
// with its SDK key, then, per format (rewarded video, interstitial) and by ad unit identifier,
// loads ads, asks whether one is ready and shows it; the outcome comes back through listeners.
//
// Timing: every callback is delivered on the caller's thread, from inside Tick, except the few
// answers an SDK gives at once (a show that cannot start: see ShowRewardedAd). Tick runs on real,
// unscaled frame time, so an ad keeps playing while the game's time scale is 0.
//
// Ownership: the network does not own its listeners. A listener is registered when its
// controller is created and must be removed before it is destroyed. Removing a listener while
// callbacks are being delivered is safe, also from inside its own callback: a removed listener
// is never called again, not even later in the same delivery. A listener added during a delivery
// first hears the next one.
//
// One ad is on screen at a time; a drawing layer asks GetShownAd for it (to draw a full-screen
// card with a countdown and a close button) and forwards the player's close and tap.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AdFormat { Rewarded, Interstitial };

// "rewarded" or "interstitial".
std::string_view AdFormatName(AdFormat format);

enum class AdErrorCode : int {
    NotInitialized = 1,  // a load or show before the SDK finished initialising
    InvalidAdUnit = 2,   // an empty ad unit identifier
    NoFill = 3,          // the network had no ad for this request
    NetworkError = 4,    // the request failed on the way
    NotReady = 5,        // show of a unit that holds no loaded ad
    AlreadyShowing = 6,  // show while another ad is on screen
    DisplayFailed = 7,   // the loaded ad could not be displayed
};

// A stable lower-case name of the code, e.g. "no_fill", for logs and recordings.
std::string_view AdErrorCodeName(AdErrorCode code);

struct AdError {
    AdErrorCode code = AdErrorCode::NetworkError;
    std::string message;  // for the log, in English; never shown to the player
};

// What the network tells about one ad (loaded, shown, paid).
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Rewarded;
    std::string placement;    // the placement given to ShowRewardedAd; empty otherwise
    std::string networkName;  // the network that served the ad
    double revenue = 0.0;     // what the impression earned, in US dollars (set on revenue paid)
};

// The reward a rewarded ad grants; the game decides what it is really worth.
struct AdReward {
    std::string label = "reward";
    int amount = 1;
};

// Callbacks of rewarded ads, for every ad unit; each default does nothing.
class RewardedAdListener {
public:
    virtual ~RewardedAdListener() = default;
    // A load finished: the unit now holds an ad and IsRewardedAdReady is true.
    virtual void OnAdLoaded(const std::string& adUnitId, const AdInfo& info);
    // A load finished without an ad; the unit may be loaded again.
    virtual void OnAdLoadFailed(const std::string& adUnitId, const AdError& error);
    // The ad went on screen.
    virtual void OnAdDisplayed(const std::string& adUnitId, const AdInfo& info);
    // A show did not put the ad on screen.
    virtual void OnAdDisplayFailed(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    // The player tapped the ad.
    virtual void OnAdClicked(const std::string& adUnitId, const AdInfo& info);
    // The ad left the screen (closed); always the last callback of a displayed ad.
    virtual void OnAdHidden(const std::string& adUnitId, const AdInfo& info);
    // The player watched the ad to its end; always comes before OnAdHidden of the same ad.
    virtual void OnAdReceivedReward(const std::string& adUnitId, const AdReward& reward, const AdInfo& info);
    // The impression earned `info.revenue`; comes just before OnAdHidden.
    virtual void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info);
};

// Callbacks of interstitial ads, for every ad unit; each default does nothing.
class InterstitialAdListener {
public:
    virtual ~InterstitialAdListener() = default;
    // A load finished: the unit now holds an ad and IsInterstitialAdReady is true.
    virtual void OnAdLoaded(const std::string& adUnitId, const AdInfo& info);
    // A load finished without an ad; the unit may be loaded again.
    virtual void OnAdLoadFailed(const std::string& adUnitId, const AdError& error);
    // The ad went on screen.
    virtual void OnAdDisplayed(const std::string& adUnitId, const AdInfo& info);
    // A show did not put the ad on screen.
    virtual void OnAdDisplayFailed(const std::string& adUnitId, const AdError& error, const AdInfo& info);
    // The player tapped the ad.
    virtual void OnAdClicked(const std::string& adUnitId, const AdInfo& info);
    // The ad left the screen (closed); always the last callback of a displayed ad.
    virtual void OnAdHidden(const std::string& adUnitId, const AdInfo& info);
    // The impression earned `info.revenue`; comes just before OnAdHidden.
    virtual void OnAdRevenuePaid(const std::string& adUnitId, const AdInfo& info);
};

// The ad on screen, as a drawing layer needs it.
struct ShownAd {
    AdFormat format = AdFormat::Rewarded;
    std::string adUnitId;
    std::string placement;
    double secondsLeft = 0.0;  // countdown to the end of the ad; 0 once it has played out
    bool playedOut = false;    // the ad ran its full length (a rewarded ad has granted its reward)
    bool canClose = false;     // CloseShownAd would close it now
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Sets the key that identifies the game to the network; call before Initialize.
    virtual void SetSdkKey(std::string sdkKey) = 0;
    // Sets the callback run once, from a later Tick, when initialisation completes.
    virtual void SetInitializedCallback(std::function<void()> callback) = 0;
    // Starts initialisation (no ad unit list is needed); never calls back from inside. Needs a key.
    virtual void Initialize() = 0;
    // True once initialisation has completed (when the initialised callback has run).
    [[nodiscard]] virtual bool IsInitialized() const = 0;

    // Registers `listener` for the callbacks of every rewarded unit; it must not be registered yet.
    virtual void AddRewardedAdListener(RewardedAdListener& listener) = 0;
    // Unregisters `listener`; safe during a delivery and for a listener that is not registered.
    virtual void RemoveRewardedAdListener(RewardedAdListener& listener) = 0;
    // Starts loading an ad into the unit; does nothing while the unit is loading or holds an ad.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    // True while the unit holds a loaded ad that has not been shown.
    [[nodiscard]] virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // Shows the unit's ad, using it up. A show that cannot start (not ready, not initialised,
    // another ad on screen) calls OnAdDisplayFailed at once, inside this call.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) = 0;
    // Shows the unit's ad without a placement.
    void ShowRewardedAd(const std::string& adUnitId) { ShowRewardedAd(adUnitId, std::string()); }

    // Registers `listener` for the callbacks of every interstitial unit; not registered yet.
    virtual void AddInterstitialAdListener(InterstitialAdListener& listener) = 0;
    // Unregisters `listener`; safe during a delivery and for a listener that is not registered.
    virtual void RemoveInterstitialAdListener(InterstitialAdListener& listener) = 0;
    // Starts loading an ad into the unit; does nothing while the unit is loading or holds an ad.
    virtual void LoadInterstitialAd(const std::string& adUnitId) = 0;
    // True while the unit holds a loaded ad that has not been shown.
    [[nodiscard]] virtual bool IsInterstitialAdReady(const std::string& adUnitId) const = 0;
    // Shows the unit's ad, using it up; a show that cannot start fails at once, as above.
    virtual void ShowInterstitialAd(const std::string& adUnitId) = 0;

    // Advances the network by `seconds` of real frame time (>= 0) and delivers what is due.
    virtual void Tick(double seconds) = 0;

    // The ad on screen, or nothing (also nothing once its close has been asked for).
    [[nodiscard]] virtual std::optional<ShownAd> GetShownAd() const = 0;
    // The player pressed close: returns false when no ad is on screen or it cannot close yet.
    // The ad leaves the screen at once; its callbacks follow on the next Tick.
    virtual bool CloseShownAd() = 0;
    // The player tapped the ad on screen: returns false when there is none. OnAdClicked follows
    // on the next Tick.
    virtual bool ClickShownAd() = 0;
};

}  // namespace engine
