#pragma once
// What a pointer step (OnBeginDrag, OnDrag, OnEndDrag, OnPointerExit, OnPointerClick) is told
// about the pointer. Built by the input system for one call; do not keep it.

#include "engine/core/math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    int pointerId = 0;           // 0 is the mouse; fingers and scripted pointers have their own ids
    Vec2 position{0, 0};         // screen pixels now (top-left origin, y down)
    Vec2 delta{0, 0};            // screen pixels moved since this pointer's previous event
    Vec2 pressPosition{0, 0};    // screen pixels where the pointer went down
    GameObject* objectUnder = nullptr;  // the topmost element or world object under the pointer
                                        // now (nullptr: none); valid for this call only
    bool dragging = false;       // a drag began since the press
};

}  // namespace engine
