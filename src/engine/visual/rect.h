#pragma once
// An axis-aligned rectangle in screen pixels: (x, y) is its top-left corner, width grows to the
// right and height grows down, as screen coordinates do (see screen.h).

#include "engine/core/math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    // The top-left corner.
    [[nodiscard]] Vec2 Min() const { return {x, y}; }
    // The bottom-right corner.
    [[nodiscard]] Vec2 Max() const { return {x + width, y + height}; }
    // (width, height).
    [[nodiscard]] Vec2 Size() const { return {width, height}; }
    // The middle point.
    [[nodiscard]] Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // True when `point` lies inside (left and top edges included, right and bottom excluded).
    [[nodiscard]] bool Contains(Vec2 point) const {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
