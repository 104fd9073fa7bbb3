#pragma once
// The touches of one engine as the game reads them each frame (`engine.Extension<Input>()`).
//
// The mouse counts as one touch (id 0) while its left button is down; fingers and scripted
// pointers are touches with their own ids. Phases follow frames: a touch is Began for exactly
// the frame in which it went down, then Moved (its position changed this frame) or Stationary,
// and Ended (or Canceled) for exactly the frame in which it lifted; it is gone the frame after.
// A touch that goes down and lifts between two frames is Began for one frame and Ended the next,
// so code that polls phases never misses a quick tap. Touches are listed in the order they went
// down. The input system (input_system.h) updates this state at the start of every frame.
//
// Keys: a key press is down for exactly the frame it came in before (GetKeyDown), the way a
// touch is Began; code that polls it once a frame sees every press once. Only the keys a desktop
// player expects to work are known (Key).

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the engine passes on.
enum class Key : unsigned char { Escape };
inline constexpr int kKeyCount = 1;

// The key a script names ("escape"), or nothing for a name the engine does not know.
inline std::optional<Key> KeyNamed(std::string_view name) {
    if (name == "escape") return Key::Escape;
    return std::nullopt;
}

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};       // screen pixels (top-left origin, y down)
    Vec2 deltaPosition{0, 0};  // screen pixels moved this frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Touches this frame (including those that ended this frame).
    [[nodiscard]] int TouchCount() const { return static_cast<int>(Published().size()); }
    // The touch at `index` (0 <= index < TouchCount()), the first-pressed first.
    [[nodiscard]] const Touch& GetTouch(int index) const;
    // Every touch this frame, the first-pressed first.
    [[nodiscard]] const std::vector<Touch>& Touches() const { return Published(); }
    // True in the frame a press of `key` came in (however many presses came, one frame of true).
    [[nodiscard]] bool GetKeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }

    // ---- updated by the input system ----
    // Starts a frame: touches that ended last frame go, the others become Stationary (or take a
    // lift that came in the frame they went down).
    void BeginFrame();
    // Pointer `id` went down / moved / lifted / was cancelled at `position`.
    void Down(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Lift(int id, Vec2 position, bool canceled);
    // `key` was pressed: GetKeyDown(key) is true until the next BeginFrame.
    void PressKey(Key key) { keysDown_[static_cast<int>(key)] = true; }

private:
    struct Record {
        Touch touch;
        bool liftPending = false;  // lifted in the frame it went down: Ended (Canceled) next frame
        TouchPhase liftPhase = TouchPhase::Ended;
        Vec2 liftPosition{0, 0};
    };
    Record* Live(int id);
    // The public view, made again from records_ when a change has come since it was last read:
    // many pointer events in one frame cost one copy of the list, not one each.
    const std::vector<Touch>& Published() const;

    std::vector<Record> records_;
    std::unordered_map<int, std::size_t> live_;  // id -> index in records_ of its touch still down
    mutable std::vector<Touch> touches_;         // the public view of records_
    mutable bool stale_ = false;
    bool keysDown_[kKeyCount] = {};
};

}  // namespace engine
