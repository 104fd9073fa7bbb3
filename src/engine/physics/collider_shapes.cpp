/*
 * Stores the settings of the four collider kinds and turns them into shapes. A setter checks its
 * value, logs a warning if it is unusable, stores it in any case and calls ShapeChanged. AddShapes
 * later reads the stored values and hands them to a ShapeSink in the object's local units, so
 * scaling is not applied on that path. A bad value therefore has to be dealt with while shapes are
 * built, not in the setter.
 */
#include <cmath>

#include <glm/trigonometric.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/shape_sink.h"

namespace engine {

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Setters are often called by templates before the object exists in any scene, so the warning
// names whatever path the object has.
void WarnBad(const Component& collider, const char* what) {
    spdlog::warn("[physics] {}: {}; the collider keeps no shape for it", collider.Object().Path(), what);
}
}  // namespace

// ---- circle ----

void CircleCollider2D::SetRadius(float radius) {
    // The test warns without returning: the radius is stored and can be read back even when no
    // circle can be made from it.
    if (!std::isfinite(radius) || radius <= 0.0f) WarnBad(*this, "a circle radius must be a positive number");
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::SetOffset(Vec2 offset) {
    if (!Finite(offset)) WarnBad(*this, "a circle offset must be finite");
    offset_ = offset;
    ShapeChanged();
}

float CircleCollider2D::WorldRadius() const {
    // A circle cannot become an ellipse, so the larger of the two planar scales wins and mirroring
    // is ignored. Radius 0.5 under scale (2, -3, 1) gives 0.5 * 3 = 1.5.
    const Vec3 scale = Object().LossyScale();
    return radius_ * std::max(std::abs(scale.x), std::abs(scale.y));
}

void CircleCollider2D::AddShapes(ShapeSink& sink) const { sink.Circle(offset_, radius_); }

// ---- box ----

void BoxCollider2D::SetSize(Vec2 size) {
    if (!Finite(size) || size.x <= 0.0f || size.y <= 0.0f) WarnBad(*this, "a box size must be positive");
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::SetOffset(Vec2 offset) {
    if (!Finite(offset)) WarnBad(*this, "a box offset must be finite");
    offset_ = offset;
    ShapeChanged();
}

void BoxCollider2D::SetAngle(float degrees) {
    if (!std::isfinite(degrees)) WarnBad(*this, "a box angle must be finite");
    angle_ = degrees;
    ShapeChanged();
}

void BoxCollider2D::AddShapes(ShapeSink& sink) const {
    if (size_.x <= 0.0f || size_.y <= 0.0f) return;  // a negative size would turn the box inside out
    // The angle is kept in degrees and converted here, because the sink takes radians.
    sink.Box(offset_, size_, glm::radians(angle_));
}

// ---- edge ----

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points.size() < 2) WarnBad(*this, "an edge collider needs two points or more");
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::AddShapes(ShapeSink& sink) const {
    // Starting at 1 pairs each point with the one before it: four points give three edges, and a
    // list of none or one gives nothing.
    for (std::size_t i = 1; i < points_.size(); ++i) sink.Edge(points_[i - 1], points_[i]);
}

// ---- polygon ----

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points.size() < 3) WarnBad(*this, "a polygon collider needs three points or more");
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::AddShapes(ShapeSink& sink) const { sink.Polygon(points_); }

}  // namespace engine
