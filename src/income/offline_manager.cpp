#include "income/offline_manager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <fmt/format.h>

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/rewarded_ad.h"
#include "core/global.h"
#include "engine/services/clock.h"
#include "engine/services/datetime.h"
#include "engine/core/engine.h"
#include "engine/store/key_value_store.h"
#include "engine/store/save_request.h"
#include "engine/ui/text.h"
#include "popups/popup.h"

OfflineManager* OfflineManager::instance = nullptr;

namespace {
// Falls back to the system clock when the services carry none, so the check still has a current
// time.
engine::DateTime NowOf(const engine::Services& services) {
    return services.clock ? services.clock->Now() : engine::SystemClock().Now();
}

// As long as the longest money text the game reads back.
constexpr std::size_t kMaxOfferDigits = 1'000'000;
}  // namespace

void OfflineManager::OnCreate() {
    if (!ClaimInstance(instance)) return;
    // Read now: any save of this run writes a new "time", and the first may come before the check
    // (a quit within the first second, a new highest stage).
    if (engine::KeyValueStore* store = GetServices().store) {
        savedAt_ = store->GetString("time", "");
        LoadKeptOffer(*store);
    }
}

void OfflineManager::OnStart() {
    if (instance != this) return;
    started_ = true;
    Invoke(&OfflineManager::CheckOffline, 1.0f);
}

void OfflineManager::OnUpdate() {
    if (!shown_) return;
    const Popup* popup = offlinePopup.Get();
    if (popup == nullptr || popup->IsOpen() || popup->IsOpening()) return;
    // Closed without a choice: the money is the player's, so it goes as the close control gives it.
    freeReward();
}

void OfflineManager::OnSave() {
    if (instance != this) return;
    engine::KeyValueStore* store = GetServices().store;
    if (store == nullptr) return;
    // A quit before the check: the time away is priced now, or this save's new "time" would lose it.
    if (started_) TakeTimeAway();
    KeepOffer(*store);
}

void OfflineManager::KeepOffer(engine::KeyValueStore& store) const {
    if (reciveMoney > 0) {
        store.SetString(kOfferKey, ToDecimal(reciveMoney));
        if (timesKnown_) {
            // A whole lifetime away fits an int many times over; a clock gone mad is cut there.
            constexpr std::int64_t kMost = std::numeric_limits<int>::max();
            store.SetInt(kOfferAwayKey, static_cast<int>(std::min(awaySeconds_, kMost)));
            store.SetInt(kOfferPaidKey, static_cast<int>(std::min(paidSeconds_, kMost)));
            return;
        }
    } else if (store.HasKey(kOfferKey)) {
        store.DeleteKey(kOfferKey);
    }
    for (const char* key : {kOfferAwayKey, kOfferPaidKey})
        if (store.HasKey(key)) store.DeleteKey(key);
}

void OfflineManager::OnDestroy() { ReleaseInstance(instance); }

// The level is floored at 0 so the upper bound cannot fall below the lower one, which std::clamp
// requires. A clock set back gives a negative away and pays 0. Level 3 with 10000 seconds away
// pays 3 x 1800 = 5400.
std::int64_t OfflineManager::PaidSeconds(std::int64_t away, int level) {
    return std::clamp<std::int64_t>(away, 0, static_cast<std::int64_t>(std::max(level, 0)) * kSecondsPerTimeLevel);
}

BigInteger OfflineManager::Reward(const BigInteger& goldPrice, const BigInteger& laserDmg, const BigInteger& ballHp,
                                  std::int64_t secs, int productivity) {
    if (ballHp <= 0) return 0;  // no ball to destroy, nothing earned (and no division by zero)
    // Multiplying by the seconds before dividing keeps damage smaller than a ball's hit points: 7
    // damage against 20 over 100 seconds gives 700 / 20 = 35 balls, where 7 / 20 first would give
    // 0.
    BigInteger balls = laserDmg * BigInteger(static_cast<long>(secs));
    balls /= ballHp;
    BigInteger money = goldPrice * balls;
    // Productivity is multiplied in before the division by 5, as levels 1 to 4 would otherwise
    // truncate to 0: 350 at level 2 becomes 700, then 140.
    money *= productivity;
    money /= 5;
    return money;
}

