#pragma once
// The offline earnings: when the game starts more than a minute after it last saved ("time"), the
// player is offered the money the lasers would have earned meanwhile, in the "offline" popup:
// take it, or take twice as much after a rewarded ad ("offline_x2"). The time paid is capped at
// half an hour per "offline_time" level, and one fifth of the estimate is paid per
// "offline_productivity" level. One OfflineManager lives for the whole run
// (OfflineManager::instance); it checks once per run, one second after it starts, not when the
// app comes back from the background.
//
// It must be created after Global and BoostManager (it asks the latter whether an ad has loaded)
// and before the rewarded-ad controller, whose first loaded signal it listens for. The scene
// authors the popup's texts and button and the popup itself.

#include <cstdint>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class Popup;

class OfflineManager : public LongLived {
public:
    static OfflineManager* instance;
    static constexpr const char* kPopupName = "offline";
    static constexpr const char* kPlacement = "offline_x2";
    static constexpr int kMinOffline = 60;          // seconds away that are not paid at all
    static constexpr int kSecondsPerTimeLevel = 1800;

    // ---- authored, in declaration order ----
    engine::Ref<engine::Text> rewardText;         // the plain amount
    engine::Ref<engine::Text> rewardTextWithAds;  // the doubled amount
    engine::Ref<Popup> offlinePopup;              // the "offline" popup, closed after a take (may be empty)
    engine::Ref<engine::Button> offlineButton;    // the take-double button

    // Takes the instance and subscribes onLoadedAd (before the ad controller can load one).
    void OnCreate() override;
    // Makes offlineButton interactable only if an ad has loaded already; checks one second later.
    void OnStart() override;
    // Lets go of the instance.
    void OnDestroy() override;

    // Computes the offer from the saved "time" and opens the "offline" popup when more than
    // kMinOffline seconds have passed; does nothing on a first launch or an unreadable "time".
    void CheckOffline();
    // Take button: adds the plain amount to the money, then closes the popup.
    void freeReward();
    // Take-double button: asks for a rewarded ad ("offline_x2", core/rewarded_ad.h) answered by
    // onAdAnswered.
    void showAds();
    // The ad's answer: a paid ad adds twice the plain amount and closes the popup; after an ad
    // that did not pay the popup stays open with both choices.
    void onAdAnswered(bool rewarded);
    // Bus handler of onLoadedRewardedAd: makes offlineButton interactable.
    void onLoadedAd();

    // The plain amount of the current offer (0 before any offer); taking it does not clear it.
    [[nodiscard]] const BigInteger& Offer() const { return reciveMoney; }

    // Seconds paid for `away` seconds away at offline-time level `level`: at most level x 1800.
    static std::int64_t PaidSeconds(std::int64_t away, int level);
    // The offer for `secs` paid seconds: goldPrice x ((laserDmg x secs) / ballHp) x productivity
    // / 5, each division truncating; 0 when ballHp is not positive.
    static BigInteger Reward(const BigInteger& goldPrice, const BigInteger& laserDmg, const BigInteger& ballHp,
                             std::int64_t secs, int productivity);

private:
    void ClosePopup();

    BigInteger reciveMoney = 0;
};
