/*
 * Keeps the world of objects and components and drives it one frame at a time. Objects and
 * components sit in slots with generation numbers, and the queues, timers and routines refer to
 * them by handle, so a freed one is found to be gone instead of being touched. A frame runs
 * starts, physics steps, updates, routines and timers, tweens, the systems' end step and then
 * destruction, with a requested scene load last. Destroy only marks and queues; memory is released
 * in RunDestruction, which lets the walks before it keep raw pointers. Steps may create, destroy,
 * start or cancel things while they run, so lists are swapped out, copied or walked by index
 * before component code is called.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <unordered_set>
#include <cassert>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/tween_record.h"

namespace engine {

namespace detail {
// Forwards a handle's index and generation to the engine. The engine pointer is dereferenced
// unchecked, so a caller must have a non-null one.
GameObject* ResolveObject(const Engine* engine, std::uint32_t index, std::uint32_t generation) {
    return engine->ResolveObject(index, generation);
}
Component* ResolveComponent(const Engine* engine, std::uint32_t index, std::uint32_t generation) {
    return engine->ResolveComponent(index, generation);
}
}  // namespace detail

namespace {
using Clock = std::chrono::steady_clock;

// Measures one phase by scope: the destructor overwrites `out` with the time since construction,
// so the referenced field must outlive the timer and holds the last run only, not a sum.
class PhaseTimer {
public:
    explicit PhaseTimer(std::chrono::nanoseconds& out) : out_(out), begin_(Clock::now()) {}
    ~PhaseTimer() { out_ = Clock::now() - begin_; }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    std::chrono::nanoseconds& out_;
    Clock::time_point begin_;
};
}  // namespace

Engine::Engine() = default;

// Ends the world in dependency order: objects with their steps, then leftover routines, then
// extensions. The flag set first makes StartRoutine refuse new routines while the destruction
// steps run.
Engine::~Engine() {
    // Everything still alive gets its destruction step, so singletons let go of their instance.
    tearingDown_ = true;
    for (GameObject* root : std::vector<GameObject*>(roots_)) Destroy(*root);
    RunDestruction();
    // Freeing a component already destroys its routines; this takes whatever records remain. A
    // coroutine handle does not free its frame by itself, so clearing the table alone would leak
    // the frames.
    for (auto& [id, record] : routines_)
        if (record.handle) record.handle.destroy();
    routines_.clear();
    // Extensions go after every object, newest first (a later one may lean on an earlier one).
    extensions_.clear();
    while (!extensionOrder_.empty()) extensionOrder_.pop_back();
}

// Does nothing if the system is not in the list. RunFrame loops over `systems_` directly, so call
// this outside the systems' own steps.
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// ---------------------------------------------------------------------------------------------
// Handles

GameObject* Engine::ResolveObject(std::uint32_t index, std::uint32_t generation) const {
    if (index >= objectSlots_.size()) return nullptr;
    const ObjectSlot& slot = objectSlots_[index];
    // A freed slot has its generation raised, so old handles stop matching. For example, a handle
    // to slot 5 at generation 3 gives null once the slot is at generation 4, even if a new object
    // lives there.
    return slot.generation == generation ? slot.object.get() : nullptr;
}

// Same check as for objects, but this slot holds a plain pointer: the component is owned by its
// object's `components_`, and FreeComponent clears the pointer.
Component* Engine::ResolveComponent(std::uint32_t index, std::uint32_t generation) const {
    if (index >= componentSlots_.size()) return nullptr;
    const ComponentSlot& slot = componentSlots_[index];
    return slot.generation == generation ? slot.component : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Objects and components

namespace {
// A free slot of `slots` (reusing a freed one first); its generation is already the next one.
template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeSlots) {
    // The slot freed last is reused first. The generation was already raised when it was freed, so
    // nothing has to be reset here.
    if (!freeSlots.empty()) {
        const std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    // Growing may move every slot, which is why the caller gets an index; a reference to a slot
    // must not be kept across another TakeSlot on the same list.
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}
}  // namespace

// Makes an object, gives it a slot and links it under `parent`, or among the roots when `parent`
// is null. The engine owns it through the slot; the parent and root lists hold plain pointers.
GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    const std::uint32_t index = TakeSlot(objectSlots_, freeObjectSlots_);
    ObjectSlot& slot = objectSlots_[index];
    slot.object.reset(new GameObject(*this, std::move(name)));
    GameObject& object = *slot.object;
    object.slot_ = index;
    object.generation_ = slot.generation;
    // Objects and components draw from one rising counter, so a smaller number always means
    // created or attached earlier.
    object.order_ = nextOrder_++;
    ++liveObjects_;
    ++worldVersion_;
    if (parent) {
        assert(!parent->IsDestroying() && "CreateObject: the parent is being destroyed");
        object.parent_ = parent;
        parent->children_.push_back(&object);
        // A child of a hidden parent starts out hidden, so components added to it wait for
        // OnActivated instead of being created at once.
        object.activeInHierarchy_ = parent->activeInHierarchy_;
        // Where the assert is compiled out, a child made under a dying parent is marked as dying
        // too and goes when DestroyNow walks that parent's children.
        object.destroying_ = parent->destroying_;
    } else {
        // Appending keeps the roots sorted by `order_`, since a new object has the highest number
        // so far. OnReparented's search relies on that sorting.
        roots_.push_back(&object);
    }
    return object;
}

// Gives the component its slot and its links back, then picks when it is created: at the end of
// the batch, right now, or on first activation. The links must be set before CreateComponent,
// because OnCreate may use them.
void Engine::RegisterComponent(GameObject& object, Component& component) {
    const std::uint32_t index = TakeSlot(componentSlots_, freeComponentSlots_);
    ComponentSlot& slot = componentSlots_[index];
    slot.component = &component;
    component.engine_ = this;
    component.object_ = &object;
    component.slot_ = index;
    component.generation_ = slot.generation;
    component.order_ = nextOrder_++;
    ++worldVersion_;
    if (batchDepth_ > 0) {
        pendingCreate_.push_back(component.SelfRef());
    } else if (object.ActiveInHierarchy()) {
        CreateComponent(component);
    }
    // An inactive object's components are created when it first becomes active (OnActivated).
}

// Runs OnCreate, then OnEnabled if the object is shown, and queues the start. A component already
// created, or going away, is left alone, so calling this twice has no effect.
void Engine::CreateComponent(Component& component) {
    GameObject& object = component.Object();
    if (component.created_ || component.destroying_ || object.IsDestroying()) return;
    // Set before the step, so that if OnCreate hides and shows its own object, OnActivated does
    // not create the component a second time. The `enabledCalled_` test below likewise avoids a
    // second OnEnabled.
    component.created_ = true;
    component.OnCreate();
    if (!component.destroying_ && object.ActiveInHierarchy() && !component.enabledCalled_) {
        component.enabledCalled_ = true;
        component.OnEnabled();
    }
    // Queued even when OnCreate hid the object: RunStarts drops it then, and OnActivated queues it
    // again. The same component may be queued twice; RunStarts skips one that has started.
    pendingStart_.push_back(component.SelfRef());
}

// Holds back creation steps while `build` runs, so they see the finished tree. Batches nest: only
// the outermost one, when the depth is back to 0, creates what was collected.
void Engine::Batch(const std::function<void()>& build) {
    ++batchDepth_;
    build();
    if (--batchDepth_ == 0) CreatePending();
}

void Engine::CreatePending() {
    // Creation steps may add more components (outside any batch now, so those are created at once).
    std::vector<Ref<Component>> pending;
    // Swapped out because creation steps may open batches of their own, which fill
    // `pendingCreate_` while this list is being walked.
    pending.swap(pendingCreate_);
    for (const Ref<Component>& ref : pending)
        if (Component* component = ref.Get())
            if (component->Object().ActiveInHierarchy()) CreateComponent(*component);
}

// Builds the tree inside a batch, so its components run OnCreate with the position and rotation
// already set. Called within another batch, it returns before those steps have run; they wait for
// the outer batch.
GameObject& Engine::Instantiate(const Template& tmpl, GameObject* parent, Vec3 position, Quat rotation) {
    GameObject* root = nullptr;
    Batch([&] {
        root = &CreateObject(tmpl.name, parent);
        // Only the address is kept, so the template has to stay alive for as long as this pointer
        // may be used.
        root->sourceTemplate_ = &tmpl;
        if (tmpl.build) tmpl.build(*root);
        // Set after `build`, so the caller's placement wins over whatever the template gave its
        // root.
        root->SetPosition(position);
        root->SetRotation(rotation);
    });
    return *root;
}

void Engine::OnActivated(GameObject& object) {
    // Walk the subtree that just became active: uncreated components are created, created ones
    // are enabled again.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        // A child that is hidden by its own setting stays hidden, and its whole branch is skipped
        // because its children are not pushed.
        if (!current->ActiveInHierarchy()) continue;
        for (const auto& owned : current->components_) {
            Component& component = *owned;
            if (component.destroying_) continue;
            if (!component.created_) {
                if (batchDepth_ > 0) continue;  // the batch creates it
                CreateComponent(component);
            } else if (!component.enabledCalled_) {
                // Marked before the call, so a nested walk of the same subtree started from
                // OnEnabled does not enable the component again.
                component.enabledCalled_ = true;
                component.OnEnabled();
            }
            // Created while shown, hidden before it could start: it starts now that it is shown.
            if (component.created_ && !component.started_) pendingStart_.push_back(component.SelfRef());
        }
        // Pushed in reverse, so the stack hands the children back in their own order: for children
        // A, B, C, A and all below it come before B.
        for (auto it = current->children_.rbegin(); it != current->children_.rend(); ++it) stack.push_back(*it);
    }
}

// Sends OnDisabled through the subtree. It needs no activity check, because `enabledCalled_` tells
// exactly which components had an OnEnabled still unmatched.
void Engine::OnDeactivated(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        for (const auto& owned : current->components_) {
            if (owned->enabledCalled_) {
                // Cleared before the step, so hiding the object again from inside OnDisabled does
                // not repeat it.
                owned->enabledCalled_ = false;
                owned->OnDisabled();
            }
        }
        for (auto it = current->children_.rbegin(); it != current->children_.rend(); ++it) stack.push_back(*it);
    }
}

// Keeps the root list right after a move. The object's `parent_` must already hold the new parent,
// since that is what decides whether it becomes a root.
void Engine::OnReparented(GameObject& object, GameObject* oldParent) {
    ++worldVersion_;
    if (oldParent == nullptr) std::erase(roots_, &object);
    if (object.parent_ == nullptr) {
        // Keep roots in creation order so every walk of the world is deterministic.
        auto at = std::upper_bound(roots_.begin(), roots_.end(), &object,
                                   [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; });
        // For example, with roots of order 1, 4 and 9, an object of order 6 goes in front of the
        // 9.
        roots_.insert(at, &object);
    }
}

// Marks the whole subtree at once, so its components get no more updates this frame, and leaves
// steps and freeing to RunDestruction. A second request for a dying object is ignored.
void Engine::Destroy(GameObject& object) {
    if (object.destroying_) return;
    ++worldVersion_;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        current->destroying_ = true;
        for (GameObject* child : current->children_) stack.push_back(child);
    }
    // Only the top of the tree is queued; DestroyNow reaches the children from it. A child
    // destroyed on its own earlier has its own entry, and DestroyNow sorts out the overlap.
    destroyQueue_.push_back(object.Handle());
}

// Leaves a timer without an owner, which RunTimers takes as a request to destroy the target.
// CancelCalls does not touch it, and it does nothing if the target is gone by then.
void Engine::Destroy(GameObject& object, float delaySeconds) {
    Timer timer;
    // A negative delay counts as 0, which means the next time RunTimers runs.
    timer.due = time_.GameTicks() + std::max<Ticks>(SecondsToTicks(delaySeconds), 0);
    timer.destroyTarget = object.Handle();
    PushTimer(std::move(timer));
}

// Marks one component and queues it. OnDisabled and OnDestroy come later, in RunDestruction, and
// the object itself stays.
void Engine::Destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    ++worldVersion_;
    ++component.Object().componentsVersion_;  // GetComponents leaves it out from now on
    componentDestroyQueue_.push_back(component.SelfRef());
}

// Matches the first part of the path against the roots and passes the rest on: for "A/B/C", a root
// named "A" is asked for "B/C". If several roots share the name, the next is tried when one lacks
// the rest.
GameObject* Engine::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->IsDestroying() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Lists every object in pre-order, roots in creation order. Hidden and dying objects are included,
// so callers must filter them.
std::vector<GameObject*> Engine::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(liveObjects_);
    std::vector<GameObject*> stack;
    for (GameObject* root : roots_) {
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* current = stack.back();
            stack.pop_back();
            out.push_back(current);
            for (auto it = current->children_.rbegin(); it != current->children_.rend(); ++it) stack.push_back(*it);
        }
    }
    return out;
}

// Walks the whole world on each call and includes hidden objects, so it is costly to call every
// frame.
std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (GameObject* object : AllObjects())
        if (!object->IsDestroying() && object->CompareTag(tag)) out.push_back(object);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Engine::RunDestruction() {
    // Destruction steps may destroy more; keep going until nothing is left to do.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        ++worldVersion_;
        std::vector<Ref<Component>> components;
        // Taken out of the queue first, so components destroyed by the steps below land in an
        // empty queue and are handled on the next turn of the outer loop.
        components.swap(componentDestroyQueue_);
        for (const Ref<Component>& ref : components) {
            Component* component = ref.Get();
            if (component == nullptr || component->Object().IsDestroying()) continue;  // goes with its object
            if (component->enabledCalled_) {
                component->enabledCalled_ = false;
                component->OnDisabled();
            }
            // A component that was not created, such as one on an object never shown, gets no
            // OnDestroy.
            if (component->created_) component->OnDestroy();
            component->EndSubscriptions();
            GameObject& object = component->Object();
            auto owned = std::find_if(object.components_.begin(), object.components_.end(),
                                      [&](const auto& p) { return p.get() == component; });
            // Moving the owner out keeps the component alive past the erase, so FreeComponent can
            // still release its slot and routines. It is deleted at the end of this turn.
            std::unique_ptr<Component> keep = std::move(*owned);
            object.components_.erase(owned);
            FreeComponent(*keep);
        }

        std::vector<ObjectHandle> objects;
        // As with the components, objects destroyed during these steps are queued for the next
        // turn, not added to the list being walked.
        objects.swap(destroyQueue_);
        std::vector<GameObject*> freed;
        for (const ObjectHandle& handle : objects)
            if (GameObject* object = handle.Get()) DestroyNow(*object, freed);
        // Free after every destruction step of the batch ran, so OnDestroy may still look at the
        // other objects going with it. A child destroyed earlier in the batch than its parent
        // comes before it in `freed`, so the order alone does not say whether the parent still
        // lives: an object leaves its parent's children only when that parent stays.
        const std::unordered_set<const GameObject*> going(freed.begin(), freed.end());
        // Backwards through a pre-order list, so within one walked tree the children are freed
        // before their parent.
        for (auto it = freed.rbegin(); it != freed.rend(); ++it) {
            GameObject* object = *it;
            // Before the object is deleted, so routine frames end while the component they may
            // refer to still exists.
            for (auto& component : object->components_) FreeComponent(*component);
            if (object->parent_ == nullptr) {
                std::erase(roots_, object);
            } else if (!going.contains(object->parent_)) {
                std::erase(object->parent_->children_, object);
            }
            ObjectSlot& slot = objectSlots_[object->slot_];
            // Raised before the object is deleted, so handles to it already give null while its
            // destructor and those of its components run.
            ++slot.generation;
            freeObjectSlots_.push_back(object->slot_);
            --liveObjects_;
            slot.object.reset();
        }
    }
    ++worldVersion_;  // the freed objects and components have left the world
    CompactStepLists();
}

// Runs OnDisabled and OnDestroy over a subtree and lists the objects in `freed`; it releases no
// memory. RunDestruction does that once the whole batch has had its steps.
void Engine::DestroyNow(GameObject& object, std::vector<GameObject*>& freed) {
    // Pre-order: the object's components, then its children's.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        // Reached when a child was destroyed separately before its parent in the same batch. Its
        // subtree was walked then, and walking it again would repeat OnDestroy.
        if (std::find(freed.begin(), freed.end(), current) != freed.end()) continue;
        current->destroying_ = true;
        freed.push_back(current);
        for (const auto& owned : current->components_) {
            Component& component = *owned;
            if (component.enabledCalled_) {
                component.enabledCalled_ = false;
                component.OnDisabled();
            }
            if (component.created_) component.OnDestroy();
            component.EndSubscriptions();
        }
        // Read after the component steps, so a child that OnDestroy attached to this object goes
        // as well.
        for (auto it = current->children_.rbegin(); it != current->children_.rend(); ++it) stack.push_back(*it);
    }
}

// Cuts the engine's ties to a component about to be deleted: its routines, its slot and its place
// in the step lists. The caller deletes the memory afterwards.
void Engine::FreeComponent(Component& component) {
    component.destroying_ = true;
    // Only started components are in the update and physics lists. The address is noted here, and
    // CompactStepLists removes them all in one pass.
    if (component.started_) freedComponents_.push_back(&component);
    // Works on a copy because DestroyRoutine erases each id from `component.routines_`.
    for (RoutineId id : std::vector<RoutineId>(component.routines_)) DestroyRoutine(id);
    component.routines_.clear();
    ComponentSlot& slot = componentSlots_[component.slot_];
    // From here the component's handles give null. Timers and tweens that still name it are not
    // searched for; they are dropped when next looked at.
    ++slot.generation;
    slot.component = nullptr;
    freeComponentSlots_.push_back(component.slot_);
}

void Engine::CompactStepLists() {
    // Only a batch that freed started components has anything to take out of the step lists.
    if (!freedComponents_.empty()) {
        // The freed objects' memory is gone but no component was made since, so their addresses
        // still name exactly them.
        std::sort(freedComponents_.begin(), freedComponents_.end());
        // Compares addresses only and must not look inside `c`, whose memory is already freed. The
        // binary search depends on the sort above.
        const auto freed = [this](const Component* c) {
            return std::binary_search(freedComponents_.begin(), freedComponents_.end(), c);
        };
        std::erase_if(updaters_, freed);
        std::erase_if(physicsSteppers_, freed);
        freedComponents_.clear();
    }
    // Ended tweens are erased here and not where they end, so the list does not shrink under the
    // loop in RunTweens.
    std::erase_if(tweens_, [](const std::unique_ptr<TweenRecord>& tween) { return tween->ended; });
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> build) { scenes_[std::move(name)] = std::move(build); }

bool Engine::HasScene(std::string_view name) const { return scenes_.contains(std::string(name)); }

// Accepts a request for a known scene; true means accepted. During a frame or another load it only
// notes the name, and a later request replaces an earlier one. Otherwise the scene is loaded
// before this returns.
bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        spdlog::error("[scene] no scene named \"{}\"", name);
        return false;
    }
    pendingScene_ = std::string(name);
    if (!inFrame_ && !loadingScene_) {
        while (pendingScene_) {  // a scene's creation steps may ask for another scene
            const std::string next = std::move(*pendingScene_);
            // Cleared before the load, so a request made while loading counts as a new one and
            // keeps the loop going.
            pendingScene_.reset();
            PerformSceneLoad(next);
        }
    }
    return true;
}

// Replaces the current scene. The order matters: old objects go first, the new tree is built and
// created as one batch, listeners hear of it, and then the start steps run.
void Engine::PerformSceneLoad(const std::string& name) {
    loadingScene_ = true;
    // The flag is read on roots only, so an object survives a load only if the root above it does.
    for (GameObject* root : std::vector<GameObject*>(roots_))
        if (!root->surviveSceneLoads_) Destroy(*root);
    RunDestruction();
    activeScene_ = name;
    const auto build = scenes_.at(name);  // a copy: a scene may register scenes while it builds
    Batch([&] { build(*this); });
    sceneLoaded_.Raise(activeScene_, SceneLoadMode::Single);
    // A scene may hold a second copy of a long-lived object, which destroys itself on creation.
    RunDestruction();
    // The scene's start steps run as part of its load, so whatever draws next (a window after
    // the frame that asked for the load, a screenshot) never sees it unstarted: its texts empty,
    // its money 0, every popup of its template showing.
    RunStarts();
    RunDestruction();
    loadingScene_ = false;
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::RunFrames(std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i) RunFrame();
}

// The test before each update or physics step. Requiring `started_` means no component is updated
// before its OnStart.
bool Engine::Runnable(const Component& component) const {
    return component.started_ && !component.destroying_ && !component.Object().IsDestroying() &&
           component.Object().ActiveInHierarchy();
}

// Runs one frame. Each phase sits in its own block so that its PhaseTimer writes the figure when
// the block ends; the scene load counts towards `stats_.end`.
void Engine::RunFrame() {
    assert(!inFrame_ && "RunFrame: frames do not nest");
    inFrame_ = true;
    time_.BeginFrame();
    for (EngineSystem* system : systems_) system->OnFrameBegin(*this);
    {
        PhaseTimer t(stats_.start);
        RunStarts();
    }
    {
        PhaseTimer t(stats_.physics);
        RunPhysicsSteps();
    }
    {
        PhaseTimer t(stats_.update);
        RunUpdates();
    }
    {
        PhaseTimer t(stats_.routines);
        RunTimers();
    }
    {
        PhaseTimer t(stats_.tweens);
        RunTweens();
    }
    {
        PhaseTimer t(stats_.late);
        for (EngineSystem* system : systems_) system->OnFrameEnd(*this);
    }
    {
        PhaseTimer t(stats_.end);
        RunDestruction();
        inFrame_ = false;
        // Loaded only after this frame's destruction, when no walk is holding pointers to the old
        // scene's components. It loops because a scene may ask for another.
        while (pendingScene_) {
            const std::string name = std::move(*pendingScene_);
            pendingScene_.reset();
            PerformSceneLoad(name);
        }
    }
    inFrame_ = false;
}

void Engine::RunStarts() {
    // A start step may create objects; they start in this same phase, before any update. A
    // component hidden again before it could start leaves the list: showing its object puts it
    // back (OnActivated), so a hidden panel's components cost no frame anything.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> pending;
        // A start step may fill `pendingStart_` again, so the list is walked as a separate copy
        // and the outer loop comes back for the new entries.
        pending.swap(pendingStart_);
        for (const Ref<Component>& ref : pending) {
            Component* component = ref.Get();
            if (component == nullptr || component->started_ || component->destroying_ || component->Object().IsDestroying())
                continue;
            if (!component->Object().ActiveInHierarchy()) continue;
            // Set before OnStart, so a second entry for the same component is skipped. Both step
            // lists end up in start order, which is the order of updates.
            component->started_ = true;
            updaters_.push_back(component);
            physicsSteppers_.push_back(component);
            component->OnStart();
        }
    }
}

// Turns uneven frame time into fixed steps and carries the rest over. With steps of 0.02 s and
// frames of 0.05 s, the first frame runs 2 and keeps 0.01 s, and the next has 0.06 s and runs 3. A
// short frame may run none.
void Engine::RunPhysicsSteps() {
    physicsAccumulator_ += time_.FrameTicks();
    while (physicsAccumulator_ >= kPhysicsStepTicks) {
        physicsAccumulator_ -= kPhysicsStepTicks;
        time_.inPhysicsStep_ = true;
        // Components step before the systems, so a system works with what the components did in
        // this same step.
        WalkSteppers(physicsSteppers_, &Component::skipsPhysicsStep_, &Component::OnPhysicsStep);
        for (EngineSystem* system : systems_) system->OnPhysicsStep(*this);
        time_.inPhysicsStep_ = false;
    }
}

void Engine::RunUpdates() { WalkSteppers(updaters_, &Component::skipsUpdate_, &Component::OnUpdate); }

// Calls `step` on each runnable component and closes the gaps in the list in the same pass. With
// A, B, C where B skips, A stays at 0, C moves to 1 and the last place is erased.
void Engine::WalkSteppers(std::vector<Component*>& list, bool Component::*skips, void (Component::*step)()) {
    // Nothing is freed during a walk (destruction waits for the end of the frame), so the list's
    // pointers stay valid throughout. Components started during it (starts happen in phase 3
    // only) would join at the end and run from the next walk.
    const std::size_t count = list.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // The default step sets this flag on its first call, so the component is dropped on the
        // following walk. Nothing here clears the flag or puts the component back.
        if (component->*skips) continue;
        // Kept before the runnable test, so a hidden component holds its place and is updated
        // again once shown.
        list[kept++] = component;
        if (Runnable(*component)) (component->*step)();
    }
    // Erases only up to the length taken at the start, so anything appended during the walk stays.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(count));
}

// ---------------------------------------------------------------------------------------------
// Delayed calls, repeating calls and routine waits

void Engine::PushTimer(Timer timer) {
    // Numbers the timers in the order they were pushed. RunTimers compares this with its cutoff,
    // so each new timer must come through here.
    timer.seq = nextTimerSeq_++;
    timers_.push_back(std::move(timer));
    std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
}

void Engine::ScheduleCall(const Component& owner, MethodKey key, std::function<void()> call, float delaySeconds,
                          float periodSeconds) {
    Timer timer;
    timer.due = time_.GameTicks() + SecondsToTicks(delaySeconds);
    timer.owner = owner.SelfRef();
    timer.hasOwner = true;
    timer.key = key;
    timer.call = std::move(call);
    // A period of 0 or less becomes -1, meaning once. A tiny positive period that converts to 0
    // ticks becomes 1, so it still repeats.
    timer.period = periodSeconds > 0.0f ? std::max<Ticks>(SecondsToTicks(periodSeconds), 1) : -1;
    PushTimer(std::move(timer));
}

// Cancels the owner's calls of `key`, or all of them when `key` is null. Timers are only marked,
// because removing them from the middle would break the heap; RunTimers discards them when they
// reach the front.
void Engine::CancelCalls(const Component& owner, const MethodKey* key) {
    const Ref<Component> self = owner.SelfRef();
    for (Timer& timer : timers_)
        if (timer.hasOwner && timer.routine == 0 && timer.owner == self && (key == nullptr || timer.key == *key))
            timer.cancelled = true;
    // The call being run has been taken out of `timers_`, so the loop above misses it. This flag
    // stops RunTimers from putting a repeating call back when it cancels itself.
    if (runningTimer_ && runningTimer_->hasOwner && runningTimer_->owner == self &&
        (key == nullptr || runningTimer_->key == *key))
        runningTimerCancelled_ = true;
}

// A single call no longer counts as pending while it runs, so a method may test this and schedule
// itself again.
bool Engine::HasPendingCall(const Component& owner, const MethodKey& key) const {
    const Ref<Component> self = owner.SelfRef();
    for (const Timer& timer : timers_)
        if (!timer.cancelled && timer.hasOwner && timer.routine == 0 && timer.owner == self && timer.key == key) return true;
    // A repeating call running right now is still pending (it will come again).
    return runningTimer_ && !runningTimerCancelled_ && runningTimer_->period > 0 && runningTimer_->owner == self &&
           runningTimer_->key == key;
}

// Resumes the routines waiting for a frame, then runs what is due, earliest first. Whether an
// object is shown is not checked, so delayed calls and routines go on while it is hidden.
void Engine::RunTimers() {
    std::vector<RoutineId> nextFrame;
    // Swapped out, so a routine that waits for a frame again is queued for the next run and not
    // resumed twice in this one.
    nextFrame.swap(nextFrameRoutines_);
    for (RoutineId id : nextFrame) ResumeRoutine(id);

    const Ticks now = time_.GameTicks();
    const std::uint64_t cutoff = nextTimerSeq_;  // what is scheduled from here on waits a frame
    std::vector<Timer> deferred;
    while (!timers_.empty() && timers_.front().due <= now) {
        std::pop_heap(timers_.begin(), timers_.end(), TimerLater{});
        Timer timer = std::move(timers_.back());
        timers_.pop_back();
        if (timer.cancelled) continue;
        // Without this, a call that schedules itself with no delay would be due at once and the
        // loop would not end. Such timers are set aside until the loop is over.
        if (timer.seq >= cutoff) {
            deferred.push_back(std::move(timer));
            continue;
        }
        if (timer.routine != 0) {
            ResumeRoutine(timer.routine);
            continue;
        }
        if (!timer.hasOwner) {
            if (GameObject* target = timer.destroyTarget.Get()) Destroy(*target);
            continue;
        }
        Component* owner = timer.owner.Get();
        if (owner == nullptr || owner->destroying_ || owner->Object().IsDestroying()) continue;
        // Lets CancelCalls and HasPendingCall see the running call. It points at the local
        // `timer`, so it must be reset before that goes out of scope.
        runningTimer_ = &timer;
        runningTimerCancelled_ = false;
        timer.call();
        runningTimer_ = nullptr;
        if (timer.period > 0 && !runningTimerCancelled_ && timer.owner.IsAlive()) {
            // Counts from the planned moment, not from now, so lateness does not add up. With
            // period 10 and due 100, a run at 104 plans 110. A run at 125 finds 110 already past
            // and plans 126; the missed calls are dropped.
            timer.due += timer.period;
            if (timer.due <= now) timer.due = now + 1;  // never more than once a frame
            const std::uint64_t seq = timer.seq;
            timers_.push_back(std::move(timer));
            timers_.back().seq = seq;  // keeps its place among calls due at the same tick
            std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
        }
    }
    for (Timer& timer : deferred) {
        // Pushed directly and not through PushTimer, so these timers keep the sequence numbers
        // they were given when scheduled.
        timers_.push_back(std::move(timer));
        std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
    }
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // After Release this function is responsible for the coroutine frame, which is why the refusal
    // below destroys it.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (owner.destroying_ || owner.Object().IsDestroying() || tearingDown_) {
        handle.destroy();
        return {};
    }
    const RoutineId id = nextRoutineId_++;
    // Must be set before the first resume, because the waits read the engine and the id from the
    // promise.
    handle.promise().engine = this;
    handle.promise().id = id;
    routines_.emplace(id, RoutineRecord{handle, owner.SelfRef(), false, false});
    owner.routines_.push_back(id);
    // The record is in place before the routine runs, so it can be found by id from inside. If it
    // finishes without waiting, the returned handle names a routine already gone, and stopping it
    // does nothing.
    ResumeRoutine(id);
    return RoutineHandle{id};
}

// Runs a routine to its next wait or its end. Ids are not reused, so a wake-up left over from a
// stopped routine finds no record and is ignored.
void Engine::ResumeRoutine(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    Component* owner = it->second.owner.Get();
    if (owner == nullptr) {
        DestroyRoutine(id);
        return;
    }
    if (owner->destroying_ || owner->Object().IsDestroying()) return;  // goes with its owner at the end of the frame
    // While this is set, DestroyRoutine only notes the request. Destroying a coroutine frame that
    // is still executing is undefined behaviour.
    it->second.running = true;
    Routine::Handle handle = it->second.handle;
    handle.resume();
    it = routines_.find(id);  // the routine may have started others and rehashed the table
    if (it == routines_.end()) return;
    it->second.running = false;
    if (handle.done() || it->second.stopRequested) DestroyRoutine(id);
}

void Engine::DestroyRoutine(RoutineId id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    if (it->second.running) {  // stopped from inside itself: ends when it suspends
        it->second.stopRequested = true;
        return;
    }
    Routine::Handle handle = it->second.handle;
    if (Component* owner = it->second.owner.Get()) std::erase(owner->routines_, id);
    // Record first, frame second: destroying the frame runs the destructors of its locals, and one
    // that calls back into the engine then finds no such routine.
    routines_.erase(it);
    handle.destroy();
}

// A handle to another component's routine is ignored, as is one to a routine that has ended.
void Engine::StopRoutine(Component& owner, RoutineHandle handle) {
    auto it = routines_.find(handle.id);
    if (it == routines_.end() || !(it->second.owner == owner.SelfRef())) return;
    DestroyRoutine(handle.id);
}

void Engine::StopAllRoutines(Component& owner) {
    // A copy, because each DestroyRoutine call takes its id out of the list.
    for (RoutineId id : std::vector<RoutineId>(owner.routines_)) DestroyRoutine(id);
}

// The nonzero routine id is what tells RunTimers that this is a wake-up, so 0 must stay unused as
// an id.
void Engine::WakeRoutineAfter(RoutineId id, double seconds) {
    Timer timer;
    timer.due = time_.GameTicks() + SecondsToTicks(seconds);
    timer.routine = id;
    PushTimer(std::move(timer));
}

// RunTimers empties this list before resuming anyone, so a routine waiting again from there is
// resumed in the following frame.
void Engine::WakeRoutineNextFrame(RoutineId id) { nextFrameRoutines_.push_back(id); }

// Passes the wait on to the engine named in the promise. StartRoutine fills that in, so a
// coroutine using this wait has to be started through it.
void WaitSeconds::await_suspend(Routine::Handle handle) const {
    handle.promise().engine->WakeRoutineAfter(handle.promise().id, seconds);
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    handle.promise().engine->WakeRoutineNextFrame(handle.promise().id);
}

void Routine::promise_type::unhandled_exception() noexcept {
    spdlog::critical("[routine] an exception escaped a routine; routines must handle their own errors");
    std::terminate();
}

// ---------------------------------------------------------------------------------------------
// App lifecycle

template <class Step>
void Engine::ForEachCreated(Step step) {
    // Collects handles first and resolves each just before its step, because a step may change the
    // world's lists. Hidden objects take part; components created along the way do not.
    std::vector<Ref<Component>> all;
    for (GameObject* object : AllObjects())
        for (const auto& component : object->components_)
            if (component->created_ && !component->destroying_) all.push_back(component->SelfRef());
    for (const Ref<Component>& ref : all)
        if (Component* component = ref.Get()) step(*component);
}

// The pause and the quit end with a save, after their own steps, so that what those steps change
// (an ad's report of its cancel) lands in the same flush.
void Engine::AppPause(bool paused) {
    ForEachCreated([paused](Component& component) { component.OnAppPause(paused); });
    if (paused) Save();
}

void Engine::AppQuit() {
    ForEachCreated([](Component& component) { component.OnAppQuit(); });
    Save();
}

// Lets each created component write its rows, then calls the after-save hook once, if set. The
// hook must come last so that it covers all the rows.
void Engine::Save() {
    ForEachCreated([](Component& component) { component.OnSave(); });
    if (afterSaveStep_) afterSaveStep_();
}

// ---------------------------------------------------------------------------------------------
// Tweens

namespace {
// Fills in what the three kinds share; the caller adds the id and the values. `hasBy` tells a
// tween with no starter from one whose starter has died, and only the second is stopped.
std::unique_ptr<TweenRecord> NewTween(TweenRecord::Kind kind, GameObject& target, float duration, const Component* by,
                                      std::int64_t frame) {
    auto tween = std::make_unique<TweenRecord>();
    tween->kind = kind;
    tween->target = target.Handle();
    if (by) {
        tween->by = by->SelfRef();
        tween->hasBy = true;
    }
    tween->duration = SecondsToTicks(duration);
    tween->createdFrame = frame;
    return tween;
}
}  // namespace

// Stores only the goal. The starting scale is read when the tween begins, after any delay, so it
// picks up changes made until then.
TweenHandle Engine::TweenScale(GameObject& target, Vec3 to, float durationSeconds, const Component* by) {
    auto tween = NewTween(TweenRecord::Kind::Scale, target, durationSeconds, by, time_.FrameCount());
    tween->id = nextTweenId_++;
    tween->toScale = to;
    tweens_.push_back(std::move(tween));
    // The handle holds an id and not a pointer, so it can outlive the record: a lookup then simply
    // finds nothing.
    return TweenHandle(this, tweens_.back()->id);
}

TweenHandle Engine::TweenValue(GameObject& target, float from, float to, float durationSeconds,
                               std::function<void(float)> apply, const Component* by) {
    auto tween = NewTween(TweenRecord::Kind::Value, target, durationSeconds, by, time_.FrameCount());
    tween->id = nextTweenId_++;
    tween->fromValue = from;
    tween->toValue = to;
    tween->applyValue = std::move(apply);
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, tweens_.back()->id);
}

// `read` is called once, when the tween begins, to get the starting colour; `apply` is called on
// each step after that.
TweenHandle Engine::TweenColor(GameObject& target, std::function<Color()> read, std::function<void(const Color&)> apply,
                               Color to, float durationSeconds, const Component* by) {
    auto tween = NewTween(TweenRecord::Kind::Color, target, durationSeconds, by, time_.FrameCount());
    tween->id = nextTweenId_++;
    tween->readColor = std::move(read);
    tween->applyColor = std::move(apply);
    tween->toColor = to;
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, tweens_.back()->id);
}

// Applies `change` to a tween still under way and ignores one that has ended or is unknown. The
// same handle is returned, so settings can be chained.
TweenHandle& Engine::ConfigureTween(TweenHandle& handle, const std::function<void(TweenRecord&)>& change) {
    for (auto& tween : tweens_)
        if (tween->id == handle.Id()) {
            if (!tween->ended) change(*tween);
            break;
        }
    return handle;
}

bool Engine::TweenActive(TweenId id) const {
    for (const auto& tween : tweens_)
        if (tween->id == id) return !tween->ended;
    return false;
}

// Touches only the tweens the target has now; one started later is not paused.
void Engine::PauseTweens(const GameObject& target) {
    for (auto& tween : tweens_)
        if (tween->target == target.Handle()) tween->paused = true;
}

void Engine::ResumeTweens(const GameObject& target) {
    for (auto& tween : tweens_)
        if (tween->target == target.Handle()) tween->paused = false;
}

// Ends them where they stand, without running their completion actions. The records stay in the
// list until CompactStepLists, so this may be called from inside RunTweens.
void Engine::CancelTweens(const GameObject& target) {
    for (auto& tween : tweens_)
        if (tween->target == target.Handle()) tween->ended = true;
}

// A paused or still delayed tween counts as tweening.
bool Engine::IsTweening(const GameObject& target) const {
    for (const auto& tween : tweens_)
        if (!tween->ended && tween->target == target.Handle()) return true;
    return false;
}

std::size_t Engine::TweenCount() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->ended; }));
}

void Engine::RunTweens() {
    const Ticks step = time_.FrameTicks();
    const std::int64_t frame = time_.FrameCount();
    // Completion actions may start tweens (they begin next frame) or cancel others.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        // The list holds pointers, so this reference stays good when an action starts a tween and
        // the list grows.
        TweenRecord& tween = *tweens_[i];
        // A tween does not move in the frame that created it, which leaves the caller time to
        // configure it first.
        if (tween.ended || tween.paused || tween.createdFrame >= frame) continue;
        GameObject* target = tween.target.Get();
        // With the target or the starter gone, the tween ends without its completion action.
        if (target == nullptr || target->IsDestroying() || (tween.hasBy && !tween.by.IsAlive())) {
            tween.ended = true;
            continue;
        }
        Ticks advance = step;
        if (!tween.begun) {
            // Uses up the delay, and the part of the step beyond it already counts as movement.
            // With delay 30 and steps of 16, the first leaves 14, and the second begins the tween
            // with an advance of 2.
            if (tween.delay > advance) {
                tween.delay -= advance;
                continue;
            }
            advance -= tween.delay;
            tween.delay = 0;
            tween.begun = true;
            if (tween.kind == TweenRecord::Kind::Scale) tween.fromScale = target->LocalScale();
            if (tween.kind == TweenRecord::Kind::Color && tween.readColor) tween.fromColor = tween.readColor();
        }
        tween.elapsed = std::min(tween.elapsed + advance, tween.duration);
        // Divided as doubles, since tick counts may be larger than a float can hold exactly. A
        // duration of 0 gives 1, so the tween reaches its end in its first step.
        const float progress =
            tween.duration > 0 ? static_cast<float>(static_cast<double>(tween.elapsed) / static_cast<double>(tween.duration)) : 1.0f;
        const float eased = EaseValue(tween.ease, progress);
        switch (tween.kind) {
            case TweenRecord::Kind::Scale:
                target->SetLocalScale(tween.fromScale + (tween.toScale - tween.fromScale) * eased);
                break;
            case TweenRecord::Kind::Value:
                if (tween.applyValue) tween.applyValue(tween.fromValue + (tween.toValue - tween.fromValue) * eased);
                break;
            case TweenRecord::Kind::Color:
                if (tween.applyColor) tween.applyColor(Lerp(tween.fromColor, tween.toColor, eased));
                break;
        }
        if (tween.elapsed >= tween.duration) {
            // Set before the action runs, so the action sees this tween as over when it asks
            // IsTweening or starts a follow-up.
            tween.ended = true;
            // Moved out first: the action may start tweens, which may grow (and move) the list.
            std::function<void()> action = std::move(tween.onComplete);
            if (action) action();
        }
    }
}

}  // namespace engine
