#pragma once
// A popup's grow-in: each time the popup object is switched on, its scale jumps to 0 and grows
// back to its resting scale over 0.4 s (linear).
//
// The resting scale (`defScale`) is the object's local scale at the moment it is switched on. A
// popup switched off while still growing is first put back at its resting scale, so the next
// switch-on grows to the full size again rather than to wherever the grow-in was cut off.
//
// While game time stands still (time scale 0: the boss fight's pause opens its menu) a grow-in
// could never move, and the popup would stay invisible: the popup then appears at its resting
// scale at once.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"

class ScalePopupTween : public engine::Component {
public:
    static constexpr float kGrowSeconds = 0.4f;

    engine::Vec3 defScale{1.0f, 1.0f, 1.0f};  // the popup's resting scale

    // Sets the scale to 0 at once and tweens it to `defScale` over 0.4 s (a grow-in already
    // running is replaced); at time scale 0, sets it to `defScale` at once instead.
    void ScaleUp();

    // Takes the current scale as `defScale` and grows in.
    void OnEnabled() override;
    // Ends a grow-in still running and puts the popup back at `defScale`.
    void OnDisabled() override;

private:
    engine::TweenHandle grow_;
};
