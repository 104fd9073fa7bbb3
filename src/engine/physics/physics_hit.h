#pragma once
// The answer of a physics query: where a ray, a swept circle or a camera ray met a collider.
//
// A hit holds plain pointers: they stay valid until the end of the frame in which the query ran
// (destruction waits for the end of the frame). Keep a Ref to the collider to hold it longer.

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody2D;

// Whether a query reports trigger colliders. Queries include them unless told otherwise.
enum class QueryTriggers { Include, Ignore };

struct PhysicsHit {
    Collider* collider = nullptr;      // the collider met
    Rigidbody2D* rigidbody = nullptr;  // the body that collider is attached to, or nullptr
    // The point of the collider's surface met (for an overlap at the start: see the query).
    Vec2 point{0.0f, 0.0f};
    // Unit normal of that surface, pointing out of the collider (zero for camera-ray hits).
    Vec2 normal{0.0f, 0.0f};
    // Where the query shape was when it met the collider (the ray's point, the circle's centre).
    Vec2 centroid{0.0f, 0.0f};
    // How far the query travelled from its origin before meeting it (0: overlapped at the start).
    float distance = 0.0f;
    // distance divided by the query's length (0 for a query of length 0).
    float fraction = 0.0f;
};

}  // namespace engine
