#include "stages/mini_boss_win_popup.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "core/rewarded_ad.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup.h"

namespace {

void SetShown(const engine::ObjectHandle& handle, bool shown) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

// As the game state reads its stages and its money back.
constexpr int kMaxStage = 1'000'000;
constexpr std::size_t kMaxCashDigits = 1'000'000;

}  // namespace

void MiniBossWinPopup::OnStart() {
    if (auto* own = Object().GetComponent<Popup>()) {
        popup_ = engine::RefTo(*own);
    } else {
        spdlog::warn("[stages] MiniBossWinPopup on '{}' is not on a popup's object; closing the popup will not drop the chest",
                     Object().Path());
    }
    HideAll();
    if (GameEvent* bus = GameEvent::current) bus->onShowPopup.Subscribe(this, &MiniBossWinPopup::onShowPopup);
    RestoreKept();
}

void MiniBossWinPopup::OnUpdate() {
    if (!up_) return;
    if (owed_ != Owed::kNothing) BeatenStage();
    const Popup* popup = popup_.Get();
    if (popup == nullptr || popup->IsOpen() || popup->IsOpening()) return;
    // Closed without a final button (a scene load, a close by name): the chest is settled as the
    // close control would, a flag left set would keep every interstitial away for the rest of the
    // run, and a chest still due would pop up inside the next opening.
    up_ = false;
    StopSequence();
    SettleOwed();
    if (Global* global = Global::instance) global->IsChestPopupEnabled = false;
}

void MiniBossWinPopup::OnSave() {
    engine::KeyValueStore* store = GetServices().store;
    // A later load's copy of the popups, on its way out, must not write over the surviving one's keys.
    if (store == nullptr || Object().IsDestroying()) return;
    const auto drop = [store](const char* key) {
        if (store->HasKey(key)) store->DeleteKey(key);
    };
    if (owed_ == Owed::kNothing) {
        for (const char* key : {kStageKey, kLaserKey, kCashKey}) drop(key);
        return;
    }
    store->SetInt(kStageKey, BeatenStage());
    if (owed_ == Owed::kLaser) {
        store->SetString(kLaserKey, nextLaser);
    } else {
        drop(kLaserKey);
    }
    if (owed_ == Owed::kCash) {
        store->SetString(kCashKey, ToDecimal(cash_));
    } else {
        drop(kCashKey);
    }
}

void MiniBossWinPopup::onShowPopup(const std::string& name) {
    if (name != kPopupName) return;
    // A new mini-boss beaten with the last chest still up: that one is the player's too.
    SettleOwed();
    StopSequence();
    HideAll();
    nextLaser.clear();
    cash_ = 0;
    beatenStage_ = 0;
    owed_ = Owed::kChest;
    Global::instance->IsChestPopupEnabled = true;
    up_ = true;
    Invoke(&MiniBossWinPopup::ShowChest, chestDelay);
    Invoke(&MiniBossWinPopup::ShowChestButton, buttonDelay);
}

int MiniBossWinPopup::BeatenStage() {
    // Asked for by the death before it raises the highest stage: by the next frame the stage
    // beaten is one below it.
    if (beatenStage_ == 0) beatenStage_ = std::max(Global::instance->globalMaxStage - 1, 1);
    return beatenStage_;
}

bool MiniBossWinPopup::OffersLaser() {
    const Global& global = *Global::instance;
    const int stage = BeatenStage();
    const bool laserChest = std::find(global.laserLevels.begin(), global.laserLevels.end(), stage) != global.laserLevels.end();
    return laserChest && !global.GetLaserToUnlock().empty();
}

void MiniBossWinPopup::ShowChest() {
    const Global& global = *Global::instance;
    const bool laserChest =
        std::find(global.laserLevels.begin(), global.laserLevels.end(), BeatenStage()) != global.laserLevels.end();
    SetShown(chestContent, true);
    SetShown(LaserChest, laserChest);
    SetShown(GoldChest, !laserChest);
}

void MiniBossWinPopup::ShowChestButton() { SetShown(openChestButton, true); }

