#pragma once
// The gold boost's button on the idle screen. A press asks BoostManager for the gold boost
// ("boost_x2"): a rewarded ad plays and the boost starts when the ad pays. While the boost runs
// the button counts its time down ("04:59" over "GOLD INCOME") and shows its effects.
//
// Its two states, set every frame from BoostManager:
//   stopped  no gold boost runs: the scene's texts, `mins` shown, effects hidden; interactable;
//   running  the boost runs: `title` reads the minutes and seconds left, `sub` "GOLD INCOME",
//            `mins` hidden, `effect` and `effect2` shown; not interactable (the Button greys its
//            image, and a pulse on the object holds still).
// The boost needs a rewarded ad: the button's gate (ads/ad_button_gate.h) greys it while none is
// ready and answers a press then with the no-ad notice. A press takes the loaded ad, so the gate
// holds the next press back until another has loaded: it cannot ask twice while an ad plays.
//
// The button is the Button on this component's object, taken in the start step, which registers
// OnClick as its click listener.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class BoostX2Button : public engine::Component {
public:
    static constexpr const char* kBoostType = "boost_x2";
    static constexpr const char* kRunningSub = "GOLD INCOME";

    // ---- authored, in declaration order ----
    engine::Ref<engine::Text> title;  // the boost's name; the time left while it runs
    engine::Ref<engine::Text> sub;    // the call to watch; "GOLD INCOME" while it runs
    engine::Ref<engine::Text> mins;   // the boost's length, shown while it does not run
    engine::ObjectHandle effect;      // shown while the boost runs (may be empty)
    engine::ObjectHandle effect2;     // likewise

    // Takes the Button on this object and registers OnClick; remembers the texts of `title` and
    // `sub` as the scene set them.
    void OnStart() override;
    // Shows the state BoostManager says (see above).
    void OnUpdate() override;

    // Click listener: BoostManager::ActivateBoost("boost_x2"), then shows the state it leaves.
    void OnClick();

private:
    void Refresh();
    void ShowRunning(int secondsLeft);
    void ShowStopped();
    void SetEffects(bool shown);

    engine::Ref<engine::Button> _button;
    std::string startTitle;
    std::string startSubTitle;
    int shownSeconds_ = 0;  // the seconds `title` reads; 0 while it reads startTitle
};
