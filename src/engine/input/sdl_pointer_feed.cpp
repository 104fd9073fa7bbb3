/*
 * Translates SDL mouse and touch events into pointer calls on the input system, in output pixels.
 * SetSizes supplies the two sizes that Handle scales by, so it has to run before the events that
 * depend on them. mouseDown_ and fingers_ remember what is held, and Handle uses them to drop
 * moves and releases that have no matching press. CancelAll resets both.
 */
#include "engine/input/sdl_pointer_feed.h"

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/input/input_system.h"

namespace engine {

void SdlPointerFeed::SetSizes(Vec2 windowSize, Vec2 pixelSize) {
    // Sizes below 1 are raised to 1, because Handle divides by windowSize_ and a minimised window
    // may report 0.
    windowSize_ = Vec2{std::max(windowSize.x, 1.0f), std::max(windowSize.y, 1.0f)};
    pixelSize_ = Vec2{std::max(pixelSize.x, 1.0f), std::max(pixelSize.y, 1.0f)};
}

int SdlPointerFeed::FingerPointer(std::int64_t touchId, std::int64_t fingerId, bool take) {
    for (const Finger& finger : fingers_)
        if (finger.touchId == touchId && finger.fingerId == fingerId) return finger.pointerId;
    if (!take) return -1;
    // The search starts at 1 since 0 is the mouse. With pointers 1 and 3 held, a new finger gets
    // 2.
    int id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointerId == id; })) ++id;
    fingers_.push_back(Finger{touchId, fingerId, id});
    return id;
}

void SdlPointerFeed::CancelAll() {
    input_.CancelAll();
    // With the held state forgotten, the late release of a cancelled button or finger finds no
    // match in Handle and is dropped.
    mouseDown_ = false;
    fingers_.clear();
}

bool SdlPointerFeed::Handle(const SDL_Event& event) {
    // For a window 800 wide with 1600 pixels of output the factor is 2, so a mouse x of 100
    // becomes 200.
    const Vec2 perWindowUnit = pixelSize_ / windowSize_;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
            const Vec2 at = Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)} * perWindowUnit;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) return true;  // a repeat SDL sends after focus changes
            mouseDown_ = down;
            if (down) {
                input_.PointerDown(kMousePointerId, at);
            } else {
                input_.PointerUp(kMousePointerId, at);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
            input_.PointerMove(kMousePointerId,
                               Vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)} * perWindowUnit);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 at = Vec2{event.tfinger.x, event.tfinger.y} * pixelSize_;
            const int id = FingerPointer(event.tfinger.touchId, event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) return true;  // motion or lift of a finger that went down before we listened
            if (event.type == SDL_FINGERDOWN) {
                input_.PointerDown(id, at);
            } else if (event.type == SDL_FINGERMOTION) {
                input_.PointerMove(id, at);
            } else {
                input_.PointerUp(id, at);
                // Forgetting the finger frees its id for the next one that goes down.
                std::erase_if(fingers_, [id](const Finger& f) { return f.pointerId == id; });
            }
            return true;
        }
        default: return false;
    }
}

}  // namespace engine