void MiniBossWinPopup::OnShowChestClick() {
    CancelInvoke(&MiniBossWinPopup::ShowChest);
    CancelInvoke(&MiniBossWinPopup::ShowChestButton);
    SetShown(chestContent, false);
    SetShown(openChestButton, false);

    Global& global = *Global::instance;
    nextLaser = global.GetLaserToUnlock();
    if (OffersLaser()) {
        SetLaserToUnlock();
        owed_ = Owed::kLaser;
        SetShown(popupContent, true);
        return;
    }

    nextLaser.clear();
    SetCash(global.GetGoldPrice() * kCashGoldPrices);
    if (engine::GameObject* old = effect_.Get()) Destroy(*old);
    effect_ = {};
    if (openCashChestEffect != nullptr)
        effect_ = Instantiate(*openCashChestEffect, Object().Parent(), Object().Position()).Handle();
    Invoke(&MiniBossWinPopup::showCashPopup, kCashDelay);
}

void MiniBossWinPopup::SetLaserToUnlock() {
    nextLaser = Global::instance->GetLaserToUnlock();
    if (!nextLaser.empty()) ShowLaserLook(nextLaser);
}

void MiniBossWinPopup::ShowLaserLook(const std::string& kind) {
    LaserLook look{engine::Sprite{}, kind};
    if (const auto it = laserLooks.find(kind); it != laserLooks.end()) {
        look = it->second;
    } else {
        spdlog::warn("[stages] MiniBossWinPopup on '{}' has no look for the laser kind \"{}\"; it offers it by name only",
                     Object().Path(), kind);
    }
    if (engine::Image* image = laserImage.Get()) image->sprite = look.picture;
    if (engine::Text* text = laserName.Get()) text->text = look.title;
}

void MiniBossWinPopup::SetCash(const BigInteger& amount) {
    cash_ = amount;
    owed_ = Owed::kCash;
    if (engine::Text* text = popupCashText.Get()) text->text = "$" + BigIntegerFormatter::FormatWithSuffix(cash_, false);
}

void MiniBossWinPopup::showCashPopup() { SetShown(popupCashContent, true); }

void MiniBossWinPopup::UnlockLaser() {
    // Answered: whatever the ad does, the kind stays on offer in the upgrade panel.
    owed_ = Owed::kNothing;
    if (!nextLaser.empty()) {
        // One offer at a time: an offer made twice would grant the kind twice.
        WithdrawRewardedAd(*this, &MiniBossWinPopup::onAdAnswered);
        rewardLaser_ = nextLaser;
        // A second request would find the ad on screen and fail this one's handshake with it.
        nextLaser.clear();
        OfferRewardedAd(*this, kPlacement, &MiniBossWinPopup::onAdAnswered);
    }
    Global::instance->IsChestPopupEnabled = false;
}

void MiniBossWinPopup::onAdAnswered(bool rewarded) {
    const std::string laser = rewardLaser_;
    rewardLaser_.clear();
    if (!rewarded) return;
    Global& global = *Global::instance;
    // The chest unlocks the kind; it does not add a level to one the player has owned meanwhile.
    if (!laser.empty() && global.GetLaserLevel(laser) == 0) global.AddLaserLevel(laser);
}

void MiniBossWinPopup::JustClose() {
    owed_ = Owed::kNothing;
    Global::instance->IsChestPopupEnabled = false;
    GameEvent::current->interstitialCall(false);
}

void MiniBossWinPopup::GetCash() {
    Global& global = *Global::instance;
    global.IsChestPopupEnabled = false;
    // The amount the player was shown: the gold price may have moved since (a boost ran out, a
    // key ball raised the stage), and a second press must not pay again.
    if (cash_ > 0) global.AddMoney(cash_);
    cash_ = 0;
    owed_ = Owed::kNothing;
    GameEvent::current->interstitialCall(false);
}

void MiniBossWinPopup::OnCloseClick() {
    // Closing a money chest is not turning it down; a laser offer's kind stays in the upgrade panel.
    SettleOwed();
    JustClose();
}

