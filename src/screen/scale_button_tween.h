#pragma once
// A breathing pulse on a pressable button: its object's scale goes to 1 over 0.4 s, then to 0.95
// over 0.4 s, and so on for as long as it lives (a 0.8 s period, linear). While the button is not
// interactable every tween of the object is held where it stands, so a disabled button freezes
// mid-pulse and picks up from there when it is enabled again.
//
// The button is the Button on the same object, found when the component starts; without one the
// pulse runs unconditionally (with a warning).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Button;
}  // namespace engine

class ScaleButtonTween : public engine::Component {
public:
    static constexpr float kLegSeconds = 0.4f;
    static constexpr float kLowScale = 0.95f;

    engine::Ref<engine::Button> _button;  // the button on this object, found at start

    // Tweens the scale to (1, 1, 1) over 0.4 s, then ScaleDown.
    void ScaleUp();
    // Tweens the scale to (0.95, 0.95, 0.95) over 0.4 s, then ScaleUp.
    void ScaleDown();

    // Finds the button and starts the pulse with ScaleUp.
    void OnStart() override;
    // Holds the object's tweens while the button is not interactable, releases them while it is.
    void OnUpdate() override;
};
