#pragma once
// The short-lived effect where the mini-boss strikes a wall (MiniBossGeneral makes it from its
// `effectOnContact` template): it removes its own object `duration` seconds of game time after it
// starts, so the sparks of a long fight never pile up.
//
// A duration that is not a finite number is bad authored data: a warning names the object and it
// goes at its first frame. A negative one also removes it at its first frame.

#include "engine/core/component.h"

class MiniBossCollisionEffect : public engine::Component {
public:
    // ---- authored ----
    float duration = 1.0f;  // seconds from the start step to the removal

    // Schedules the removal of this object `duration` seconds from now.
    void OnStart() override;
};
