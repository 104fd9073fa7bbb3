#pragma once
// An endless gentle pulse of its own object: up to `baseSize` over 0.4 s, down to
// `baseSize` - `delta` over 0.4 s, and again, forever. The stage buttons carry one, and every
// pressable button's pulse is one (ScaleButtonTween).
//
// Clearing `enabled` does not stop the loop, it flattens it: every down step from then on aims at
// `baseSize`, so the object holds its base size. Setting it again lets the next down step shrink
// once more, on the same 0.4 s beat (nothing restarts). `enabled` is this component's own switch
// (StageBox flips it on lock and unlock); it is not an engine state of the component.

#include "engine/core/component.h"

class ScaleTweenRegular : public engine::Component {
public:
    static constexpr float kStepSeconds = 0.4f;  // each way

    // ---- authored (the scene may override the defaults) ----
    bool enabled = true;    // false: the pulse holds `baseSize`
    float baseSize = 1.0f;  // the scale at the top of the pulse
    float delta = 0.05f;    // how far below `baseSize` the pulse dips

    // Starts the loop with an up step.
    void OnStart() override;

    // Scales the object to `baseSize` over 0.4 s, then ScaleDown.
    void ScaleUp();
    // Scales the object to `baseSize` - `delta` (`baseSize` while not `enabled`) over 0.4 s, then
    // ScaleUp. The target is chosen when the step begins.
    void ScaleDown();
};
