#include "stages/win_popup.h"

#include <optional>

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "boss/global_boss_manager.h"
#include "core/game_event.h"
#include "core/global.h"
#include "core/rewarded_ad.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/text.h"

namespace {

// As the game state reads its money back.
constexpr std::size_t kMaxRewardDigits = 1'000'000;

void Write(const engine::Ref<engine::Text>& text, const BigInteger& amount) {
    if (engine::Text* label = text.Get()) label->text = "$" + BigIntegerFormatter::FormatWithSuffix(amount, false);
}

}  // namespace

void WinPopup::OnStart() {
    if (GameEvent* bus = GameEvent::current) bus->onShowPopup.Subscribe(this, &WinPopup::onShowPopup);
    engine::KeyValueStore* store = GetServices().store;
    Global* global = Global::instance;
    if (store == nullptr || global == nullptr || !store->HasKey(kRewardKey)) return;
    const std::string text = store->GetString(kRewardKey, "");
    const auto kept = text.size() <= kMaxRewardDigits && !text.starts_with('-') ? ParseDecimal(text) : std::nullopt;
    if (!kept) {
        spdlog::warn("[save] key '{}' does not hold a whole number of 0 or more ({} characters); nothing paid",
                     kRewardKey, text.size());
        store->Refuse(kRewardKey, "not a whole number of 0 or more");
        return;
    }
    // The fight it came from is over: the plain amount, as the window's close control gives it.
    // Nothing is owed afterwards, so the save that writes the money drops the key.
    spdlog::info("[stages] the boss's gold left on screen when the game last stopped is paid: {}", ToDecimal(*kept));
    global->AddMoney(*kept);
}

void WinPopup::OnSave() {
    engine::KeyValueStore* store = GetServices().store;
    // A later load's copy of the popups, on its way out, must not write over the surviving one's keys.
    if (store == nullptr || Object().IsDestroying()) return;
    if (awaitsChoice_ || adPrize_ > 0) {
        store->SetString(kRewardKey, ToDecimal(getPrizeMoney(false)));
    } else if (store->HasKey(kRewardKey)) {
        store->DeleteKey(kRewardKey);
    }
}

void WinPopup::onShowPopup(const std::string& name) {
    if (name != kPopupName) return;
    // The boss asks for the popup before its level rises, so this is a tenth of the full hit
    // points of the boss just beaten.
    if (GlobalBossManager* roster = GlobalBossManager::instance) {
        money = roster->GetBossHp(Global::instance->activeBoss) / kHpShare;
    } else {
        spdlog::warn("[stages] WinPopup: no boss roster to price the win of \"{}\"; the popup pays nothing",
                     Global::instance->activeBoss);
        money = 0;
    }
    Write(reward, getPrizeMoney(false));
    Write(rewardX2, getPrizeMoney(true));
    awaitsChoice_ = true;
}

BigInteger WinPopup::getPrizeMoney(bool isX2) const { return isX2 ? money * 2 : money; }

void WinPopup::onWinClose() {
    // One choice per showing: a second press (or the close control after a button) must neither
    // pay again nor leave the fight twice.
    if (!awaitsChoice_) return;
    awaitsChoice_ = false;
    Global::instance->AddMoney(getPrizeMoney(false));
    GameEvent::current->returnToIdle();
}

void WinPopup::onWinX2Close() {
    if (!awaitsChoice_) return;
    awaitsChoice_ = false;
    adPrize_ = getPrizeMoney(true);
    // One offer at a time: an offer made twice would pay the doubled amount twice.
    WithdrawRewardedAd(*this, &WinPopup::onAdAnswered);
    OfferRewardedAd(*this, kPlacement, &WinPopup::onAdAnswered);
}

void WinPopup::onAdAnswered(bool rewarded) {
    const BigInteger prize = adPrize_;
    adPrize_ = 0;
    if (rewarded && prize > 0) Global::instance->AddMoney(prize);
    GameEvent::current->returnToIdle();
}
