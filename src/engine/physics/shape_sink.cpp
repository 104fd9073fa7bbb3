#include "engine/physics/shape_sink.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"

namespace engine {

namespace {
// Below these a scaled shape is no shape: Box2D needs some area to build a polygon, and an object
// tweened to scale 0 should simply drop out of the world until it grows back.
constexpr float kMinRadius = 1e-4f;
constexpr float kMinArea = 1e-6f;
// Stricter than Box2D's own welding (half a linear slop), so the hull handed to b2PolygonShape::Set
// comes back with the same corners instead of Box2D's fallback box.
constexpr float kWeldDistance = b2_linearSlop;

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

std::size_t ConvexHull(std::vector<b2Vec2>& points) {
    std::erase_if(points, [](const b2Vec2& p) { return !Finite(p); });
    std::sort(points.begin(), points.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (points.size() < 3) {
        points.clear();
        return 0;
    }
    // Andrew's monotone chain; a point that does not turn left is dropped, so collinear points go.
    std::vector<b2Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const b2Vec2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    // Weld corners closer than the tolerance (short edges break Box2D's normals).
    std::vector<b2Vec2> welded;
    for (const b2Vec2& p : hull)
        if (welded.empty() || b2Distance(welded.back(), p) > kWeldDistance) welded.push_back(p);
    while (welded.size() > 1 && b2Distance(welded.front(), welded.back()) <= kWeldDistance) welded.pop_back();
    float area = 0.0f;
    for (std::size_t i = 0; i < welded.size(); ++i) area += b2Cross(welded[i], welded[(i + 1) % welded.size()]);
    if (welded.size() < 3 || 0.5f * area < kMinArea) welded.clear();
    points = std::move(welded);
    return points.size();
}

void ShapeSink::Reset(Vec2 scale, float angle, Vec2 translation, const GameObject* owner) {
    shapes_.clear();
    scale_ = scale;
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
    translation_ = translation;
    radiusScale_ = std::max(std::abs(scale.x), std::abs(scale.y));
    owner_ = owner;
}

b2Vec2 ShapeSink::Map(Vec2 local) const {
    const float x = local.x * scale_.x;
    const float y = local.y * scale_.y;
    return b2Vec2(cos_ * x - sin_ * y + translation_.x, sin_ * x + cos_ * y + translation_.y);
}

void ShapeSink::Circle(Vec2 center, float radius) {
    const float r = radius * radiusScale_;
    const b2Vec2 c = Map(center);
    if (!std::isfinite(r) || r < kMinRadius || !Finite(c)) return;
    b2CircleShape shape;
    shape.m_p = c;
    shape.m_radius = r;
    shapes_.emplace_back(shape);
}

void ShapeSink::Box(Vec2 center, Vec2 size, float angleRadians) {
    const float c = std::cos(angleRadians);
    const float s = std::sin(angleRadians);
    const Vec2 h = size * 0.5f;
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    Vec2 turned[4];
    for (int i = 0; i < 4; ++i)
        turned[i] = center + Vec2{c * corners[i].x - s * corners[i].y, s * corners[i].x + c * corners[i].y};
    Polygon(turned);
}

void ShapeSink::Polygon(std::span<const Vec2> points) {
    scratch_.clear();
    for (const Vec2& p : points) scratch_.push_back(Map(p));
    const std::size_t count = ConvexHull(scratch_);
    if (count < 3) return;
    if (count > b2_maxPolygonVertices) {
        spdlog::warn("[physics] {}: a polygon collider's hull has {} corners, at most {} are allowed; it has no shape",
                     owner_ ? owner_->Path() : std::string("?"), count, b2_maxPolygonVertices);
        return;
    }
    b2PolygonShape shape;
    shape.Set(scratch_.data(), static_cast<int32>(count));
    shapes_.emplace_back(shape);
}

void ShapeSink::Edge(Vec2 a, Vec2 b) {
    const b2Vec2 p = Map(a);
    const b2Vec2 q = Map(b);
    if (!Finite(p) || !Finite(q) || b2Distance(p, q) <= kWeldDistance) return;
    b2EdgeShape shape;
    shape.SetTwoSided(p, q);
    shapes_.emplace_back(shape);
}

const b2Shape& ShapeSink::ShapeAt(std::size_t i) const {
    return std::visit([](const auto& shape) -> const b2Shape& { return shape; }, shapes_[i]);
}

bool ShapeSink::FitsInPlace(const std::vector<b2Fixture*>& fixtures) const {
    if (fixtures.size() != shapes_.size()) return false;
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        const b2Shape* current = fixtures[i]->GetShape();
        if (current->GetType() != ShapeAt(i).GetType()) return false;
        if (const auto* polygon = std::get_if<b2PolygonShape>(&shapes_[i]))
            if (static_cast<const b2PolygonShape*>(current)->m_count != polygon->m_count) return false;
    }
    return true;
}

void ShapeSink::CopyInto(std::size_t i, b2Fixture& fixture) const {
    // Box2D allows editing a fixture's shape as long as its kind and vertex count stay (its
    // contacts cache vertex indices); FitsInPlace has checked both.
    b2Shape* target = fixture.GetShape();
    std::visit([target](const auto& shape) { *static_cast<std::decay_t<decltype(shape)>*>(target) = shape; }, shapes_[i]);
}

}  // namespace engine
