#pragma once
// The gold boost's button on the idle screen. A press asks BoostManager for the gold boost
// ("boost_x2"): a rewarded ad plays and the boost starts when the ad pays. While the boost runs
// the button counts its time down ("04:59" over "GOLD INCOME") and shows its effects.
//
// Its three states, set every frame from BoostManager:
//   waiting  no gold boost runs and no rewarded ad is loaded (BoostManager::IsRewardedAdLoaded):
//            the scene's texts, `mins` shown, effects hidden; not interactable (the Button greys
//            its image, and a pulse on the object holds still);
//   ready    no gold boost runs and an ad is loaded: the same, interactable;
//   running  the boost runs: `title` reads the minutes and seconds left, `sub` "GOLD INCOME",
//            `mins` hidden, `effect` and `effect2` shown; not interactable.
// A press takes the loaded ad, so the button waits again until the next one has loaded (the ad
// controller loads one after every close): it cannot ask twice while an ad plays.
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

    // Takes the Button on this object, makes it not interactable and registers OnClick;
    // remembers the texts of `title` and `sub` as the scene set them; subscribes onLoadedAd.
    void OnStart() override;
    // Shows the state BoostManager says (see above).
    void OnUpdate() override;

    // Bus handler of onLoadedRewardedAd: an ad has loaded, so the button is pressable unless the
    // boost runs (BoostManager, subscribed before any button, has heard it first).
    void onLoadedAd();
    // Click listener: BoostManager::ActivateBoost("boost_x2"), then shows the state it leaves.
    void OnClick();

private:
    void Refresh();
    void ShowRunning(int secondsLeft);
    void ShowStopped(bool adLoaded);
    void SetEffects(bool shown);

    engine::Ref<engine::Button> _button;
    std::string startTitle;
    std::string startSubTitle;
    int shownSeconds_ = 0;  // the seconds `title` reads; 0 while it reads startTitle
};
