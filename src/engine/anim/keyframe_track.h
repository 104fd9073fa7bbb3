#pragma once
// A ready-made state behaviour that drives one property of the animated object over its state's
// length by keyframes: an offset of its local position (from where the object stood when the
// state was entered) or its local scale.
//
// Keys are placed on the state's normalised time (0 at the enter, 1 at the end of a pass); the
// value between two keys is linear, and before the first or after the last key it holds. A
// looping state plays the keys once per pass; a state of no length holds the first key. The
// value is set on the enter (time 0), on every update, and on the exit (at the time the state is
// left, so a state that ends leaves the last key applied). It writes the local transform, so it
// suits objects that no physics body moves.

#include <vector>

#include "engine/anim/state_behaviour.h"
#include "engine/core/math.h"

namespace engine {

struct Keyframe {
    float at = 0.0f;         // the state's normalised time, in [0, 1]
    Vec3 value{0, 0, 0};     // the offset, or the scale
};

enum class KeyedProperty {
    LocalOffset,  // local position = the position at the enter + the value
    LocalScale,   // local scale = the value
};

class KeyframeTrack : public StateBehaviour {
public:
    // A track of `keys` (put in order of `at`; an empty track changes nothing).
    KeyframeTrack(KeyedProperty property, std::vector<Keyframe> keys);

    // The value at normalised time `at` (see the top of this file); the zero vector for an empty track.
    [[nodiscard]] Vec3 ValueAt(float at) const;

    void OnStateEnter(Animator& animator, const AnimatorState& state) override;
    void OnStateUpdate(Animator& animator, const AnimatorState& state) override;
    void OnStateExit(Animator& animator, const AnimatorState& state) override;

private:
    void Apply(Animator& animator, float at) const;
    // The place within one pass of the animator's current state.
    [[nodiscard]] static float PassTime(const Animator& animator, const AnimatorState& state);

    KeyedProperty property_;
    std::vector<Keyframe> keys_;
    Vec3 base_{0, 0, 0};  // the local position at the enter
};

}  // namespace engine
