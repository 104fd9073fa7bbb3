#pragma once
// A convex polygon collider through points in the object's local space. The shape is the convex
// hull of the points; it may have at most 8 corners (Box2D's b2_maxPolygonVertices). A hull with
// more corners, or one with no area, leaves the collider without a shape (with a warning).

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class PolygonCollider2D final : public Collider {
public:
    explicit PolygonCollider2D(std::vector<Vec2> points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
        : points_(std::move(points)) {}

    // The points as given, in the object's local units (before scaling).
    [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
    // Sets the points (any order; the hull is used).
    void SetPoints(std::vector<Vec2> points);

protected:
    // One polygon: the hull of the points.
    void AddShapes(ShapeSink& sink) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace engine
