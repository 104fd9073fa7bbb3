#pragma once
// The input system: takes raw pointer events (from SDL, from scripts, from tests), keeps the
// engine's touches (input.h) and delivers pointer steps to the objects under the pointer.
//
// Timing. Raw events are queued as they come and processed, in order, in the frame-begin phase
// of the next frame (before start steps and updates). Events queued while processing wait for
// the frame after.
//
// Routing. When a pointer goes down, its target is the topmost shown interface element under it
// that catches the pointer (hit_test.h); only when there is none does the world picker say which
// world object is under it (the collider under the pointer). An interface element's events go to
// its handler: the element, or its nearest ancestor with a Button (PointerHandlerOf). A pointer
// over an interface element never reaches the world behind it. Each step goes to every
// component of the target object, in the order they were added, while the object is shown and
// not being destroyed.
//   OnPointerClick  release over the same target it went down on, without a drag;
//   OnBeginDrag     once, at the first move farther than the drag threshold from the press
//                   (followed by OnDrag for that same move); the press target keeps the drag;
//   OnDrag          every move while dragging;
//   OnEndDrag       release (or cancel) after a drag began;
//   OnPointerExit   the pointer moved off the target it was over, or lifted from it.
// A Button under a pressed pointer shows its pressed look (Button::SetHeld) until the pointer
// leaves it, lifts or starts a drag. Hover without a press is not tracked (phones have none).
//
// Keys. A key press (from SDL or a script) is queued the same way and published to Input in the
// next frame's begin phase: GetKeyDown is true for that one frame. Keys go to no object: the game
// polls them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class Input;

// The world object under a screen point (the one whose collider the camera ray meets first), or
// nullptr. Called only for points no interface element catches.
using WorldPicker = std::function<GameObject*(Vec2 screenPixel)>;

struct InputSystemDef {
    float dragThreshold = 10.0f;  // screen pixels a pointer moves from its press before a drag begins
};

enum class PointerAction { Down, Move, Up, Cancel };

struct RawPointerEvent {
    PointerAction action = PointerAction::Down;
    int pointerId = 0;
    Vec2 position{0, 0};  // screen pixels
};

class InputSystem final : public EngineSystem {
public:
    static constexpr int kAllPointers = -1;  // a cancel of this id cancels every pointer

    explicit InputSystem(InputSystemDef def = {}) : def_(def) {}

    // Sets the world picker (empty: no world object is ever under the pointer).
    void SetWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }

    // ---- raw events (screen pixels), queued for the next frame ----
    // Pointer `pointerId` goes down at `position` (a pointer already down lifts first, unclicked).
    void PointerDown(int pointerId, Vec2 position) { Queue({PointerAction::Down, pointerId, position}); }
    // The pointer moves; moves of one pointer with nothing queued between them merge into one.
    void PointerMove(int pointerId, Vec2 position) { Queue({PointerAction::Move, pointerId, position}); }
    // The pointer lifts at `position` (moving there first if it was elsewhere).
    void PointerUp(int pointerId, Vec2 position) { Queue({PointerAction::Up, pointerId, position}); }
    // The pointer is gone without a release (the app lost focus): no click, but drags end.
    void PointerCancel(int pointerId) { Queue({PointerAction::Cancel, pointerId, {0, 0}}); }
    // Cancels every pointer that is down at this point of the queue.
    void CancelAll() { PointerCancel(kAllPointers); }
    // Queues any raw event.
    void Queue(const RawPointerEvent& event);
    // Raw events waiting for the next frame.
    [[nodiscard]] std::size_t QueuedEvents() const { return queue_.size(); }
    // `key` is pressed: Input::GetKeyDown(key) is true in the next frame.
    void KeyDown(Key key) { keys_.push_back(key); }

    // True while pointer `pointerId` is down (as of the last processed event).
    [[nodiscard]] bool IsDown(int pointerId) const;

    // Starts the touches' frame, then processes the queued events in order.
    void OnFrameBegin(Engine& engine) override;

private:
    struct Target {
        ObjectHandle handler;  // what takes the steps
        ObjectHandle hit;      // what was hit (a button's icon, say)
    };
    struct Pointer {
        int id = 0;
        std::uint64_t pressed = 0;  // when it went down, in presses since the start: their order
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Vec2 delta{0, 0};  // moved by the last event
        Target press;
        Target over;
        bool dragging = false;
    };
    using Step = void (Component::*)(const PointerEvent&);

    void Process(Engine& engine, const RawPointerEvent& event);
    void Press(Engine& engine, int id, Vec2 position);
    void MoveTo(Engine& engine, Pointer& pointer, Vec2 position);
    void Release(Engine& engine, int id, Vec2 position, bool canceled);
    Target TargetAt(Engine& engine, Vec2 position) const;
    void Deliver(const ObjectHandle& target, Step step, const Pointer& pointer) const;
    void Hold(const Pointer& pointer, bool held) const;
    Pointer* Find(int id);

    InputSystemDef def_;
    WorldPicker picker_;
    std::vector<RawPointerEvent> queue_;
    std::vector<Key> keys_;          // key presses waiting for the next frame
    // Pointers that are down, by id: an event finds its pointer at once however many are down
    // (a script's thousands of drags), where a list would be walked for every move.
    std::unordered_map<int, Pointer> pointers_;
    std::uint64_t presses_ = 0;
};

}  // namespace engine
