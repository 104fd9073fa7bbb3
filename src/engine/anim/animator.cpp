#include "engine/anim/animator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"

namespace engine {

namespace {

// Hooks that keep asking for other states (an enter that plays a state whose enter plays the
// first one) would otherwise never let the step end.
constexpr int kMaxChainedChanges = 16;

const std::string kNoState;

}  // namespace

AnimatorState& Animator::AddState(AnimatorStateDef def) {
    if (AnimatorState* existing = FindState(def.name)) {
        spdlog::error("[anim] {}: a second state named '{}'; the first one is kept", Where(), def.name);
        return *existing;
    }
    // The constructor is the animator's alone (states belong to exactly one animator).
    states_.push_back(std::unique_ptr<AnimatorState>(new AnimatorState(*this, std::move(def))));
    return *states_.back();
}

AnimatorState* Animator::FindState(std::string_view name) const {
    for (const auto& state : states_)
        if (state->Name() == name) return state.get();
    return nullptr;
}

const std::string& Animator::CurrentStateName() const { return current_ != nullptr ? current_->Name() : kNoState; }

bool Animator::IsInState(std::string_view name) const { return current_ != nullptr && current_->Name() == name; }

float Animator::NormalizedTime() const {
    if (current_ == nullptr || current_->lengthTicks_ <= 0) return 0.0f;
    const double passes = static_cast<double>(stateTicks_) / static_cast<double>(current_->lengthTicks_);
    return static_cast<float>(current_->loop_ ? passes : std::min(passes, 1.0));
}

bool Animator::Play(std::string_view name) {
    if (IsDestroying()) return false;
    AnimatorState* target = FindState(name);
    if (target == nullptr) {
        spdlog::error("[anim] {}: cannot play '{}', which is not a state; it stays in '{}'", Where(), name,
                      IsStarted() ? CurrentStateName() : std::string_view("(not started)"));
        return false;
    }
    if (!IsStarted()) {
        startState_ = target;
        return true;
    }
    ChangeTo(*target);
    return true;
}

void Animator::SetTrigger(std::string_view name) {
    if (!triggerNames_.contains(name)) {
        if (reportedTriggers_.emplace(name).second)
            spdlog::warn("[anim] {}: no transition waits for trigger '{}'; it is ignored", Where(), name);
        return;
    }
    if (!triggers_.contains(name)) triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const { return triggers_.contains(name); }

void Animator::SetParameter(std::string_view name, double value) {
    if (auto it = parameters_.find(name); it != parameters_.end()) {
        it->second = value;
    } else {
        parameters_.emplace(std::string(name), value);
    }
}

double Animator::Parameter(std::string_view name) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() ? it->second : 0.0;
}

void Animator::OnStart() {
    mode_ = updateMode;
    ReportUnknownTargets();
    if (states_.empty()) {
        spdlog::warn("[anim] {}: the animator has no states; it stays idle", Where());
        return;
    }
    AnimatorState* first = startState_;
    if (first == nullptr && !defaultState_.empty()) {
        first = FindState(defaultState_);
        if (first == nullptr)
            spdlog::error("[anim] {}: the default state '{}' is not a state; entering '{}' instead", Where(),
                          defaultState_, states_.front()->Name());
    }
    ChangeTo(first != nullptr ? *first : *states_.front());
}

void Animator::OnUpdate() {
    if (mode_ != AnimatorUpdate::Frame) {
        Component::OnUpdate();  // leaves the frame walk for good
        return;
    }
    // The frame's game time was already counted when a state was entered in this frame (at the
    // start, or by Play from a component that updated earlier), so it must not count again.
    Step(GetTime().FrameTicks(), GetTime().FrameCount() != entryFrame_);
}

void Animator::OnPhysicsStep() {
    if (mode_ != AnimatorUpdate::Physics) {
        Component::OnPhysicsStep();  // leaves the physics walk for good
        return;
    }
    Step(kPhysicsStepTicks, true);
}

void Animator::Step(Ticks ticks, bool counts) {
    if (ticks <= 0 || current_ == nullptr || IsDestroying()) return;
    const Ticks before = stateTicks_;
    if (counts) stateTicks_ += ticks;

    AnimatorState& state = *current_;
    // By index: nothing below runs a hook before the loop is left.
    for (std::size_t i = 0; i < state.transitions_.size(); ++i) {
        AnimatorState::Transition& transition = state.transitions_[i];
        if (!Holds(transition, before)) continue;
        AnimatorState* target = TargetOf(state, transition);
        if (target == nullptr) continue;
        if (!transition.def.trigger.empty()) ResetTrigger(transition.def.trigger);
        ChangeTo(*target);
        break;
    }
    if (current_ == nullptr || IsDestroying()) return;

    RunHooks(*current_, Hook::Update);
    if (pending_ != nullptr && !IsDestroying()) ChangeTo(*pending_);
}

void Animator::ChangeTo(AnimatorState& target) {
    if (hookDepth_ > 0) {
        pending_ = &target;
        return;
    }
    AnimatorState* next = &target;
    for (int changes = 0; next != nullptr; ++changes) {
        if (changes == kMaxChainedChanges) {
            spdlog::error("[anim] {}: its hooks keep changing the state ({} changes in a row, the last to '{}'); it "
                          "stays in '{}'",
                          Where(), kMaxChainedChanges, next->Name(), CurrentStateName());
            pending_ = nullptr;
            return;
        }
        pending_ = nullptr;
        if (current_ != nullptr) {
            RunHooks(*current_, Hook::Exit);
            if (IsDestroying()) return;
        }
        current_ = next;
        stateTicks_ = 0;
        entryFrame_ = GetTime().FrameCount();
        RunHooks(*current_, Hook::Enter);
        if (IsDestroying()) return;
        next = pending_;
    }
}

void Animator::RunHooks(AnimatorState& state, Hook hook) {
    ++hookDepth_;
    // Behaviours added by a hook join at the end of the list and wait for the next walk; removed
    // ones stay in place (marked) until the walk is over, so indices hold.
    const std::size_t count = state.behaviours_.size();
    for (std::size_t i = 0; i < count && !IsDestroying(); ++i) {
        if (state.behaviours_[i].removed) continue;
        StateBehaviour* behaviour = state.behaviours_[i].behaviour.get();
        switch (hook) {
            case Hook::Enter: behaviour->OnStateEnter(*this, state); break;
            case Hook::Update: behaviour->OnStateUpdate(*this, state); break;
            case Hook::Exit: behaviour->OnStateExit(*this, state); break;
        }
    }
    --hookDepth_;
    if (hookDepth_ == 0 && dropRemoved_) {
        dropRemoved_ = false;
        for (const auto& each : states_) each->DropRemoved();
    }
}

bool Animator::Holds(const AnimatorState::Transition& transition, Ticks before) const {
    const TransitionDef& def = transition.def;
    if (def.atEnd) {
        const Ticks length = current_->lengthTicks_;
        if (current_->loop_) {
            // Only the step that finishes a pass: a transition waiting for something else as
            // well then waits for the end of a later pass.
            if (stateTicks_ < length || stateTicks_ / length == before / length) return false;
        } else if (stateTicks_ < length) {
            return false;
        }
    }
    if (transition.afterTicks >= 0 && stateTicks_ < transition.afterTicks) return false;
    if (!def.trigger.empty() && !triggers_.contains(def.trigger)) return false;
    return std::all_of(def.conditions.begin(), def.conditions.end(),
                       [&](const Condition& condition) { return condition.Holds(Parameter(condition.parameter)); });
}

AnimatorState* Animator::TargetOf(const AnimatorState& from, AnimatorState::Transition& transition) {
    if (transition.target == nullptr) transition.target = FindState(transition.def.to);
    if (transition.target == nullptr && !transition.reported) {
        transition.reported = true;
        spdlog::error("[anim] {}: state '{}' has a transition to '{}', which is not a state; it is skipped", Where(),
                      from.Name(), transition.def.to);
    }
    return transition.target;
}

void Animator::ReportUnknownTargets() {
    for (const auto& state : states_)
        for (AnimatorState::Transition& transition : state->transitions_) TargetOf(*state, transition);
}

std::string Animator::Where() const { return Object().Path(); }

}  // namespace engine
