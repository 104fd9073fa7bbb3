/*
 * Turns queued pointer events and key presses into the touches of Input and into calls on the
 * components of the objects under the pointer. Events wait in the queue until OnFrameBegin drains
 * them through Process into Press, MoveTo and Release. These share the map of pointers that are
 * down, where each entry keeps the target it was pressed on and the one it is over now; comparing
 * the two decides between click, exit and held look. Input is told of a step before the objects
 * are, so a handler that reads the touches finds them up to date.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"

namespace engine {

namespace {

// A handle can outlast its object, so this is asked again at each use instead of keeping the raw
// pointer.
GameObject* Usable(const ObjectHandle& handle) {
    GameObject* object = handle.Get();
    if (object == nullptr || object->IsDestroying() || !object->ActiveInHierarchy()) return nullptr;
    return object;
}

}  // namespace

void InputSystem::Queue(const RawPointerEvent& event) {
    // Only the last queued event is looked at, which keeps the order between pointers: moves of 1,
    // 2, 1 stay three events, while moves of 1, 1 become one with the later position.
    if (event.action == PointerAction::Move && !queue_.empty()) {
        RawPointerEvent& last = queue_.back();
        if (last.action == PointerAction::Move && last.pointerId == event.pointerId) {
            last.position = event.position;
            return;
        }
    }
    queue_.push_back(event);
}

bool InputSystem::IsDown(int pointerId) const { return pointers_.contains(pointerId); }

InputSystem::Pointer* InputSystem::Find(int id) {
    const auto found = pointers_.find(id);
    return found == pointers_.end() ? nullptr : &found->second;
}

void InputSystem::OnFrameBegin(Engine& engine) {
    Input& input = engine.Extension<Input>();
    // Must come before the keys and events: it clears the pressed keys and ages the touches, and
    // would wipe out whatever this frame had already added.
    input.BeginFrame();
    for (const Key key : std::exchange(keys_, {})) input.PressKey(key);
    // Handlers may queue more input (a tool pressing a button); that waits for the next frame.
    std::vector<RawPointerEvent> events;
    // Looping over queue_ itself would break when a handler's push makes the vector reallocate.
    events.swap(queue_);
    for (const RawPointerEvent& event : events) Process(engine, event);
}

void InputSystem::Process(Engine& engine, const RawPointerEvent& event) {
    switch (event.action) {
        case PointerAction::Down: Press(engine, event.pointerId, event.position); break;
        case PointerAction::Move:
            // A move of a pointer that is not down is dropped.
            if (Pointer* pointer = Find(event.pointerId)) MoveTo(engine, *pointer, event.position);
            break;
        case PointerAction::Up: Release(engine, event.pointerId, event.position, false); break;
        case PointerAction::Cancel:
            if (event.pointerId == kAllPointers) {
                // In the order they went down, as a list of them would be walked.
                std::vector<std::pair<std::uint64_t, int>> order;
                // Release erases from pointers_, so the ids are copied out before the loop. The
                // map has no useful order; sorting by the press number restores it.
                for (const auto& [id, pointer] : pointers_) order.emplace_back(pointer.pressed, id);
                std::sort(order.begin(), order.end());
                for (const auto& [pressed, id] : order)
                    if (const Pointer* pointer = Find(id)) Release(engine, id, pointer->position, true);
            } else if (Pointer* pointer = Find(event.pointerId)) {
                // A cancel carries no real position, so the last known one is used and Release
                // makes no extra move.
                Release(engine, event.pointerId, pointer->position, true);
            }
            break;
    }
}

InputSystem::Target InputSystem::TargetAt(Engine& engine, Vec2 position) const {
    // The handler may be an ancestor of the element hit; for a world object both are the same.
    if (GameObject* element = InterfaceElementAt(engine, position))
        return Target{PointerHandlerOf(*element).Handle(), element->Handle()};
    if (picker_) {
        if (GameObject* world = picker_(position)) return Target{world->Handle(), world->Handle()};
    }
    return Target{};
}

void InputSystem::Press(Engine& engine, int id, Vec2 position) {
    if (const Pointer* stale = Find(id)) Release(engine, id, stale->position, true);  // its lift never came
    Pointer pointer;
    pointer.id = id;
    pointer.pressed = presses_++;
    pointer.position = position;
    pointer.pressPosition = position;
    pointer.press = TargetAt(engine, position);
    pointer.over = pointer.press;
    // emplace does not replace an entry, so a stale pointer of this id has to be released first.
    pointers_.emplace(id, pointer);
    engine.Extension<Input>().Down(id, position);
    Hold(pointer, true);
}

void InputSystem::MoveTo(Engine& engine, Pointer& pointer, Vec2 position) {
    engine.Extension<Input>().Move(pointer.id, position);
    pointer.delta = position - pointer.position;
    pointer.position = position;
    const Target left = pointer.over;
    pointer.over = TargetAt(engine, position);
    // Handlers are compared, not hits: going from a button's icon to its label is no exit. `over`
    // is already the new target, so the event's objectUnder is what the pointer moved onto.
    if (pointer.over.handler != left.handler) Deliver(left.handler, &Component::OnPointerExit, pointer);
    // Measured from the press, so small moves add up. With a threshold of 10, a press at (100,
    // 100) moved to (106, 108) is exactly 10 away and no drag yet; (107, 108) starts one.
    if (!pointer.dragging && glm::distance(position, pointer.pressPosition) > def_.dragThreshold) {
        pointer.dragging = true;
        Deliver(pointer.press.handler, &Component::OnBeginDrag, pointer);
    }
    if (pointer.dragging) Deliver(pointer.press.handler, &Component::OnDrag, pointer);
    // Coming back to the press target before a drag begins shows the button as held again.
    Hold(pointer, pointer.over.handler == pointer.press.handler);
}

void InputSystem::Release(Engine& engine, int id, Vec2 position, bool canceled) {
    Pointer* found = Find(id);
    if (found == nullptr) return;
    // The last stretch counts as a move, so a lift far from the press can still begin a drag and
    // then gives no click.
    if (position != found->position) MoveTo(engine, *found, position);
    engine.Extension<Input>().Lift(id, position, canceled);
    // Copied because erase destroys the entry; the handlers below then find IsDown false for this
    // id.
    const Pointer pointer = *found;
    pointers_.erase(id);
    Hold(pointer, false);
    if (pointer.dragging) {
        Deliver(pointer.press.handler, &Component::OnEndDrag, pointer);
    } else if (!canceled && pointer.over.handler == pointer.press.handler) {
        Deliver(pointer.press.handler, &Component::OnPointerClick, pointer);
    }
    Deliver(pointer.over.handler, &Component::OnPointerExit, pointer);
}

void InputSystem::Deliver(const ObjectHandle& target, Step step, const Pointer& pointer) const {
    GameObject* object = Usable(target);
    if (object == nullptr) return;
    PointerEvent event;
    event.pointerId = pointer.id;
    event.position = pointer.position;
    event.delta = pointer.delta;
    event.pressPosition = pointer.pressPosition;
    event.objectUnder = Usable(pointer.over.hit);
    event.dragging = pointer.dragging;
    // A step may destroy or hide the object, or other components on it; each is checked before
    // its call.
    std::vector<Ref<Component>> components;
    // The list is fixed before the first call, so a component added by a step does not get this
    // same event.
    for (Component* component : object->GetComponents<Component>()) components.push_back(component->SelfRef());
    for (const Ref<Component>& ref : components) {
        Component* component = ref.Get();
        if (component == nullptr || Usable(target) == nullptr) continue;
        // Read afresh for each call: a component may still be alive yet no longer belong to this
        // object.
        const auto live = object->GetComponents<Component>();
        if (std::find(live.begin(), live.end(), component) == live.end()) continue;
        (component->*step)(event);
    }
}

void InputSystem::Hold(const Pointer& pointer, bool held) const {
    // Taken without the Usable check, so a button hidden during the press still has its held look
    // cleared.
    GameObject* object = pointer.press.handler.Get();
    if (object == nullptr) return;
    if (Button* button = object->GetComponent<Button>()) button->SetHeld(held && !pointer.dragging);
}

}  // namespace engine
