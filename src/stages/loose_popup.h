#pragma once
// The boss fight's loss: the button actions of a lose popup, "loose" (the hero is struck and this
// fight's extra life is still there) or "loose_again" (struck after the extra life was taken). The
// fight has stopped time before asking for either.
//
// The extra life is a rewarded ad ("boss_extra_life"): watched to its end, the bus's extraLife
// revives the hero, Global::extraLife marks the life as taken and restorePause lets time run
// again; an ad that fails or is closed early gives time back and ends the fight (returnToIdle).
// Giving up ends the fight at once. With the extra life already taken the extra-life action only
// ends the fight, so a showing with the life taken hides the extra-life button ("loose_again" has
// none): every button on screen does what it says.
//
// One sits on each lose popup's own object among the long-lived popups and answers that popup's
// name (taken from the Popup on its object): it listens to onShowPopup from its start step to its
// destruction step. Each showing takes one choice: a second press (of either button) does
// nothing, so one ad is asked for and the fight is left once. The scene wires each button to close
// the popup too; none of the methods here closes it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class LoosePopup : public engine::Component {
public:
    static constexpr const char* kPopupName = "loose";
    static constexpr const char* kAgainPopupName = "loose_again";
    static constexpr const char* kPlacement = "boss_extra_life";

    // ---- authored ----
    engine::ObjectHandle extraLifeButton;  // the extra-life button's object (none on "loose_again")

    // Takes its popup's name from the Popup on this object (a warning, and it answers nothing,
    // when there is none) and subscribes onShowPopup.
    void OnStart() override;

    // Bus handler of onShowPopup; for its own popup's name only: takes the next choice and shows
    // the extra-life button exactly when Global::extraLife is not yet set.
    void onShowPopup(const std::string& name);
    // Give-up button: the first choice of a showing raises returnToIdle; later presses do nothing.
    void onLooseClose();
    // Extra-life button: the first choice of a showing raises returnToIdle when Global::extraLife
    // is already set, and otherwise asks for a rewarded ad ("boss_extra_life", core/rewarded_ad.h)
    // answered by onAdAnswered; later presses do nothing.
    void onExtraLife();
    // The ad's answer. A paid ad raises extraLife and sets Global::extraLife; either way, while an
    // ad of ours was waited for, restorePause is raised (the fight's time runs again); an ad that
    // did not pay then raises returnToIdle.
    void onAdAnswered(bool rewarded);

    // The popup name it answers ("" before its start step, or without a Popup on its object).
    [[nodiscard]] const std::string& PopupName() const { return popupName_; }
    // True from a showing until its choice is made.
    [[nodiscard]] bool AwaitsChoice() const { return awaitsChoice_; }

private:
    std::string popupName_;
    bool awaitsChoice_ = false;  // a showing waits for extra life or give up
    bool asking_ = false;        // our handlers wait for the ad's outcome
};
