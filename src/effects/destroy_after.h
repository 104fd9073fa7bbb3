#pragma once
// Removes its object `timeout` seconds of game time after the component starts (floating
// decorations, one-shot sounds and sprites). The delay is a delayed call of Done, so it freezes
// with the game at time scale 0 and ends with the component.
//
// A negative timeout removes the object at its first frame; a timeout that is not a number (or is
// infinite) is bad authored data: it logs a warning and removes the object at its first frame
// too, so a broken template cannot fill the scene with objects that never go.
#include "engine/core/component.h"

class DestroyAfter : public engine::Component {
public:
    float timeout = 3.0f;  // authored: seconds from the start step to the removal

    // The delayed call: destroys this object (at the end of the frame). Reached through the
    // call scheduled by OnStart; calling it directly removes the object now.
    void Done();

    // Schedules Done after `timeout` seconds.
    void OnStart() override;
};
