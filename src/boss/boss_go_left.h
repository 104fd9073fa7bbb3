#pragma once
// A slide of a boss sideways while a state of its animation plays: every step of the state moves
// the animated object's body by the physics step's length (0.02 s taken as 0.02 world units) to
// the left, or to the right with `isGoRight`. An animator stepping with the physics
// (AnimatorUpdate::Physics) so slides 1 unit a second; the state's exit does nothing.
//
// Added to a state of the boss's Animator (AnimatorState::AddBehaviour<BossGoLeft>()); the
// Animator sits on the object carrying the boss's Rigidbody2D. Nothing moves without one.

#include "engine/anim/state_behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class Rigidbody2D;
}

class BossGoLeft : public engine::StateBehaviour {
public:
    // ---- authored ----
    bool isGoRight = false;  // false slides left

    // ---- state ----
    engine::Ref<engine::Rigidbody2D> rb;  // the animated object's body, taken on entering

    // Takes the body of the animated object.
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorState& state) override;
    // Moves the body one step's length sideways.
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorState& state) override;
};
