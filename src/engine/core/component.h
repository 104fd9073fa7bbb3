#pragma once
// Components: the behaviours attached to scene objects, and the steps the engine calls on them.
//
// The engine calls, in this order over a component's life:
//   OnCreate      once, when its object is created (inside the creating call; for a loaded scene or
//                 an instantiated template, after the whole tree is built, so authored fields are
//                 set). An object created inactive is created when it first becomes active.
//   OnEnabled     after OnCreate, and each time the object becomes active in the hierarchy.
//   OnStart       once, at the beginning of the first frame after its creation, before that
//                 frame's updates.
//   OnPhysicsStep every fixed physics step (0.02 s of game time), then OnUpdate every frame, while
//                 the object is active in the hierarchy and not being destroyed.
//   contact and pointer steps, delivered after the physics step / from input;
//   OnDisabled    when the object stops being active in the hierarchy (and before destruction);
//   OnDestroy     at the end of the frame in which its object (or it) was destroyed.
//   OnAppPause(paused) / OnAppQuit  when the app goes to the background / comes back / quits:
//                 what is about leaving (music, a pause menu, an ad cut short), never the save;
//   OnSave        when the game is saved: after the pause to the background and the quit, and by
//                 the autosave while the game plays on; a component writes its rows of the save
//                 here, and the engine flushes them all in one transaction after the step.
// Nothing is called on a component after OnDestroy, and nothing at all on one whose object was
// destroyed before its OnCreate ran.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/bound_method.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/tween.h"

namespace engine {

class Engine;
class GameObject;
class Time;
struct Services;
struct Template;

// Payloads of the contact and pointer steps; defined by the physics and input layers.
class Collider;
struct Collision;
struct PointerEvent;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component is attached to.
    [[nodiscard]] GameObject& Object() const { return *object_; }
    [[nodiscard]] Engine& GetEngine() const { return *engine_; }
    [[nodiscard]] const Time& GetTime() const;
    [[nodiscard]] Services& GetServices() const;
    // A handle to this component (valid until its destruction step).
    [[nodiscard]] Ref<Component> SelfRef() const { return Ref<Component>(engine_, slot_, generation_); }
    // True once OnCreate has run.
    [[nodiscard]] bool IsCreated() const { return created_; }
    // True once OnStart has run.
    [[nodiscard]] bool IsStarted() const { return started_; }
    // True once a destroy of this component or of its object has been requested; it gets no
    // more steps, and goes at the end of the frame.
    [[nodiscard]] bool IsDestroying() const;

    // ---- steps (override what the behaviour needs) ----
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    // The defaults of these two only take the component out of their walk: a component that does
    // not override a step costs nothing per frame after its first one.
    virtual void OnPhysicsStep() { skipsPhysicsStep_ = true; }
    virtual void OnUpdate() { skipsUpdate_ = true; }
    virtual void OnDisabled() {}
    virtual void OnDestroy() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnSave() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}

protected:
    // ---- delayed and repeating calls of this component's own methods, in game time ----
    // Calls `method` once after `delaySeconds` (at the first frame at or past that moment).
    template <class T>
    void Invoke(void (T::*method)(), float delaySeconds) {
        Schedule(MethodKey::Of(method), Bind(method), delaySeconds, -1.0f);
    }
    // Calls `method` after `delaySeconds`, then every `periodSeconds` (a period <= 0 calls it once).
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delaySeconds, float periodSeconds) {
        Schedule(MethodKey::Of(method), Bind(method), delaySeconds, periodSeconds);
    }
    // Cancels every pending call of `method` on this component.
    template <class T>
    void CancelInvoke(void (T::*method)()) { Cancel(MethodKey::Of(method)); }
    // Cancels every pending delayed or repeating call on this component.
    void CancelInvoke();
    // True while a call of `method` on this component is pending.
    template <class T>
    [[nodiscard]] bool IsInvoking(void (T::*method)()) const { return Pending(MethodKey::Of(method)); }

    // ---- routines ----
    // Runs `routine` up to its first wait (inside this call), then resumes it as its waits end.
    RoutineHandle StartRoutine(Routine routine);
    // Stops one routine of this component (safe from inside it: it ends at its next suspension).
    void StopRoutine(RoutineHandle handle);
    // Stops every routine of this component.
    void StopAllRoutines();

    // ---- tweens of `target` started by this component (their completion runs only while it lives) ----
    TweenHandle TweenScale(GameObject& target, Vec3 to, float durationSeconds);
    TweenHandle TweenValue(GameObject& target, float from, float to, float durationSeconds, std::function<void(float)> apply);
    TweenHandle TweenColor(GameObject& target, std::function<Color()> read, std::function<void(const Color&)> apply,
                           Color to, float durationSeconds);

    // ---- objects ----
    // Builds `tmpl` under `parent` (nullptr: the scene root) at a world position and rotation; the
    // new tree's creation steps have run when this returns.
    GameObject& Instantiate(const Template& tmpl, GameObject* parent, Vec3 position, Quat rotation = kIdentityRotation);
    // Destroys `object` and its children at the end of this frame.
    void Destroy(GameObject& object);
    // Destroys `object` `delaySeconds` of game time from now.
    void Destroy(GameObject& object, float delaySeconds);

private:
    friend class Engine;
    friend class GameObject;
    friend void detail::NoteSubscription(const Ref<Component>& receiver, const std::shared_ptr<detail::SignalCore>& core);

    template <class T>
    std::function<void()> Bind(void (T::*method)()) {
        static_assert(std::is_base_of_v<Component, T>, "Invoke takes a method of a component");
        T* self = static_cast<T*>(this);
        return [self, method] { (self->*method)(); };
    }
    void Schedule(MethodKey key, std::function<void()> call, float delaySeconds, float periodSeconds);
    void Cancel(const MethodKey& key);
    [[nodiscard]] bool Pending(const MethodKey& key) const;
    // The destruction step's last act: takes this component's entries out of every signal it is
    // subscribed to, so its subscriptions end with it.
    void EndSubscriptions();

    Engine* engine_ = nullptr;
    GameObject* object_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t order_ = 0;  // attach order
    std::vector<RoutineId> routines_;  // routines this component started that may still run
    std::vector<std::weak_ptr<detail::SignalCore>> signals_;  // signals holding entries of this component
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnabled ran without a matching OnDisabled
    bool destroying_ = false;
    bool skipsUpdate_ = false;       // OnUpdate is the default: the frame walk passes it by
    bool skipsPhysicsStep_ = false;  // likewise for OnPhysicsStep
};

// A typed handle to `component` (valid until its destruction step).
template <class T>
Ref<T> RefTo(const T& component) {
    static_assert(std::is_base_of_v<Component, T>, "RefTo takes a component");
    return Ref<T>::StaticCast(component.SelfRef());
}

}  // namespace engine
