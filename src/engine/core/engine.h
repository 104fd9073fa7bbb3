#pragma once
// The engine: the object world, its frame loop, time, scheduling, routines, tweens and scenes.
//
// One frame (RunFrame) goes through these phases, in this order:
//   1. time      game time advances by one frame times the time scale;
//   2. begin     systems' OnFrameBegin (input is delivered here);
//   3. start     OnStart of every component created since the last start phase;
//   4. physics   for each fixed step (0.02 s of game time) due: components' OnPhysicsStep, then
//                systems' OnPhysicsStep (the physics world steps and delivers its contacts);
//   5. update    OnUpdate of every started, active component, in start order;
//   6. routines  routines waiting for the next frame, then delayed calls, repeating calls and
//                routine waits that are due, in order of their due time;
//   7. tweens    every running tween advances;
//   8. late      systems' OnFrameEnd (drawing);
//   9. end       requested destructions run (OnDisabled, OnDestroy, then the objects are freed),
//                then a requested scene load, whose start steps run in it (before the next draw).
// Everything is single-threaded. Work requested inside a phase never runs inside the same walk
// of a list: a raise walks a snapshot, destruction and scene loads wait for the end of the frame.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/bound_method.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/layers.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace engine {

struct TweenRecord;

// A layer of the engine that takes part in every frame (physics, input, drawing). The engine calls
// it but does not own it (see Engine::AddSystem).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Phase 2 of every frame, before the start steps (input is delivered here).
    virtual void OnFrameBegin(Engine& /*engine*/) {}
    // Each fixed step of phase 4, after the components' OnPhysicsStep (the physics world steps here).
    virtual void OnPhysicsStep(Engine& /*engine*/) {}
    // Phase 8 of every frame, after the tweens and before the destructions (drawing).
    virtual void OnFrameEnd(Engine& /*engine*/) {}
};

// How a scene load treats the world: Single replaces every object not marked to survive loads.
enum class SceneLoadMode { Single };

// How long each phase of the last frame took (for the debug overlay and benchmarks).
struct FrameStats {
    std::chrono::nanoseconds start{}, physics{}, update{}, routines{}, tweens{}, late{}, end{};
};

