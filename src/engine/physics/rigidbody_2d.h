#pragma once
// A body that moves its object under physics: dynamic (gravity, forces, contacts), kinematic
// (moves by its velocity, pushes dynamic bodies, is never pushed) or static (never moves).
//
// The colliders of the object and of its descendants (down to the next Rigidbody2D) are the
// body's shapes. The Box2D body is made in OnCreate, switched off while the object is inactive and
// destroyed in OnDestroy; every setting can be set before that (it is kept and applied then).
//
// Moving the object by code (SetPosition, SetRotation, a parent's move) teleports the body. After
// each physics step an awake dynamic or kinematic body writes its x, y and planar rotation back
// to the object (z is kept). Angles are in degrees, like the engine's Euler angles.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

// Force: accumulated into the next physics step (call it every frame or step for a steady push).
// Impulse: an instant change of momentum (velocity += impulse / mass).
enum class ForceMode { Force, Impulse };

// Axis locks, combined with |.
enum class AxisLocks : std::uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr AxisLocks operator|(AxisLocks a, AxisLocks b) {
    return static_cast<AxisLocks>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr AxisLocks operator&(AxisLocks a, AxisLocks b) {
    return static_cast<AxisLocks>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
// True when `locks` holds every lock of `lock`.
constexpr bool Has(AxisLocks locks, AxisLocks lock) { return (locks & lock) == lock && lock != AxisLocks::None; }

struct Rigidbody2DDef {
    BodyType type = BodyType::Dynamic;
    Vec2 velocity{0.0f, 0.0f};      // world units per second
    float angularVelocity = 0.0f;   // degrees per second, counter-clockwise
    float gravityScale = 1.0f;      // multiplies the world's gravity for this body
    float mass = 0.0f;              // > 0: this mass; otherwise the colliders' area times their density
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    AxisLocks locks = AxisLocks::None;
    bool bullet = false;            // continuous collision against other moving bodies too (fast projectiles)
    bool sleepingAllowed = true;
};

class Rigidbody2D final : public Component {
public:
    explicit Rigidbody2D(const Rigidbody2DDef& def = {}) : def_(def) {}
    ~Rigidbody2D() override;

    // How the body moves (set at creation from the definition, or by SetType).
    [[nodiscard]] BodyType Type() const { return def_.type; }
    // Changes the body type at any time; the body's contacts start over at the next step.
    void SetType(BodyType type);

    // Linear velocity in world units per second (set: wakes the body; ignored for static bodies).
    [[nodiscard]] Vec2 Velocity() const;
    // Sets the linear velocity (non-finite values are ignored with a warning).
    void SetVelocity(Vec2 velocity);
    // The length of the velocity.
    [[nodiscard]] float Speed() const;
    // Angular velocity in degrees per second, counter-clockwise.
    [[nodiscard]] float AngularVelocity() const;
    // Sets the angular velocity in degrees per second (ignored for a body with frozen rotation).
    void SetAngularVelocity(float degreesPerSecond);

    // Applies a force (into the next step) or an impulse (now) at the centre of mass. Only dynamic
    // bodies respond. An impulse given before the body exists or while it is off waits for it.
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Same as AddForce(impulse, ForceMode::Impulse).
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode::Impulse); }

    // How much of the world's gravity pulls this body (0: none, 1: all of it).
    [[nodiscard]] float GravityScale() const { return def_.gravityScale; }
    // Sets the gravity scale at any time; wakes the body.
    void SetGravityScale(float scale);
    // The body's mass (from density while no mass was set; 0 for non-dynamic bodies).
    [[nodiscard]] float Mass() const;
    // Sets a fixed mass (> 0), or goes back to the colliders' density (<= 0).
    void SetMass(float mass);
    // Slowing of the linear velocity per second (0: none).
    [[nodiscard]] float LinearDamping() const { return def_.linearDamping; }
    // Sets the linear damping (negative values count as 0).
    void SetLinearDamping(float damping);
    // Slowing of the angular velocity per second.
    [[nodiscard]] float AngularDamping() const { return def_.angularDamping; }
    // Sets the angular damping (negative values count as 0).
    void SetAngularDamping(float damping);
    // True when the body is swept continuously against moving bodies too (not only static ones).
    [[nodiscard]] bool IsBullet() const { return def_.bullet; }
    // Switches continuous sweeping against moving bodies on or off.
    void SetBullet(bool bullet);

    // Axis locks: a frozen position axis keeps its coordinate through every step (its velocity
    // along it is zero); a frozen rotation keeps the angle. Settable at any time.
    [[nodiscard]] AxisLocks Locks() const { return def_.locks; }
    // Replaces the axis locks (the same locks again cost nothing); wakes the body.
    void SetLocks(AxisLocks locks);
    // Releases every axis lock.
    void ReleaseLocks() { SetLocks(AxisLocks::None); }

    // The body's position and planar angle (degrees) in the physics world (the object's until it exists).
    [[nodiscard]] Vec2 Position() const;
    // The body's planar angle in degrees, counter-clockwise (not wrapped: a spinning body counts on).
    [[nodiscard]] float Rotation() const;
    // True while the body simulates (false once it has come to rest and sleeps).
    [[nodiscard]] bool IsAwake() const;
    // Wakes the body if it sleeps.
    void WakeUp();
    // The colliders whose shapes are on this body now.
    [[nodiscard]] const std::vector<Collider*>& AttachedColliders() const { return attached_; }

    // The engine's steps: make, switch on, switch off and destroy the Box2D body.
    void OnCreate() final;
    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroy() final;

private:
    friend class Collider;
    friend class PhysicsWorld;

    // True while the body exists and is switched on, so colliders may go on it.
    [[nodiscard]] bool Usable() const { return body_ != nullptr && enabled_; }
    // Keeps `collider` in (or out of) the list of colliders whose shapes are on this body.
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    // Recomputes the mass after the shapes or the mass setting changed.
    void ApplyMass();
    // The object moved by code: the body follows it.
    void Teleport();
    // After a step: the object follows the body.
    void WriteBack();
    // The world is gone (destroyed before the engine): the component becomes inert.
    void ForgetWorld();

    Rigidbody2DDef def_;
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider*> attached_;
    std::size_t registryIndex_ = 0;
    Vec2 pendingImpulse_{0.0f, 0.0f};
    Vec2 lockedPosition_{0.0f, 0.0f};  // where the frozen axes hold the body during the current step
    float syncedAngle_ = 0.0f;          // the planar angle (radians) the object was last given or read
    bool planarRotation_ = true;        // the object turns only about z, so the angle maps onto it exactly
    bool enabled_ = false;
};

}  // namespace engine
