#pragma once
// Turns SDL's mouse and finger events into the input system's raw pointer events.
//
// The left mouse button is pointer 0 (the mouse acts as one touch; motion counts only while the
// button is down). Each finger gets the smallest free pointer id from 1 up while it is down.
// SDL gives mouse positions in window coordinates and finger positions as fractions of the
// window; both become screen pixels of the renderer's output (which differs from the window's
// size on high-density displays). The mouse events SDL makes up from touches are ignored: the
// fingers themselves come through.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

union SDL_Event;

namespace engine {

class InputSystem;

class SdlPointerFeed {
public:
    static constexpr int kMousePointerId = 0;

    explicit SdlPointerFeed(InputSystem& input) : input_(input) {}

    // The window's size in SDL's window coordinates and the drawing output's size in pixels;
    // call when either changes (before the events that follow the change).
    void SetSizes(Vec2 windowSize, Vec2 pixelSize);
    // Feeds one SDL event; returns true when it was a pointer event (taken or ignored).
    bool Handle(const SDL_Event& event);
    // Cancels every pointer that is down (the app lost focus or went to the background).
    void CancelAll();

private:
    int FingerPointer(std::int64_t touchId, std::int64_t fingerId, bool take);

    InputSystem& input_;
    Vec2 windowSize_{1, 1};
    Vec2 pixelSize_{1, 1};
    bool mouseDown_ = false;
    struct Finger {
        std::int64_t touchId = 0;
        std::int64_t fingerId = 0;
        int pointerId = 0;
    };
    std::vector<Finger> fingers_;
};

}  // namespace engine
