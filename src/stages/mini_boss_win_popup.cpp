#include "stages/mini_boss_win_popup.h"

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "core/rewarded_ad.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "popups/popup.h"

namespace {

void SetShown(const engine::ObjectHandle& handle, bool shown) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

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
}

void MiniBossWinPopup::OnUpdate() {
    if (!up_) return;
    const Popup* popup = popup_.Get();
    if (popup == nullptr || popup->IsOpen() || popup->IsOpening()) return;
    // Closed without a final button (a scene load, a close by name): a flag left set would keep
    // every interstitial away for the rest of the run, and a chest still due would pop up inside
    // the next opening.
    up_ = false;
    StopSequence();
    if (Global* global = Global::instance) global->IsChestPopupEnabled = false;
}

void MiniBossWinPopup::onShowPopup(const std::string& name) {
    if (name != kPopupName) return;
    StopSequence();
    HideAll();
    nextLaser.clear();
    cash_ = 0;
    Global::instance->IsChestPopupEnabled = true;
    up_ = true;
    Invoke(&MiniBossWinPopup::ShowChest, chestDelay);
    Invoke(&MiniBossWinPopup::ShowChestButton, buttonDelay);
}

void MiniBossWinPopup::ShowChest() {
    // The death that asked for the popup has raised the highest stage since: the stage beaten is
    // one below it.
    const bool laserChest = Global::instance->IsLaserChestLevel(false);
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
    if (global.IsLaserChestLevel(false) && !nextLaser.empty()) {
        SetLaserToUnlock();
        SetShown(popupContent, true);
        return;
    }

    nextLaser.clear();
    cash_ = global.GetGoldPrice() * kCashGoldPrices;
    if (engine::Text* text = popupCashText.Get()) text->text = "$" + BigIntegerFormatter::FormatWithSuffix(cash_, false);
    if (engine::GameObject* old = effect_.Get()) Destroy(*old);
    effect_ = {};
    if (openCashChestEffect != nullptr)
        effect_ = Instantiate(*openCashChestEffect, Object().Parent(), Object().Position()).Handle();
    Invoke(&MiniBossWinPopup::showCashPopup, kCashDelay);
}

void MiniBossWinPopup::SetLaserToUnlock() {
    nextLaser = Global::instance->GetLaserToUnlock();
    if (nextLaser.empty()) return;
    LaserLook look{engine::Sprite{}, nextLaser};
    if (const auto it = laserLooks.find(nextLaser); it != laserLooks.end()) {
        look = it->second;
    } else {
        spdlog::warn("[stages] MiniBossWinPopup on '{}' has no look for the laser kind \"{}\"; it offers it by name only",
                     Object().Path(), nextLaser);
    }
    if (engine::Image* image = laserImage.Get()) image->sprite = look.picture;
    if (engine::Text* text = laserName.Get()) text->text = look.title;
}

void MiniBossWinPopup::showCashPopup() { SetShown(popupCashContent, true); }

void MiniBossWinPopup::UnlockLaser() {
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
    GameEvent::current->interstitialCall(false);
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
