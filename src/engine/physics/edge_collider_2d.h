#pragma once
// An edge collider: an open chain of line segments through points in the object's local space,
// solid from both sides. Edges have no area: they give a body no mass and contain no point.

#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class EdgeCollider2D final : public Collider {
public:
    explicit EdgeCollider2D(std::vector<Vec2> points = {{-0.5f, 0.0f}, {0.5f, 0.0f}}) : points_(std::move(points)) {}

    // The chain's points in the object's local units (before scaling).
    [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
    // Sets the chain (two points or more; segments shorter than Box2D's tolerance are skipped).
    void SetPoints(std::vector<Vec2> points);

protected:
    // One two-sided edge per segment.
    void AddShapes(ShapeSink& sink) const override;

private:
    std::vector<Vec2> points_;
};

}  // namespace engine
