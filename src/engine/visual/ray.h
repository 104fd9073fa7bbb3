#pragma once
// A half-line in world space: an origin and a unit direction. Cameras make them from screen
// points; the play plane z = 0 is where they usually end.

#include <cmath>
#include <optional>

#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};  // unit length

    // The point `distance` world units along the ray from its origin.
    [[nodiscard]] Vec3 At(float distance) const { return origin + direction * distance; }
    // Where the ray crosses the plane z = `planeZ` at or ahead of its origin, or nothing when it
    // runs parallel to the plane or points away from it.
    [[nodiscard]] std::optional<Vec3> PlaneZPoint(float planeZ = 0.0f) const {
        if (std::abs(direction.z) < 1e-6f) return std::nullopt;
        const float distance = (planeZ - origin.z) / direction.z;
        if (distance < 0.0f) return std::nullopt;
        Vec3 point = At(distance);
        point.z = planeZ;  // exact, whatever the rounding of the walk
        return point;
    }
};

}  // namespace engine
