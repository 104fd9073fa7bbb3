#pragma once
// A box collider: a rectangle of a size, centred at an offset from the object's origin and turned
// by an angle (degrees) about that centre, in the object's local space.

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider2D final : public Collider {
public:
    explicit BoxCollider2D(Vec2 size = {1.0f, 1.0f}, Vec2 offset = {0.0f, 0.0f}, float angleDegrees = 0.0f)
        : size_(size), offset_(offset), angle_(angleDegrees) {}

    // Full width and height in the object's local units (before scaling).
    [[nodiscard]] Vec2 Size() const { return size_; }
    // Sets the size (both > 0; other values leave the collider without a shape, with a warning).
    void SetSize(Vec2 size);
    // The box's centre in the object's local units (before scaling).
    [[nodiscard]] Vec2 Offset() const { return offset_; }
    // Moves the centre (non-finite values leave the collider without a shape, with a warning).
    void SetOffset(Vec2 offset);
    // The box's own turn in degrees, counter-clockwise.
    [[nodiscard]] float Angle() const { return angle_; }
    // Turns the box about its centre.
    void SetAngle(float degrees);

protected:
    // One four-cornered polygon.
    void AddShapes(ShapeSink& sink) const override;

private:
    Vec2 size_;
    Vec2 offset_;
    float angle_;
};

}  // namespace engine
