#include "stages/loose_popup.h"

#include <spdlog/spdlog.h>

#include "core/game_event.h"
#include "core/global.h"
#include "core/rewarded_ad.h"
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
    WithdrawRewardedAd(*this, &LoosePopup::onAdAnswered);
    asking_ = true;
    OfferRewardedAd(*this, kPlacement, &LoosePopup::onAdAnswered);
}

void LoosePopup::onAdAnswered(bool rewarded) {
    if (rewarded) {
        GameEvent::current->extraLife();
        Global::instance->extraLife = true;
    }
    // Only a handshake of ours gives time back: the fight stopped it for this popup.
    if (asking_) GameEvent::current->restorePause();
    asking_ = false;
    if (!rewarded) GameEvent::current->returnToIdle();
}
