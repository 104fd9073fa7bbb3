#include "stages/loose_popup.h"

#include <spdlog/spdlog.h>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/game_object.h"
#include "popups/popup.h"

void LoosePopup::OnStart() {
    if (const auto* own = Object().GetComponent<Popup>()) {
        popupName_ = own->name;
    } else {
        spdlog::warn("[stages] LoosePopup on '{}' is not on a popup's object; it answers no popup", Object().Path());
    }
    if (GameEvent* bus = GameEvent::current) bus->onShowPopup.Subscribe(this, &LoosePopup::onShowPopup);
}

void LoosePopup::OnDestroy() {
    if (GameEvent* bus = GameEvent::current) bus->onShowPopup.Unsubscribe(this, &LoosePopup::onShowPopup);
    Unsubscribe();
}

void LoosePopup::onShowPopup(const std::string& name) {
    if (popupName_.empty() || name != popupName_) return;
    awaitsChoice_ = true;
    // With the life taken the button would only end the fight: it must not promise a life.
    if (engine::GameObject* button = extraLifeButton.Get()) button->SetActive(!Global::instance->extraLife);
}

void LoosePopup::onLooseClose() {
    // One choice per showing: a second press must neither ask for a second ad (whose handshake
    // would revive the hero twice) nor leave the fight twice.
    if (!awaitsChoice_) return;
    awaitsChoice_ = false;
    GameEvent::current->returnToIdle();
}

void LoosePopup::onExtraLife() {
    if (!awaitsChoice_) return;
    awaitsChoice_ = false;
    if (Global::instance->extraLife) {
        GameEvent::current->returnToIdle();
        return;
    }
    Unsubscribe();
    Subscribe();
    GameEvent::current->showRewardedAd(kPlacement);
}

void LoosePopup::GetReward() {
    GameEvent::current->extraLife();
    Global::instance->extraLife = true;
    ClearRewardHandlers();
}

void LoosePopup::onErrorRewardedAd() {
    ClearRewardHandlers();
    GameEvent::current->returnToIdle();
}

void LoosePopup::ClearRewardHandlers() {
    // Only a handshake of ours gives time back: the fight stopped it for this popup.
    if (asking_) GameEvent::current->restorePause();
    Unsubscribe();
}

void LoosePopup::Subscribe() {
    GameEvent::current->onRewardRewardedAd.Subscribe(this, &LoosePopup::GetReward);
    GameEvent::current->onErrorRewardedAd.Subscribe(this, &LoosePopup::onErrorRewardedAd);
    asking_ = true;
}

void LoosePopup::Unsubscribe() {
    asking_ = false;
    GameEvent* bus = GameEvent::current;
    if (bus == nullptr) return;
    bus->onRewardRewardedAd.Unsubscribe(this, &LoosePopup::GetReward);
    bus->onErrorRewardedAd.Unsubscribe(this, &LoosePopup::onErrorRewardedAd);
}
