#pragma once
// Private to the physics module: collects a collider's shapes, mapped from the object's local
// space into its body's space and checked, ready to become (or to refresh) Box2D fixtures.

#include <box2d/box2d.h>

#include <cstddef>
#include <span>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class ShapeSink {
public:
    // Starts a new collider: local points are scaled by `scale`, turned by `angle` (radians) and
    // moved by `translation`. `owner` names the object in warnings.
    void Reset(Vec2 scale, float angle, Vec2 translation, const GameObject* owner);

    // ---- what colliders add, in local units ----
    void Circle(Vec2 center, float radius);
    void Box(Vec2 center, Vec2 size, float angleRadians);
    void Polygon(std::span<const Vec2> points);
    void Edge(Vec2 a, Vec2 b);

    // ---- what the collider does with them ----
    [[nodiscard]] std::size_t Count() const { return shapes_.size(); }
    [[nodiscard]] const b2Shape& ShapeAt(std::size_t i) const;
    // True when `fixtures` hold shapes of the same kinds and vertex counts, so they can be
    // refreshed in place (keeping their contacts).
    [[nodiscard]] bool FitsInPlace(const std::vector<b2Fixture*>& fixtures) const;
    void CopyInto(std::size_t i, b2Fixture& fixture) const;

private:
    using Entry = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;
    [[nodiscard]] b2Vec2 Map(Vec2 local) const;

    std::vector<Entry> shapes_;
    std::vector<b2Vec2> scratch_;
    Vec2 scale_{1.0f, 1.0f};
    float cos_ = 1.0f;
    float sin_ = 0.0f;
    Vec2 translation_{0.0f, 0.0f};
    float radiusScale_ = 1.0f;
    const GameObject* owner_ = nullptr;
};

// The convex hull of `points` in place, counter-clockwise, without near-duplicate or collinear
// points. Returns its corner count (fewer than 3: no area).
std::size_t ConvexHull(std::vector<b2Vec2>& points);

}  // namespace engine
