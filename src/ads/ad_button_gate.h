#pragma once
// The gate in front of a button that needs a rewarded ad (RESET, UNLOCK, the chest's laser, the
// gold boost, the doubled offline earnings and boss win, the extra life, a boss fight now).
//
// While no rewarded ad is ready (RewardedAdReadiness, which the ad controller answers: none has
// loaded yet, the last one was used, the network has no fill or fails) the button wears its disabled look and a press on it does
// not reach it: the press says "No ad is ready yet." for a moment (NoAdNotice) and nothing else
// happens, so the button never asks for an ad that cannot play. Once an ad is ready the button
// looks and works as its owner sets it.
//
// The gate leaves the button's interactable flag to its owner, who may grey it for reasons of
// its own (the boost running, a RESET not yet clickable): such a button keeps its look and its
// presses do nothing, as before; the no-ad notice is only for a press the button would take.
// It does so with two things of its own: the button's normal and pressed colours swapped for its
// disabled one, and an invisible element over the button (a child with a Button, "NoAd") that is
// shown while the gate is closed and takes the press in the button's place.
//
// Readiness is asked every frame (a look-up in the SDK, no allocation), at once when the bus says
// an ad has loaded or has been asked for (loadedRewardedAd, showRewardedAd), and again at a press,
// so a press right after an ad has loaded goes through to the button.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"

namespace engine {
class GameObject;
}

class AdButtonGate : public engine::Component {
public:
    static constexpr const char* kCatcherName = "NoAd";

    // Puts a gate on `button`'s object: the catcher over it and the gate; call once, when the
    // button is built (the catcher must be its last child, so it is hit first).
    static AdButtonGate& Attach(engine::Button& button);
    // True when `object` carries a gate that holds back its presses now (no ad is ready).
    [[nodiscard]] static bool HoldsBack(const engine::GameObject& object);
    // True when a rewarded ad is ready to show (RewardedAdReadiness::AdReady); false with no one
    // to answer requests.
    [[nodiscard]] static bool AdReady();

    // Shows the state of now as soon as the button shows (a hidden button shown in the middle of
    // a frame takes no press without its gate), and before the first frame draws.
    void OnEnabled() override;
    // Also follows the bus's loadedRewardedAd and showRewardedAd from now on.
    void OnStart() override;
    // Follows the ad's readiness and the button's own flag.
    void OnUpdate() override;
    // Gives the button its own colours back.
    void OnDestroy() override;

    // Bus handlers of onLoadedRewardedAd and onShowRewardedAd: the ad's readiness may have changed.
    void onAdLoaded();
    void onAdAsked(const std::string& placement);

    // True while presses reach the button: an ad is ready (whatever the owner's flag says).
    [[nodiscard]] bool IsOpen() const { return !closed_; }

private:
    void Refresh();
    // The catcher's click: an ad that became ready meanwhile lets the press through; a press the
    // button would take shows the no-ad notice.
    void OnHeldBackPress();

    engine::Ref<engine::Button> button_;
    engine::ObjectHandle catcher_;
    engine::ButtonColors own_;  // the button's colours as authored
    bool closed_ = false;       // the button wears the disabled look for want of an ad
};