// The world of objects and the loop that runs it. The engine owns every object and component, the
// scenes, timers, routines, tweens and extensions; systems and the services' entries stay the
// app's. Below is what components and tools call; the bookkeeping that components, objects,
// handles, routine waits and tween handles do through it is private (they are its friends).
class Engine {
public:
    // An empty world at game time 0: no objects, systems, scenes or services.
    Engine();
    // Runs every live object's destruction step, then frees the routines left and the extensions
    // (newest first).
    ~Engine();
    // Not copyable: objects, handles, routines and tweens all point at their engine.
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine's clocks: the frame loop advances them; the time scale and frame rate are set here.
    [[nodiscard]] Time& GetTime() { return time_; }
    [[nodiscard]] const Time& GetTime() const { return time_; }
    // The outside parties; the app or a test fills the entries and owns what they point to.
    [[nodiscard]] Services& GetServices() { return services_; }
    // How long each phase of the last frame took (all zero before the first frame).
    [[nodiscard]] const FrameStats& LastFrameStats() const { return stats_; }
    // Adds a system between frames; the engine does not own it and calls it in the order added.
    void AddSystem(EngineSystem* system) { systems_.push_back(system); }
    // Takes `system` out of the frame, between frames (an unknown one is ignored); the caller still owns it.
    void RemoveSystem(EngineSystem* system);
    // Per-engine state of a layer (the physics world, the screen), owned by the engine: made on
    // first use with T(Engine&) (or T() when T has no such constructor), kept until the engine is
    // destroyed, after every object's destruction step. Returns the same object on every call.
    template <class T>
    T& Extension() {
        auto it = extensions_.find(std::type_index(typeid(T)));
        if (it == extensions_.end()) {
            std::shared_ptr<T> made;
            if constexpr (std::is_constructible_v<T, Engine&>) {
                made = std::make_shared<T>(*this);
            } else {
                made = std::make_shared<T>();
            }
            it = extensions_.emplace(std::type_index(typeid(T)), std::move(made)).first;
            extensionOrder_.push_back(it->second);
        }
        return *static_cast<T*>(it->second.get());
    }
    // The extension of type T if one was made (still the engine's), else nullptr; never makes one.
    template <class T>
    [[nodiscard]] T* FindExtension() const {
        auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Sets the step that ends every save step, once every component has written its part (the app
    // sends the analytics buffer and flushes the store here: one transaction a save step);
    // replaces any earlier one.
    void SetAfterSaveStep(std::function<void()> step) { afterSaveStep_ = std::move(step); }

    // ---- scenes ----
    // Registers (or replaces) the scene `name`; the engine keeps `build`, which creates its objects.
    void RegisterScene(std::string name, std::function<void(Engine&)> build);
    // True when a scene of that name is registered.
    [[nodiscard]] bool HasScene(std::string_view name) const;
    // Loads a registered scene: at the end of the current frame, or at once outside a frame.
    // Every object not marked to survive scene loads is destroyed first; the new objects' creation
    // steps, SceneLoaded and then their start steps all run within the load, so nothing drawn
    // after it shows the scene unstarted. Returns false (and loads nothing) for an unknown name.
    bool LoadScene(std::string_view name);
    // The name of the scene loaded last (set as its build begins); empty before the first load.
    [[nodiscard]] const std::string& ActiveSceneName() const { return activeScene_; }
    // Raised after a scene's objects have all run their creation step, before any of them starts.
    [[nodiscard]] Signal<const std::string&, SceneLoadMode>& SceneLoaded() { return sceneLoaded_; }

    // ---- objects ----
    // Creates an empty active object under `parent` (nullptr: a root of the scene; a parent being
    // destroyed is a misuse) and returns it; the engine owns it.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds `tmpl` under `parent` at a world position and rotation and returns its root; the
    // creation steps of the whole new tree have run when this returns. `tmpl` must outlive the
    // objects made from it.
    GameObject& Instantiate(const Template& tmpl, GameObject* parent, Vec3 position, Quat rotation = kIdentityRotation);
    // Requests the destruction of `object` and its children at the end of this frame.
    void Destroy(GameObject& object);
    // Requests the destruction of `object` after `delaySeconds` of game time.
    void Destroy(GameObject& object, float delaySeconds);
    // Requests the destruction of one component at the end of this frame.
    void Destroy(Component& component);
    // Runs `build` with component creation held back, then creates everything it added at once
    // (the way scenes and templates are built). Batches nest.
    void Batch(const std::function<void()>& build);

    // The object at a path of names from a root ("Canvas/Strip/Next"), or nullptr; objects being
    // destroyed are skipped.
    [[nodiscard]] GameObject* Find(std::string_view path) const;
    // The root objects in creation order (those being destroyed included).
    [[nodiscard]] const std::vector<GameObject*>& Roots() const { return roots_; }
    // Every object, roots in creation order, each followed by its subtree (those being destroyed
    // included).
    [[nodiscard]] std::vector<GameObject*> AllObjects() const;
    // Every object tagged `tag` and not being destroyed, in AllObjects order.
    [[nodiscard]] std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    // Every component of type T (or derived) on objects not being destroyed, in AllObjects order.
    // The answer is kept per type until the world's make-up changes (an object or component made
    // or destroyed, an object moved to another parent), so asking every frame costs a copy of the
    // list, not a walk of the world.
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        const std::vector<void*>& found = FoundOfType<T>();
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* t : found) out.push_back(static_cast<T*>(t));
        return out;
    }
    // The first of those, or nullptr.
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const {
        const std::vector<void*>& found = FoundOfType<T>();
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    // A number that changes whenever the world's make-up does (see FindObjectsOfType).
    [[nodiscard]] std::uint64_t WorldVersion() const { return worldVersion_; }
    // How many objects exist (those waiting for their destruction step included).
    [[nodiscard]] std::size_t ObjectCount() const { return liveObjects_; }

    // ---- frames and the app's lifecycle ----
    // Runs one frame (see the phases above); frames do not nest.
    void RunFrame();
    // Runs `count` frames one after another.
    void RunFrames(std::int64_t count);
    // True while RunFrame runs.
    [[nodiscard]] bool InFrame() const { return inFrame_; }
    // The app went to the background (true) or came back (false): every created component's
    // OnAppPause, then, going to the background, the save step. Coming back saves nothing.
    void AppPause(bool paused);
    // The app quits: every created component's OnAppQuit, then the save step.
    void AppQuit();
    // The save step: every created component's OnSave, then the after-save step. The pause, the
    // quit and the app's autosave (or the game asking for a save) each run it; nothing pauses.
    void Save();

    // ---- tweens (see tween.h); `by` is the component whose life the tween also ends with ----
    // Tweens `target`'s local scale to `to` (from the scale it has when it begins); returns its handle.
    TweenHandle TweenScale(GameObject& target, Vec3 to, float durationSeconds, const Component* by = nullptr);
    // Tweens a number from `from` to `to`, handing each value to `apply`; returns its handle.
    TweenHandle TweenValue(GameObject& target, float from, float to, float durationSeconds,
                           std::function<void(float)> apply, const Component* by = nullptr);
    // Tweens a colour from `read()` (read when it begins) to `to`, handing each one to `apply`;
    // returns its handle.
    TweenHandle TweenColor(GameObject& target, std::function<Color()> read, std::function<void(const Color&)> apply,
                           Color to, float durationSeconds, const Component* by = nullptr);
    // Holds every tween of `target` where it stands, and lets them go on.
    void PauseTweens(const GameObject& target);
    void ResumeTweens(const GameObject& target);
    // Ends every tween of `target` without completion actions.
    void CancelTweens(const GameObject& target);
    // True while a tween of `target` has not ended (a paused one counts).
    [[nodiscard]] bool IsTweening(const GameObject& target) const;
    // How many tweens have not ended, over every object.
    [[nodiscard]] std::size_t TweenCount() const;

private:
    template <class T>
    const std::vector<void*>& FoundOfType() const {
        TypeFound& found = foundOfType_[std::type_index(typeid(T))];
        if (found.version != worldVersion_) {
            found.items.clear();
            for (GameObject* object : AllObjects())
                if (!object->IsDestroying())
                    for (T* t : object->GetComponents<T>()) found.items.push_back(t);
            found.version = worldVersion_;
        }
        return found.items;
    }

    // ---- the bookkeeping behind components, objects, handles, routine waits and tween handles ----
    friend class Component;
    friend class GameObject;
    friend class TweenHandle;
    friend struct WaitSeconds;
    friend struct NextFrame;
    friend GameObject* detail::ResolveObject(const Engine* engine, std::uint32_t index, std::uint32_t generation);
    friend Component* detail::ResolveComponent(const Engine* engine, std::uint32_t index, std::uint32_t generation);

    // The occupant of a slot if its generation still matches, else nullptr (handle.h).
    GameObject* ResolveObject(std::uint32_t index, std::uint32_t generation) const;
    Component* ResolveComponent(std::uint32_t index, std::uint32_t generation) const;
    // Component's Invoke, InvokeRepeating, CancelInvoke and IsInvoking: `call` runs after the delay
    // (then every period > 0) while `owner` lives; `key` names the method (a null key: every one).
    void ScheduleCall(const Component& owner, MethodKey key, std::function<void()> call, float delaySeconds,
                      float periodSeconds);
    void CancelCalls(const Component& owner, const MethodKey* key);
    [[nodiscard]] bool HasPendingCall(const Component& owner, const MethodKey& key) const;
    // Component::StartRoutine and its stops: the engine takes the coroutine frame and ends it with `owner`.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineHandle handle);
    void StopAllRoutines(Component& owner);
    // The awaiters of routine.h: resume routine `id` after `seconds` of game time / next frame.
    void WakeRoutineAfter(RoutineId id, double seconds);
    void WakeRoutineNextFrame(RoutineId id);
    // GameObject: a component was attached; the object (and its subtree) became active / inactive
    // in the hierarchy; it moved from `oldParent`.
    void RegisterComponent(GameObject& object, Component& component);
    void OnActivated(GameObject& object);
    void OnDeactivated(GameObject& object);
    void OnReparented(GameObject& object, GameObject* oldParent);
    // TweenHandle: applies `change` to the tween if it has not ended; returns `handle`.
    TweenHandle& ConfigureTween(TweenHandle& handle, const std::function<void(TweenRecord&)>& change);
    [[nodiscard]] bool TweenActive(TweenId id) const;

    // ---- the engine's own state and phases ----
    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        std::uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        std::uint32_t generation = 1;
    };
    struct Timer {
        Ticks due = 0;
        std::uint64_t seq = 0;
        Ref<Component> owner;
        bool hasOwner = false;
        MethodKey key;
        std::function<void()> call;
        Ticks period = -1;
        RoutineId routine = 0;
        ObjectHandle destroyTarget;
        bool cancelled = false;
    };
    struct TimerLater {
        bool operator()(const Timer& a, const Timer& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    struct RoutineRecord {
        Routine::Handle handle;
        Ref<Component> owner;
        bool running = false;
        bool stopRequested = false;
    };

    void CreateComponent(Component& component);
    void CreatePending();
    void RunStarts();
    void RunPhysicsSteps();
    void RunUpdates();
    void RunTimers();
    void RunTweens();
    void RunDestruction();
    void DestroyNow(GameObject& object, std::vector<GameObject*>& freed);
    void FreeComponent(Component& component);
    void ResumeRoutine(RoutineId id);
    void DestroyRoutine(RoutineId id);
    void PerformSceneLoad(const std::string& name);
    void PushTimer(Timer timer);
    void CompactStepLists();
    void WalkSteppers(std::vector<Component*>& list, bool Component::*skips, void (Component::*step)());
    [[nodiscard]] bool Runnable(const Component& component) const;
    template <class Step>
    void ForEachCreated(Step step);

    Time time_;
    Services services_;
    std::vector<EngineSystem*> systems_;
    std::function<void()> afterSaveStep_;
    FrameStats stats_;

    std::vector<ObjectSlot> objectSlots_;
    std::vector<std::uint32_t> freeObjectSlots_;
    std::vector<ComponentSlot> componentSlots_;
    std::vector<std::uint32_t> freeComponentSlots_;
    std::vector<GameObject*> roots_;
    std::size_t liveObjects_ = 0;
    // Bumped by every change of the world's make-up; the per-type answers of FindObjectsOfType
    // hold the version they were found at (each T* kept as void*, cast back to the same T).
    std::uint64_t worldVersion_ = 1;
    struct TypeFound {
        std::uint64_t version = 0;
        std::vector<void*> items;
    };
    mutable std::unordered_map<std::type_index, TypeFound> foundOfType_;
    std::uint64_t nextOrder_ = 1;

    int batchDepth_ = 0;
    std::vector<Ref<Component>> pendingCreate_;
    std::vector<Ref<Component>> pendingStart_;
    // The started components whose update / physics step is their own, in start order. A
    // component that keeps the default step leaves its list during the walk that finds it out;
    // freed components leave at the end of the destruction batch that frees them, so the walks
    // touch only live components that have work to do.
    std::vector<Component*> updaters_;
    std::vector<Component*> physicsSteppers_;
    std::vector<const Component*> freedComponents_;  // freed in this destruction batch
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<Timer> timers_;  // a heap on (due, seq)
    std::uint64_t nextTimerSeq_ = 1;
    const Timer* runningTimer_ = nullptr;
    bool runningTimerCancelled_ = false;
    std::unordered_map<RoutineId, RoutineRecord> routines_;
    std::vector<RoutineId> nextFrameRoutines_;
    RoutineId nextRoutineId_ = 1;

    std::vector<std::unique_ptr<TweenRecord>> tweens_;
    TweenId nextTweenId_ = 1;
    Ticks physicsAccumulator_ = 0;

    std::unordered_map<std::string, std::function<void(Engine&)>> scenes_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    Signal<const std::string&, SceneLoadMode> sceneLoaded_;
    bool inFrame_ = false;
    bool loadingScene_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
    std::vector<std::shared_ptr<void>> extensionOrder_;  // released newest first
    bool tearingDown_ = false;
};

}  // namespace engine
