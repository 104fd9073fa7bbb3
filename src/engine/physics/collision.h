#pragma once
// What a component's OnCollisionEnter receives: the other side of a solid contact that began in
// the last physics step, and where it touches.
//
// The pointers stay valid for the handler's call and until the end of the frame (destruction
// waits for it); keep a Ref to hold a collider longer.

#include <array>

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody2D;

// One point of a contact, in world units.
struct ContactPoint2D {
    Vec2 point{0.0f, 0.0f};  // midway between the two surfaces
    float separation = 0.0f;  // negative while the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;       // the other collider
    Rigidbody2D* rigidbody = nullptr;   // the body the other collider is attached to, or nullptr
    Collider* ownCollider = nullptr;    // the receiving side's collider
    // Unit contact normal, pointing from the other collider toward the receiving one.
    Vec2 normal{0.0f, 0.0f};
    // The other's velocity minus the receiver's, at the first point, as the contact began.
    Vec2 relativeVelocity{0.0f, 0.0f};
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;               // points used in `contacts` (1 or 2)

    // The other collider's object.
    [[nodiscard]] GameObject& OtherObject() const;
};

}  // namespace engine
