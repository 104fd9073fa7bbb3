#pragma once
// An axis-aligned box in the play plane, in world units (a collider's extent, a drag area).

#include "engine/core/math.h"

namespace engine {

struct Bounds2D {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};

    // True when `point` lies inside the box or on its edge.
    [[nodiscard]] bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    // The middle of the box.
    [[nodiscard]] Vec2 Center() const { return (min + max) * 0.5f; }
    // Width and height.
    [[nodiscard]] Vec2 Size() const { return max - min; }
};

}  // namespace engine
