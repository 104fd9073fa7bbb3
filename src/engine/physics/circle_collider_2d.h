#pragma once
// A circle collider: a radius around an offset from the object's origin. The radius scales with
// the larger of the object's x and y lossy scale; the offset with each.

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class CircleCollider2D final : public Collider {
public:
    explicit CircleCollider2D(float radius = 0.5f, Vec2 offset = {0.0f, 0.0f}) : radius_(radius), offset_(offset) {}

    // The radius in the object's local units (before scaling).
    [[nodiscard]] float Radius() const { return radius_; }
    // Sets the local radius (> 0; other values leave the collider without a shape, with a warning).
    void SetRadius(float radius);
    // The centre in the object's local units (before scaling).
    [[nodiscard]] Vec2 Offset() const { return offset_; }
    // Moves the centre (non-finite values leave the collider without a shape, with a warning).
    void SetOffset(Vec2 offset);
    // The radius in world units: the local radius times the larger of |scale x| and |scale y|.
    [[nodiscard]] float WorldRadius() const;

protected:
    // One circle.
    void AddShapes(ShapeSink& sink) const override;

private:
    float radius_;
    Vec2 offset_;
};

}  // namespace engine
