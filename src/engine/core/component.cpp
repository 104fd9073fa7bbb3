/*
 * Passes a component's requests for timing, routines, tweens and objects on to its engine, adding
 * the component itself wherever the work must end with it. The engine and object pointers are null
 * until the engine registers the component, so these helpers can't be used in a constructor;
 * OnCreate is the first step where they work. Nothing is stored here: the engine keeps the timers,
 * routines and tweens.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

Ref<Component> RefOf(const Component& component) { return component.SelfRef(); }

// Destroying an object marks the object but not its components, so both flags have to be looked
// at.
bool Component::IsDestroying() const { return destroying_ || object_->IsDestroying(); }

const Time& Component::GetTime() const { return engine_->GetTime(); }

Services& Component::GetServices() const { return engine_->GetServices(); }

void Component::Schedule(MethodKey key, std::function<void()> call, float delaySeconds, float periodSeconds) {
    engine_->ScheduleCall(*this, key, std::move(call), delaySeconds, periodSeconds);
}

void Component::Cancel(const MethodKey& key) { engine_->CancelCalls(*this, &key); }

// A null key matches every method, where the overload with a key cancels one.
void Component::CancelInvoke() { engine_->CancelCalls(*this, nullptr); }

bool Component::Pending(const MethodKey& key) const { return engine_->HasPendingCall(*this, key); }

RoutineHandle Component::StartRoutine(Routine routine) { return engine_->StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { engine_->StopRoutine(*this, handle); }

void Component::StopAllRoutines() { engine_->StopAllRoutines(*this); }

// Passing `this` ends the tween when this component is freed, even if `target` lives on.
TweenHandle Component::TweenScale(GameObject& target, Vec3 to, float durationSeconds) {
    return engine_->TweenScale(target, to, durationSeconds, this);
}

TweenHandle Component::TweenValue(GameObject& target, float from, float to, float durationSeconds,
                                  std::function<void(float)> apply) {
    return engine_->TweenValue(target, from, to, durationSeconds, std::move(apply), this);
}

TweenHandle Component::TweenColor(GameObject& target, std::function<Color()> read, std::function<void(const Color&)> apply,
                                  Color to, float durationSeconds) {
    return engine_->TweenColor(target, std::move(read), std::move(apply), to, durationSeconds, this);
}

GameObject& Component::Instantiate(const Template& tmpl, GameObject* parent, Vec3 position, Quat rotation) {
    return engine_->Instantiate(tmpl, parent, position, rotation);
}

void Component::Destroy(GameObject& object) { engine_->Destroy(object); }

void Component::Destroy(GameObject& object, float delaySeconds) { engine_->Destroy(object, delaySeconds); }

}  // namespace engine
