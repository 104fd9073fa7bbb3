#pragma once
// The states of an Animator: a name, a length in game time, the behaviours that run while the
// state plays and the transitions that leave it.
//
// A transition waits for every part it sets, all at once:
//   atEnd         the end of the state: its length reached (a looping state: the step that
//                 finishes a pass, so it never cuts a pass short);
//   afterSeconds  the state has played at least this long;
//   trigger       the named trigger is set (Animator::SetTrigger); firing consumes it;
//   conditions    every condition on the animator's parameters holds.
// A transition that sets none of them fires on the state's first step. The transitions of a
// state are checked in the order they were added, once per step; the first whose parts all hold
// fires (one transition per step at most). A target that names no state is reported once (at the
// animator's start, or when first due) and the transition is skipped (its trigger stays set).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/state_behaviour.h"
#include "engine/core/time.h"

namespace engine {

class Animator;

// A test of one animator parameter. Parameters are numbers (a bool is 0 or 1; one never set
// reads 0), so every test works on every kind.
struct Condition {
    enum class Test { IsTrue, IsFalse, Greater, Less, Equals, NotEquals };

    std::string parameter{};
    Test test = Test::IsTrue;
    double value = 0.0;  // what Greater, Less, Equals and NotEquals compare with

    static Condition True(std::string parameter) { return {std::move(parameter), Test::IsTrue, 0.0}; }
    static Condition False(std::string parameter) { return {std::move(parameter), Test::IsFalse, 0.0}; }
    static Condition Greater(std::string parameter, double value) {
        return {std::move(parameter), Test::Greater, value};
    }
    static Condition Less(std::string parameter, double value) { return {std::move(parameter), Test::Less, value}; }
    static Condition Equals(std::string parameter, double value) {
        return {std::move(parameter), Test::Equals, value};
    }
    static Condition NotEquals(std::string parameter, double value) {
        return {std::move(parameter), Test::NotEquals, value};
    }

    // True when `parameterValue` passes the test.
    [[nodiscard]] bool Holds(double parameterValue) const;
};

// One way out of a state (see the top of this file for when it fires).
struct TransitionDef {
    std::string to{};                     // the name of the state it enters (it may be this one)
    bool atEnd = false;                   // waits for the end of the state (of a pass, when looping)
    float afterSeconds = -1.0f;           // waits until the state has played this long (< 0: no wait)
    std::string trigger{};                // waits for this trigger (empty: none)
    std::vector<Condition> conditions{};  // every one must hold
};

struct AnimatorStateDef {
    std::string name{};   // unique within its animator
    float length = 0.0f;  // seconds of game time; 0: a state of no length (it ends where it starts)
    bool loop = false;    // starts a new pass at each end (needs a length)
};

class AnimatorState {
public:
    AnimatorState(const AnimatorState&) = delete;
    AnimatorState& operator=(const AnimatorState&) = delete;
    ~AnimatorState();

    [[nodiscard]] const std::string& Name() const { return name_; }
    // Seconds of one pass (0: a state of no length).
    [[nodiscard]] float Length() const { return static_cast<float>(TicksToSeconds(lengthTicks_)); }
    [[nodiscard]] Ticks LengthTicks() const { return lengthTicks_; }
    [[nodiscard]] bool Loops() const { return loop_; }
    // The animator this state belongs to.
    [[nodiscard]] Animator& GetAnimator() const { return *animator_; }

    // Makes a behaviour of type T in this state (the state owns it) and returns it, for setting
    // its fields. Valid at any time; one added during a hook walk of this state gets its first
    // hook on the next walk.
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<StateBehaviour, T>, "AddBehaviour takes a StateBehaviour type");
        auto behaviour = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *behaviour;
        behaviours_.push_back({std::move(behaviour), false});
        return ref;
    }
    // Takes `behaviour` out of this state: it gets no more hooks and is freed now, or at the end
    // of the hook walk that is running (so a behaviour may remove itself from its own hook). One
    // that is not in this state is ignored.
    void RemoveBehaviour(const StateBehaviour& behaviour);
    // How many behaviours the state holds (removed ones not counted).
    [[nodiscard]] std::size_t BehaviourCount() const;
    // The first behaviour of type T (or derived) in this state, or nullptr.
    template <class T>
    [[nodiscard]] T* GetBehaviour() const {
        for (const BehaviourSlot& slot : behaviours_)
            if (!slot.removed)
                if (auto* t = dynamic_cast<T*>(slot.behaviour.get())) return t;
        return nullptr;
    }

    // Adds a way out of this state, checked after the ones added before; returns this state so
    // transitions chain. The target may be a state added later.
    AnimatorState& AddTransition(TransitionDef def);
    // How many transitions leave this state.
    [[nodiscard]] std::size_t TransitionCount() const { return transitions_.size(); }

private:
    friend class Animator;

    struct BehaviourSlot {
        std::unique_ptr<StateBehaviour> behaviour;
        bool removed = false;
    };
    struct Transition {
        TransitionDef def;
        Ticks afterTicks = -1;  // from def.afterSeconds; -1: no wait
        AnimatorState* target = nullptr;  // found on first use (states are never removed)
        bool reported = false;            // its unknown target was reported
    };

    AnimatorState(Animator& animator, AnimatorStateDef def);
    // Frees the behaviours removed during a hook walk.
    void DropRemoved();

    Animator* animator_;
    std::string name_;
    Ticks lengthTicks_ = 0;
    bool loop_ = false;
    std::vector<BehaviourSlot> behaviours_;
    std::vector<Transition> transitions_;
};

}  // namespace engine
