/*
 * Connects a component to the engine and to the signals it subscribes to. Calls for timing,
 * routines and tweens are forwarded to the engine together with the component itself, so the
 * engine knows on whose behalf they are made. For signals the component keeps weak notes, added on
 * subscribing and used up by EndSubscriptions, which removes its entries from the signals that
 * still exist.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

Ref<Component> RefOf(const Component& component) { return component.SelfRef(); }

void detail::NoteSubscription(const Ref<Component>& receiver, const std::shared_ptr<SignalCore>& core) {
    Component* component = receiver.Get();
    if (component == nullptr) return;
    // One note per signal however often it subscribes (a rewarded-ad pair joins the same two
    // lists for every ad); notes of signals that have gone are dropped on the way.
    std::erase_if(component->signals_, [](const std::weak_ptr<SignalCore>& noted) { return noted.expired(); });
    for (const std::weak_ptr<SignalCore>& noted : component->signals_)
        if (noted.lock() == core) return;
    // Held weakly, so a component never keeps a signal's list alive.
    component->signals_.push_back(core);
}

void Component::EndSubscriptions() {
    const Ref<Component> self = SelfRef();
    std::vector<std::weak_ptr<detail::SignalCore>> signals;
    // Emptying the member first means that changes to `signals_` while entries are dropped cannot
    // disturb the loop, and a second call finds nothing to do.
    signals.swap(signals_);
    for (const std::weak_ptr<detail::SignalCore>& noted : signals)
        if (const std::shared_ptr<detail::SignalCore> core = noted.lock()) core->DropReceiver(self);
}

// True as soon as either the component or its whole object is being destroyed.
bool Component::IsDestroying() const { return destroying_ || object_->IsDestroying(); }

const Time& Component::GetTime() const { return engine_->GetTime(); }

Services& Component::GetServices() const { return engine_->GetServices(); }

// The key identifies the call later: Cancel and Pending must be given an equal one.
void Component::Schedule(MethodKey key, std::function<void()> call, float delaySeconds, float periodSeconds) {
    engine_->ScheduleCall(*this, key, std::move(call), delaySeconds, periodSeconds);
}

void Component::Cancel(const MethodKey& key) { engine_->CancelCalls(*this, &key); }

// Passes null where Cancel passes a key, so no single method is picked out.
void Component::CancelInvoke() { engine_->CancelCalls(*this, nullptr); }

bool Component::Pending(const MethodKey& key) const { return engine_->HasPendingCall(*this, key); }

RoutineHandle Component::StartRoutine(Routine routine) { return engine_->StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { engine_->StopRoutine(*this, handle); }

void Component::StopAllRoutines() { engine_->StopAllRoutines(*this); }

// `target` may be another object than the component's own; `this` is passed separately.
TweenHandle Component::TweenScale(GameObject& target, Vec3 to, float durationSeconds) {
    return engine_->TweenScale(target, to, durationSeconds, this);
}

TweenHandle Component::TweenValue(GameObject& target, float from, float to, float durationSeconds,
                                  std::function<void(float)> apply) {
    return engine_->TweenValue(target, from, to, durationSeconds, std::move(apply), this);
}

// Takes a `read` function where TweenValue takes a fixed `from`, so the caller supplies no
// starting colour.
TweenHandle Component::TweenColor(GameObject& target, std::function<Color()> read, std::function<void(const Color&)> apply,
                                  Color to, float durationSeconds) {
    return engine_->TweenColor(target, std::move(read), std::move(apply), to, durationSeconds, this);
}

GameObject& Component::Instantiate(const Template& tmpl, GameObject* parent, Vec3 position, Quat rotation) {
    return engine_->Instantiate(tmpl, parent, position, rotation);
}

// Acts on the object passed in, not on this component.
void Component::Destroy(GameObject& object) { engine_->Destroy(object); }

void Component::Destroy(GameObject& object, float delaySeconds) { engine_->Destroy(object, delaySeconds); }

}  // namespace engine