void MiniBossWinPopup::SettleOwed() {
    const Owed owed = std::exchange(owed_, Owed::kNothing);
    Global* global = Global::instance;
    if (global == nullptr) return;
    BigInteger owing = 0;
    if (owed == Owed::kCash) owing = cash_;
    // An unopened chest is opened for the player: money, unless it holds a kind.
    if (owed == Owed::kChest && !OffersLaser()) owing = global->GetGoldPrice() * kCashGoldPrices;
    cash_ = 0;
    if (owing > 0) global->AddMoney(owing);
}

void MiniBossWinPopup::RestoreKept() {
    engine::KeyValueStore* store = GetServices().store;
    Global* global = Global::instance;
    if (store == nullptr || global == nullptr || !store->HasKey(kStageKey)) return;
    const int stage = store->GetInt(kStageKey, 0);
    if (stage < 1 || stage > kMaxStage) {
        spdlog::warn("[save] key '{}' holds {}, outside 1..{}; no kept chest", kStageKey, stage, kMaxStage);
        store->Refuse(kStageKey, fmt::format("outside 1..{}", kMaxStage));
        return;
    }
    std::string kind;
    if (store->HasKey(kLaserKey)) {
        kind = store->GetString(kLaserKey, "");
        if (std::find(global->lasers.begin(), global->lasers.end(), kind) == global->lasers.end()) {
            spdlog::warn("[save] key '{}' holds \"{}\", not a laser kind; no kept chest", kLaserKey, kind);
            store->Refuse(kLaserKey, "not a laser kind");
            return;
        }
    }
    std::optional<BigInteger> cash;
    if (kind.empty() && store->HasKey(kCashKey)) {
        const std::string text = store->GetString(kCashKey, "");
        cash = text.size() <= kMaxCashDigits && !text.starts_with('-') ? ParseDecimal(text) : std::nullopt;
        if (!cash) {
            spdlog::warn("[save] key '{}' does not hold a whole number of 0 or more ({} characters); no kept chest",
                         kCashKey, text.size());
            store->Refuse(kCashKey, "not a whole number of 0 or more");
            return;
        }
    }

    Popup* popup = popup_.Get();
    if (popup == nullptr) return;
    StopSequence();
    HideAll();
    nextLaser.clear();
    cash_ = 0;
    beatenStage_ = stage;
    owed_ = Owed::kChest;
    global->IsChestPopupEnabled = true;
    up_ = true;
    popup->Open();
    if (!kind.empty() && global->GetLaserLevel(kind) == 0) {
        nextLaser = kind;
        ShowLaserLook(kind);
        owed_ = Owed::kLaser;
        SetShown(popupContent, true);
    } else if (!kind.empty()) {
        // Owned since (another device's save imported over it): nothing left to offer, so the
        // chest is opened again and gives what a chest of its stage gives now.
        spdlog::info("[stages] the kept chest offered \"{}\", which is owned now; it is shown closed", kind);
        Invoke(&MiniBossWinPopup::ShowChest, chestDelay);
        Invoke(&MiniBossWinPopup::ShowChestButton, buttonDelay);
    } else if (cash) {
        SetCash(*cash);
        SetShown(popupCashContent, true);
    } else {
        Invoke(&MiniBossWinPopup::ShowChest, chestDelay);
        Invoke(&MiniBossWinPopup::ShowChestButton, buttonDelay);
    }
}

void MiniBossWinPopup::HideAll() {
    for (const engine::ObjectHandle* part : {&openChestButton, &popupContent, &popupCashContent, &chestContent, &LaserChest, &GoldChest})
        SetShown(*part, false);
}

void MiniBossWinPopup::StopSequence() {
    CancelInvoke(&MiniBossWinPopup::ShowChest);
    CancelInvoke(&MiniBossWinPopup::ShowChestButton);
    CancelInvoke(&MiniBossWinPopup::showCashPopup);
    if (engine::GameObject* effect = effect_.Get()) Destroy(*effect);
    effect_ = {};
}
