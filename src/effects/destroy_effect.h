#pragma once
// Removes a one-shot effect (an explosion, an impact) once its particle effect has run: the
// component reads the effect's duration when it starts and schedules Done that many seconds of
// game time later (a delayed call, frozen at time scale 0, ended with the component).
//
// Which duration:
//   - the ParticleSystem on the same object (settings.duration: one cycle of a looping system);
//   - else, for an effect built as a root with one system per child, the longest duration of the
//     systems below it (inactive ones included: they may be switched on later);
//   - else there is nothing to wait for: a warning names the object and it is removed at its first
//     frame, so a template missing its particles never piles up invisible objects.
// A duration that is not a finite number is handled like a missing system (warning, removed at
// once); a negative one removes the object at its first frame.
//
// Particles still alive when the duration ends go with the object: author `duration` to cover
// them (duration >= emission time + startLifetime) where the tail matters.
#include "engine/core/component.h"

class DestroyEffect : public engine::Component {
public:
    // The delayed call: destroys this object (at the end of the frame). Reached through the
    // call scheduled by OnStart; calling it directly removes the object now.
    void Done();

    // Reads the effect's duration and schedules Done after it.
    void OnStart() override;
};