void OfflineManager::LoadKeptOffer(engine::KeyValueStore& store) {
    if (!store.HasKey(kOfferKey)) return;
    const std::string text = store.GetString(kOfferKey, "");
    const auto parsed = text.size() <= kMaxOfferDigits && !text.starts_with('-') ? ParseDecimal(text) : std::nullopt;
    if (!parsed) {
        spdlog::warn("[save] key '{}' does not hold a whole number of 0 or more ({} characters); no kept offer",
                     kOfferKey, text.size());
        store.Refuse(kOfferKey, "not a whole number of 0 or more");
        return;
    }
    reciveMoney = *parsed;
    const int away = store.HasKey(kOfferAwayKey) ? store.GetInt(kOfferAwayKey, -1) : -1;
    const int paid = store.HasKey(kOfferPaidKey) ? store.GetInt(kOfferPaidKey, -1) : -1;
    timesKnown_ = reciveMoney > 0 && paid >= 0 && away >= paid;
    if (reciveMoney > 0 && !timesKnown_)
        spdlog::info("[save] the kept offline offer has no sensible times ('{}' {}, '{}' {}); the popup shows the amount only",
                     kOfferAwayKey, away, kOfferPaidKey, paid);
    if (timesKnown_) {
        awaySeconds_ = away;
        paidSeconds_ = paid;
    }
}

std::string OfflineManager::HoursAndMinutes(std::int64_t seconds) {
    const std::int64_t minutes = std::max<std::int64_t>(seconds, 0) / 60;
    return fmt::format("{}h {}m", minutes / 60, minutes % 60);
}

std::string OfflineManager::TimesText(std::int64_t away, std::int64_t paid, bool known) {
    if (!known) return "Earned while you were away.";
    if (paid >= away) return "Away " + HoursAndMinutes(away) + ", all of it paid.";
    return "Away " + HoursAndMinutes(away) + ", paid for " + HoursAndMinutes(paid) +
           " (the most).\nUpgrade Offline time to be paid longer.";
}

void OfflineManager::TakeTimeAway() {
    if (awayTaken_) return;
    Global* global = Global::instance;
    engine::KeyValueStore* store = GetServices().store;
    if (global == nullptr || store == nullptr) return;
    awayTaken_ = true;
    if (savedAt_.empty()) return;  // a first launch: nothing to pay for
    const auto lastSave = engine::ParseDateTime(savedAt_);
    if (!lastSave) {
        spdlog::warn("[save] key 'time' does not hold a date-time; no offline earnings this time");
        store->Refuse("time", "not a date-time");
        return;
    }
    const std::int64_t away = NowOf(GetServices()).SecondsSince(*lastSave);
    if (away <= kMinOffline) return;
    const std::int64_t paid = PaidSeconds(away, global->GetOfflineTime());
    const BigInteger earned =
        Reward(global->GetGoldPrice(), global->GetLaserDmg(), global->GetBallHp(), paid, global->GetOfflineProductivity());
    if (earned <= 0) return;
    // Added to a kept offer: that one paid an earlier stretch away, this one the time since.
    reciveMoney += earned;
    awaySeconds_ += away;
    paidSeconds_ += paid;
    // Kept at once: the save that follows this frame holds the offer with its new "time".
    GetEngine().Extension<engine::SaveRequest>().Ask("an offline offer");
}

void OfflineManager::CheckOffline() {
    TakeTimeAway();
    if (reciveMoney <= 0) return;
    // The texts are filled before the popup opens, so it never shows an older offer.
    if (engine::Text* text = rewardText.Get()) text->text = "$" + BigIntegerFormatter::FormatWithSuffix(reciveMoney, false);
    if (engine::Text* text = rewardTextWithAds.Get())
        text->text = "$" + BigIntegerFormatter::FormatWithSuffix(reciveMoney * 2, false);
    if (engine::Text* text = timeText.Get()) text->text = TimesText(awaySeconds_, paidSeconds_, timesKnown_);
    shown_ = true;
    if (GameEvent* bus = GameEvent::current) bus->showPopup(kPopupName);
}

void OfflineManager::freeReward() {
    // An ad still playing for the doubled amount pays nothing once the plain one is taken.
    WithdrawRewardedAd(*this, &OfflineManager::onAdAnswered);
    Pay(1);
}

void OfflineManager::showAds() {
    if (GameEvent::current == nullptr || reciveMoney <= 0) return;
    // One ad at a time: two waiting would both pay on one reward.
    WithdrawRewardedAd(*this, &OfflineManager::onAdAnswered);
    // The request takes the loaded ad: the button's gate holds presses back until the next loads.
    OfferRewardedAd(*this, kPlacement, &OfflineManager::onAdAnswered);
}

void OfflineManager::onAdAnswered(bool rewarded) {
    // The handshake is over before this runs, so a late close of the same ad cannot pay or close
    // anything twice; an offer taken plain meanwhile is gone and pays nothing more.
    if (!rewarded || reciveMoney <= 0) return;
    Pay(2);
}

void OfflineManager::Pay(int times) {
    const BigInteger amount = reciveMoney * times;
    // Dropped with the payment: the next save writes the money and forgets the offer together.
    reciveMoney = 0;
    awaySeconds_ = 0;
    paidSeconds_ = 0;
    timesKnown_ = true;
    shown_ = false;
    if (amount > 0)
        if (Global* global = Global::instance) global->AddMoney(amount);
    ClosePopup();
}

void OfflineManager::ClosePopup() {
    if (Popup* popup = offlinePopup.Get()) popup->Close();
}
