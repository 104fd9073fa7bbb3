#include "income/offline_manager.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/rewarded_ad.h"
#include "core/global.h"
#include "engine/services/clock.h"
#include "engine/services/datetime.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "income/boost_manager.h"
#include "popups/popup.h"

OfflineManager* OfflineManager::instance = nullptr;

namespace {
engine::DateTime NowOf(const engine::Services& services) {
    return services.clock ? services.clock->Now() : engine::SystemClock().Now();
}

bool AdLoaded() { return BoostManager::instance != nullptr && BoostManager::instance->IsRewardedAdLoaded(); }
}  // namespace

void OfflineManager::OnCreate() {
    if (!ClaimInstance(instance)) return;
    if (GameEvent* bus = GameEvent::current) bus->onLoadedRewardedAd.Subscribe(this, &OfflineManager::onLoadedAd);
}

void OfflineManager::OnStart() {
    if (instance != this) return;
    // An ad may have loaded before the scene handed over the button; BoostManager heard it.
    if (engine::Button* button = offlineButton.Get()) button->SetInteractable(AdLoaded());
    Invoke(&OfflineManager::CheckOffline, 1.0f);
}

void OfflineManager::OnDestroy() { ReleaseInstance(instance); }

std::int64_t OfflineManager::PaidSeconds(std::int64_t away, int level) {
    return std::clamp<std::int64_t>(away, 0, static_cast<std::int64_t>(std::max(level, 0)) * kSecondsPerTimeLevel);
}

BigInteger OfflineManager::Reward(const BigInteger& goldPrice, const BigInteger& laserDmg, const BigInteger& ballHp,
                                  std::int64_t secs, int productivity) {
    if (ballHp <= 0) return 0;  // no ball to destroy, nothing earned (and no division by zero)
    BigInteger balls = laserDmg * BigInteger(static_cast<long>(secs));
    balls /= ballHp;
    BigInteger money = goldPrice * balls;
    money *= productivity;
    money /= 5;
    return money;
}

void OfflineManager::CheckOffline() {
    Global* global = Global::instance;
    engine::KeyValueStore* store = GetServices().store;
    if (global == nullptr || store == nullptr) return;
    const int level = global->GetOfflineTime();
    const std::string savedAt = store->GetString("time", "");
    if (savedAt.empty()) return;  // a first launch: nothing to pay for
    const auto lastSave = engine::ParseDateTime(savedAt);
    if (!lastSave) {
        spdlog::warn("[save] key 'time' does not hold a date-time; no offline earnings this time");
        store->Refuse("time", "not a date-time");
        return;
    }
    const std::int64_t away = NowOf(GetServices()).SecondsSince(*lastSave);
    if (away <= kMinOffline) return;

    // The texts are filled before the popup opens, so it never shows an older offer.
    reciveMoney = Reward(global->GetGoldPrice(), global->GetLaserDmg(), global->GetBallHp(), PaidSeconds(away, level),
                         global->GetOfflineProductivity());
    if (engine::Text* text = rewardText.Get()) text->text = "$" + BigIntegerFormatter::FormatWithSuffix(reciveMoney, false);
    if (engine::Text* text = rewardTextWithAds.Get())
        text->text = "$" + BigIntegerFormatter::FormatWithSuffix(reciveMoney * 2, false);
    if (GameEvent* bus = GameEvent::current) bus->showPopup(kPopupName);
}

void OfflineManager::freeReward() {
    if (Global* global = Global::instance) global->AddMoney(reciveMoney);
    ClosePopup();
}

void OfflineManager::showAds() {
    if (GameEvent::current == nullptr) return;
    OfferRewardedAd(*this, kPlacement, &OfflineManager::onAdAnswered);
    // The request took the loaded ad: no second request until the next one has loaded.
    if (engine::Button* button = offlineButton.Get()) button->SetInteractable(AdLoaded());
}

void OfflineManager::onAdAnswered(bool rewarded) {
    // The offer is dropped before this runs, so a late close of the same ad cannot pay or close
    // anything twice.
    if (!rewarded) return;
    if (Global* global = Global::instance) global->AddMoney(reciveMoney * 2);
    ClosePopup();
}

void OfflineManager::onLoadedAd() {
    if (engine::Button* button = offlineButton.Get()) button->SetInteractable(true);
}

void OfflineManager::ClosePopup() {
    if (Popup* popup = offlinePopup.Get()) popup->Close();
}
