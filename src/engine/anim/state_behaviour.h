#pragma once
// State behaviours: code that runs while a state of an Animator is playing.
//
// A behaviour belongs to one state (AnimatorState::AddBehaviour makes it, the state owns it) and
// is called with the animator and the state:
//   OnStateEnter   when the state is entered (at the animator's start for its first state, or by
//                  a transition or Play);
//   OnStateUpdate  on every step of the animator while the state plays, the step it was entered
//                  in included (each frame, or each physics step, see AnimatorUpdate);
//   OnStateExit    when a transition or Play leaves the state, before the next state's enter.
// The behaviours of a state are called in the order they were added. Nothing is called once the
// animator or its object is being destroyed (not even the exit of the state it is in), nor while
// its object is inactive, nor at time scale 0. The behaviour's destructor runs when its state's
// animator is freed (or when it is removed from its state), so it is the place to let go of
// anything it holds.
//
// The animated object is animator.Object(); a behaviour that keeps something across steps keeps
// a handle (Ref, ObjectHandle), since the hooks may be the last to see it alive.

namespace engine {

class Animator;
class AnimatorState;

class StateBehaviour {
public:
    StateBehaviour() = default;
    StateBehaviour(const StateBehaviour&) = delete;
    StateBehaviour& operator=(const StateBehaviour&) = delete;
    virtual ~StateBehaviour() = default;

    // The state has just been entered (its time is 0).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorState& /*state*/) {}
    // One step of the state (GetTime().DeltaTime() is the step's length; the step the state was
    // entered in adds nothing to its time).
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorState& /*state*/) {}
    // The state is being left; the animator still reports it as current.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorState& /*state*/) {}
};

}  // namespace engine
