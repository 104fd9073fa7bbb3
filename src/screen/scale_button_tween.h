#pragma once
// A breathing pulse on a pressable button: the pulse of ScaleTweenRegular at its defaults, its
// object's scale going to 1 over 0.4 s, then to 0.95 over 0.4 s, and so on for as long as it lives
// (a 0.8 s period, linear). While the button is not
// interactable every tween of the object is held where it stands, so a disabled button freezes
// mid-pulse and picks up from there when it is enabled again.
//
// The button is the Button on the same object, found when the component starts; without one the
// pulse runs unconditionally (with a warning).
#include "engine/core/handle.h"
#include "screen/scale_tween_regular.h"

namespace engine {
class Button;
}  // namespace engine

class ScaleButtonTween : public ScaleTweenRegular {
public:
    engine::Ref<engine::Button> _button;  // the button on this object, found at start

    // Finds the button and starts the pulse with ScaleUp.
    void OnStart() override;
    // Holds the object's tweens while the button is not interactable, releases them while it is.
    void OnUpdate() override;
};
