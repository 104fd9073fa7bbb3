/*
 * Builds a state from its definition, edits its behaviour and transition lists, and tests
 * conditions against parameter values. Times given in seconds become ticks once, when the state or
 * transition is made. Removing a behaviour takes one of two paths, chosen by the animator's
 * hookDepth_: outside a hook walk the slot is erased at once, inside one it is only marked, and
 * DropRemoved erases it later.
 */
#include "engine/anim/animator_state.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/anim/animator.h"

namespace engine {

bool Condition::Holds(double parameterValue) const {
    switch (test) {
        case Test::IsTrue: return parameterValue != 0.0;
        case Test::IsFalse: return parameterValue == 0.0;
        case Test::Greater: return parameterValue > value;
        case Test::Less: return parameterValue < value;
        // Exact, with no tolerance: a parameter computed as 0.1 + 0.2 does not equal 0.3.
        case Test::Equals: return parameterValue == value;
        case Test::NotEquals: return parameterValue != value;
    }
    return false;
}

AnimatorState::AnimatorState(Animator& animator, AnimatorStateDef def)
    : animator_(&animator), name_(std::move(def.name)), loop_(def.loop) {
    if (def.length < 0.0f) {
        spdlog::warn("[anim] {}: state '{}' has a negative length ({} s); it has no length", animator.Where(), name_,
                     def.length);
    }
    lengthTicks_ = SecondsToTicks(def.length);
    // Tested in ticks, so a positive length too short to make one tick loses its loop too.
    if (loop_ && lengthTicks_ == 0) {
        spdlog::warn("[anim] {}: state '{}' loops but has no length; it plays once", animator.Where(), name_);
        loop_ = false;
    }
}

AnimatorState::~AnimatorState() = default;

void AnimatorState::RemoveBehaviour(const StateBehaviour& behaviour) {
    auto it = std::find_if(behaviours_.begin(), behaviours_.end(), [&](const BehaviourSlot& slot) {
        // Matches by address and skips marked slots, so removing the same behaviour twice within
        // one walk does nothing more.
        return !slot.removed && slot.behaviour.get() == &behaviour;
    });
    if (it == behaviours_.end()) return;
    // A hook walk of this animator may be standing on this very behaviour (or walking the list
    // by index): it is only marked then, and freed when the walk is over.
    if (animator_->hookDepth_ > 0) {
        it->removed = true;
        animator_->dropRemoved_ = true;
    } else {
        behaviours_.erase(it);
    }
}

std::size_t AnimatorState::BehaviourCount() const {
    return static_cast<std::size_t>(
        std::count_if(behaviours_.begin(), behaviours_.end(), [](const BehaviourSlot& slot) { return !slot.removed; }));
}

AnimatorState& AnimatorState::AddTransition(TransitionDef def) {
    Transition transition;
    transition.afterTicks = def.afterSeconds < 0.0f ? -1 : SecondsToTicks(def.afterSeconds);
    // Must run before the move below, which may leave def.trigger empty.
    if (!def.trigger.empty()) animator_->triggerNames_.insert(def.trigger);
    transition.def = std::move(def);
    transitions_.push_back(std::move(transition));
    return *this;
}

void AnimatorState::DropRemoved() {
    std::erase_if(behaviours_, [](const BehaviourSlot& slot) { return slot.removed; });
}

}  // namespace engine
