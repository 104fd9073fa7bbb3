#pragma once
// Private to the physics module: conversions between the engine's types and Box2D's, the pose of
// an object in the play plane, and the contact records gathered during a step.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {

class Collider;

namespace physics_detail {

inline b2Vec2 ToB2(Vec2 v) { return b2Vec2(v.x, v.y); }
inline Vec2 ToVec2(const b2Vec2& v) { return Vec2{v.x, v.y}; }

inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The turn of `rotation` in the play plane, in radians: the angle of its rotated x axis.
inline float PlanarAngle(const Quat& rotation) {
    const Vec3 x = rotation * Vec3{1.0f, 0.0f, 0.0f};
    return std::atan2(x.y, x.x);
}

// True when `rotation` turns only about the z axis, so a body angle maps back onto it exactly.
inline bool IsPlanar(const Quat& rotation) { return std::abs(rotation.x) < 1e-6f && std::abs(rotation.y) < 1e-6f; }

// An object's place in the play plane: world x, y and the planar angle in radians.
struct Pose2D {
    Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
};

inline Pose2D PoseOf(const GameObject& object) {
    const Vec3 p = object.Position();
    return Pose2D{Vec2{p.x, p.y}, PlanarAngle(object.Rotation())};
}

// The collider a fixture belongs to (Box2D 2.4.1 reads user data only through a non-const fixture).
inline Collider* ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// One contact event, gathered while Box2D steps (or while it removes a fixture) and delivered later.
struct ContactRecord {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    Kind kind = Kind::TriggerEnter;
    std::uint8_t pointCount = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    b2Vec2 normal{0.0f, 0.0f};  // from a toward b
    b2Vec2 points[b2_maxManifoldPoints]{};
    float separations[b2_maxManifoldPoints]{};
    b2Vec2 velocityA{0.0f, 0.0f};  // of each body at the first contact point
    b2Vec2 velocityB{0.0f, 0.0f};
};

}  // namespace physics_detail
}  // namespace engine
