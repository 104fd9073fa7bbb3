#pragma once
// The offline earnings: when the game starts more than a minute after it last saved ("time"), the
// player is offered the money the lasers would have earned meanwhile, in the "offline" popup:
// take it, or take twice as much after a rewarded ad ("offline_x2"). The time paid is capped at
// half an hour per "offline_time" level, and one fifth of the estimate is paid per
// "offline_productivity" level. One OfflineManager lives for the whole run
// (OfflineManager::instance); it checks once per run, one second after it starts, not when the
// app comes back from the background.
//
// An offer shown and not yet answered is the player's: it is kept in the save ("offline_offer",
// written by every save step from the one that follows its showing) and offered again at the
// next start, added to what that start's own time away earns (each stretch of time away is paid
// once, and both are the player's), with the seconds away and paid for ("offline_offer_away",
// "offline_offer_paid"), so the popup shown again still tells the times it pays for. Every way
// out pays exactly once: the take button and the
// close control the plain amount, a paid ad twice it; the popup closed in any other way (a scene
// load) counts as the close control. Paying drops the kept offer in the same step, so the save
// that writes the new money is the one that forgets the offer.
//
// The popup tells the time away and the time paid for, and, when the cap cut the time paid,
// that the offline-time upgrade pays for longer (TimesText). The take-double button needs a
// rewarded ad: its gate (ads/ad_button_gate.h) greys it and says so while none is ready.
//
// It must be created after Global. The scene authors the popup's texts and button and the popup
// itself.

#include <cstdint>
#include <string>

#include "base/big_integer.h"
#include "base/long_lived.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class KeyValueStore;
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
    static constexpr const char* kOfferKey = "offline_offer";  // the plain amount shown and not yet answered
    static constexpr const char* kOfferAwayKey = "offline_offer_away";  // seconds away the kept offer pays for
    static constexpr const char* kOfferPaidKey = "offline_offer_paid";  // of which paid (the cap cut the rest)

    // ---- authored, in declaration order ----
    engine::Ref<engine::Text> rewardText;         // the plain amount
    engine::Ref<engine::Text> rewardTextWithAds;  // the doubled amount
    engine::Ref<Popup> offlinePopup;              // the "offline" popup, closed after a take (may be empty)
    engine::Ref<engine::Button> offlineButton;    // the take-double button
    engine::Ref<engine::Text> timeText;           // the time away and paid (may be empty)

    // Takes the instance and reads the saved "time" and a kept offer before any save of this run
    // can write over them.
    void OnCreate() override;
    // Checks one second later.
    void OnStart() override;
    // Notices the popup closed with the offer still up (a scene load): pays it as the close
    // control does.
    void OnUpdate() override;
    // The save step: counts this start's time away into the offer if the check has not run yet
    // (a quit within the first second), then keeps the offer not yet answered, or drops the key.
    void OnSave() override;
    // Lets go of the instance.
    void OnDestroy() override;

    // Adds what the time away since the saved "time" earns to the offer (once per run: more than
    // kMinOffline seconds away, nothing on a first launch or an unreadable "time"), then opens the
    // "offline" popup when anything is on offer, a kept offer included.
    void CheckOffline();
    // Take button and close control: adds the plain amount to the money (once), drops the offer
    // and a pending ad, then closes the popup.
    void freeReward();
    // Take-double button: with an offer up, asks for a rewarded ad ("offline_x2",
    // core/rewarded_ad.h) answered by onAdAnswered, one at a time.
    void showAds();
    // The ad's answer: a paid ad adds twice the plain amount still on offer, drops it and closes
    // the popup; after an ad that did not pay the popup stays open with both choices.
    void onAdAnswered(bool rewarded);

    // The plain amount on offer and not yet answered (0 when none).
    [[nodiscard]] const BigInteger& Offer() const { return reciveMoney; }
    // The seconds away and paid for that the offer stands for (0 and 0 when none, or a kept offer
    // saved without them).
    [[nodiscard]] std::int64_t OfferAwaySeconds() const { return awaySeconds_; }
    [[nodiscard]] std::int64_t OfferPaidSeconds() const { return paidSeconds_; }

    // What the popup says of the times: "Away 8h 0m, paid for 0h 30m (the most).\nUpgrade
    // Offline time to be paid longer." when the cap cut the time paid, "Away 0h 5m, all of it
    // paid." when it did not, and "Earned while you were away." when the times are not known.
    static std::string TimesText(std::int64_t away, std::int64_t paid, bool known);
    // "8h 0m": whole hours and the minutes left over, seconds dropped.
    static std::string HoursAndMinutes(std::int64_t seconds);

    // Seconds paid for `away` seconds away at offline-time level `level`: at most level x 1800.
    static std::int64_t PaidSeconds(std::int64_t away, int level);
    // The offer for `secs` paid seconds: goldPrice x ((laserDmg x secs) / ballHp) x productivity
    // / 5, each division truncating; 0 when ballHp is not positive.
    static BigInteger Reward(const BigInteger& goldPrice, const BigInteger& laserDmg, const BigInteger& ballHp,
                             std::int64_t secs, int productivity);

private:
    // Adds the time away since savedAt_ to the offer, the first time only.
    void TakeTimeAway();
    // Reads a kept offer from the save; a value that is not a whole number is refused. Its times
    // are taken when both are there and make sense, else they are not known.
    void LoadKeptOffer(engine::KeyValueStore& store);
    // Writes the kept offer and its times, or drops the keys when nothing is on offer.
    void KeepOffer(engine::KeyValueStore& store) const;
    // Adds `times` x the offer to the money and drops the offer, then closes the popup.
    void Pay(int times);
    void ClosePopup();

    BigInteger reciveMoney = 0;
    std::int64_t awaySeconds_ = 0;  // the time away the offer pays for, kept offer included
    std::int64_t paidSeconds_ = 0;  // of which paid for
    bool timesKnown_ = true;        // false: a kept offer came without its times
    std::string savedAt_;        // the saved "time" as this run found it
    bool started_ = false;       // the start step has run: the game state can price the time away
    bool awayTaken_ = false;     // this run's time away is in the offer (or was worth nothing)
    bool shown_ = false;         // the popup shows the offer, not yet answered
};
