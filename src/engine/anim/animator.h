#pragma once
// An animation state machine as a component: named states (animator_state.h), one of them
// playing at a time, behaviours that run while their state plays (state_behaviour.h), and
// transitions between states that wait for time, triggers and parameters.
//
// Life of an animator. At its start it enters its default state (the first state added, unless
// SetDefaultState names another; Play before the start picks the first state instead). Then it
// takes one step per frame (AnimatorUpdate::Frame, the default) or per physics step
// (AnimatorUpdate::Physics), never both, so a behaviour that moves something by a fixed amount
// each update moves it once per step. A step:
//   1. adds the step's game time to the state's time (nothing in the step the state was entered
//      in, so a state's time is the game time since it was entered);
//   2. checks the state's transitions in order; the first that holds fires: the exits of the
//      state's behaviours, then the enters of the next state's, whose time starts at 0;
//   3. runs the updates of the behaviours of the state it is now in.
// A step of no game time does nothing, so at time scale 0 the animator stands still: no hooks
// run and no transition fires (a trigger set meanwhile waits). An inactive object's animator
// takes no steps and resumes where it was when it comes back.
//
// Changes asked for from inside a hook (Play, SetTrigger, parameters) are safe: a Play waits
// until the hook walk that is running has finished, then happens. Once the animator or its
// object is being destroyed, nothing more is called: no exit hook runs for the state it was in.
//
// Mistakes of authoring (a transition to a state that does not exist, an unknown default state,
// a trigger nothing listens for, Play of an unknown state) are logged with the object's path
// under "[anim]", and the animator carries on without them (docs/animation.md lists what each
// one does); none of them stops the game.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_state.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

// When an animator takes its steps.
enum class AnimatorUpdate {
    Frame,    // once a frame, by the frame's game time
    Physics,  // once a physics step, by the fixed step (0.02 s), before the physics world steps
};

class Animator : public Component {
public:
    // Authored: when it takes its steps. Read when the animator starts; later changes are ignored.
    AnimatorUpdate updateMode = AnimatorUpdate::Frame;

    // ---- states ----
    // Adds a state and returns it (the animator owns it; it lives as long as the animator), for
    // adding its behaviours and transitions. A name already taken is reported and the state of
    // that name is returned unchanged. Valid at any time.
    AnimatorState& AddState(AnimatorStateDef def);
    // Names the state entered at the start (default: the first state added). Checked at the start:
    // an unknown name is reported there and the first state is entered instead.
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }
    // The state of that name, or nullptr.
    [[nodiscard]] AnimatorState* FindState(std::string_view name) const;
    // How many states the animator holds.
    [[nodiscard]] std::size_t StateCount() const { return states_.size(); }

    // ---- where it is ----
    // The state playing, or nullptr (before the start, or when the animator has no state).
    [[nodiscard]] const AnimatorState* CurrentState() const { return current_; }
    // The name of the state playing, or an empty text when there is none.
    [[nodiscard]] const std::string& CurrentStateName() const;
    // True when the state playing is named `name`.
    [[nodiscard]] bool IsInState(std::string_view name) const;
    // Seconds of game time the current state has played (0 when there is none).
    [[nodiscard]] double StateTime() const { return TicksToSeconds(stateTicks_); }
    // The same in ticks.
    [[nodiscard]] Ticks StateTicks() const { return stateTicks_; }
    // The state's time over its length: from 0 to 1 and held at 1 for a state that does not loop;
    // for a looping one it goes on rising (the whole part counts the passes done). 0 for a state
    // of no length, and when there is no state.
    [[nodiscard]] float NormalizedTime() const;

    // ---- moving it ----
    // Leaves the current state (its exits) and enters `name` (its enters; time 0), even when it is
    // the current one. Before the start, picks the state the start enters. Inside a hook of this
    // animator it happens once that hook walk has finished. An unknown name is reported and
    // changes nothing. Returns false for an unknown name or a destroyed animator.
    bool Play(std::string_view name);
    // Sets a trigger: it stays set until a transition that waits for it fires (which clears it)
    // or ResetTrigger; setting it again meanwhile changes nothing. A trigger that no transition
    // of this animator waits for is reported and ignored.
    void SetTrigger(std::string_view name);
    // Clears a trigger (one not set is left alone).
    void ResetTrigger(std::string_view name);
    // True while the trigger is set.
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    // The parameters the transitions' conditions read; a bool is stored as 0 or 1, an int as its
    // value. A parameter never set reads false / 0.
    void SetBool(std::string_view name, bool value) { SetParameter(name, value ? 1.0 : 0.0); }
    void SetFloat(std::string_view name, float value) { SetParameter(name, value); }
    void SetInt(std::string_view name, int value) { SetParameter(name, value); }
    [[nodiscard]] bool GetBool(std::string_view name) const { return Parameter(name) != 0.0; }
    [[nodiscard]] float GetFloat(std::string_view name) const { return static_cast<float>(Parameter(name)); }
    [[nodiscard]] int GetInt(std::string_view name) const { return static_cast<int>(Parameter(name)); }

    // ---- the engine's steps (see the top of this file) ----
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    friend class AnimatorState;

    enum class Hook { Enter, Update, Exit };

    // One step of `ticks` of game time; `counts` is false in a frame the state was entered in.
    void Step(Ticks ticks, bool counts);
    // Leaves the current state for `target`, then for whatever a hook asked for meanwhile.
    void ChangeTo(AnimatorState& target);
    // Calls `hook` on the behaviours of `state` in order, stopping if the animator is destroyed.
    void RunHooks(AnimatorState& state, Hook hook);
    // True when the transition's every part holds in a step that took the state from `before`.
    [[nodiscard]] bool Holds(const AnimatorState::Transition& transition, Ticks before) const;
    // The transition's target, reporting once when there is none.
    AnimatorState* TargetOf(const AnimatorState& from, AnimatorState::Transition& transition);
    // Reports every transition to a state that does not exist (at the start).
    void ReportUnknownTargets();
    void SetParameter(std::string_view name, double value);
    [[nodiscard]] double Parameter(std::string_view name) const;
    // The object's path for messages.
    [[nodiscard]] std::string Where() const;

    std::string defaultState_;
    AnimatorState* current_ = nullptr;
    AnimatorState* startState_ = nullptr;  // set by Play before the start
    AnimatorState* pending_ = nullptr;     // set by Play inside a hook walk
    AnimatorUpdate mode_ = AnimatorUpdate::Frame;
    Ticks stateTicks_ = 0;
    std::int64_t entryFrame_ = -1;  // the frame the current state was entered in
    int hookDepth_ = 0;             // > 0 while behaviours' hooks run
    bool dropRemoved_ = false;      // a behaviour was removed during a hook walk
    std::set<std::string, std::less<>> triggers_;           // set and not yet consumed
    std::set<std::string, std::less<>> triggerNames_;       // every trigger a transition waits for
    std::set<std::string, std::less<>> reportedTriggers_;  // unknown triggers already reported
    std::map<std::string, double, std::less<>> parameters_;
    // Last, so the states (and their behaviours) go first when the animator is freed.
    std::vector<std::unique_ptr<AnimatorState>> states_;
};

}  // namespace engine
