/*
 * Binds a game object to a Box2D body and keeps the two in step. Settings live in def_: setters
 * store there and pass the value on when body_ exists, so values given early take effect when
 * OnCreate builds the body. The body starts disabled until OnEnabled moves colliders onto it and
 * works out its mass. Poses travel both ways: Teleport pushes the object's pose into the body,
 * WriteBack copies the simulated pose out, and both maintain syncedAngle_ so that a turn is
 * applied once. After OnDestroy or ForgetWorld, body_ is null and getters answer from def_ or the
 * object.
 */
#include "engine/physics/rigidbody_2d.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::IsFinite;
using physics_detail::PoseOf;
using physics_detail::ToB2;
using physics_detail::ToVec2;

namespace {
b2BodyType ToB2Type(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Returns true when the caller must stop: a NaN or infinity handed to Box2D would spread through
// the solver to other bodies.
bool WarnIfNotFinite(const Component& body, const char* what, float value) {
    if (std::isfinite(value)) return false;
    spdlog::warn("[physics] {}: {} must be finite; ignored", body.Object().Path(), what);
    return true;
}

bool WarnIfNotFinite(const Component& body, const char* what, Vec2 value) {
    if (IsFinite(value)) return false;
    spdlog::warn("[physics] {}: {} must be finite; ignored", body.Object().Path(), what);
    return true;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

// ---- lifecycle ----

void Rigidbody2D::OnCreate() {
    world_ = &PhysicsWorld::Of(GetEngine());
    world_->Register(*this);
    world_->InstallListener(Object());
    const physics_detail::Pose2D pose = PoseOf(Object());
    b2BodyDef def;
    def.type = ToB2Type(def_.type);
    // A non-finite pose is not copied, which leaves the body definition at the origin with angle
    // 0.
    if (IsFinite(pose.position) && IsFinite(pose.angle)) {
        def.position = ToB2(pose.position);
        def.angle = pose.angle;
    }
    def.linearVelocity = ToB2(def_.velocity);
    def.angularVelocity = glm::radians(def_.angularVelocity);
    def.linearDamping = def_.linearDamping;
    def.angularDamping = def_.angularDamping;
    def.gravityScale = def_.gravityScale;
    def.bullet = def_.bullet;
    def.allowSleep = def_.sleepingAllowed;
    def.fixedRotation = Has(def_.locks, AxisLocks::FreezeRotation);
    def.enabled = false;  // OnEnabled switches it on
    assert(!world_->B2().IsLocked() &&
           "Rigidbody2D: made while Box2D steps; make bodies from component steps or contact handlers");
    body_ = world_->B2().CreateBody(&def);
    syncedAngle_ = pose.angle;
    planarRotation_ = physics_detail::IsPlanar(Object().Rotation());
}

void Rigidbody2D::OnEnabled() {
    enabled_ = true;
    if (body_ == nullptr) return;
    body_->SetEnabled(true);
    // Colliders created before this body, or left on a static body while it was off, move onto it.
    world_->ReattachSubtree(Object());
    // Mass comes last because it is computed from the fixtures, which the reattachment may have
    // changed.
    ApplyMass();
}

void Rigidbody2D::OnDisabled() {
    enabled_ = false;
    if (body_ == nullptr) return;
    // Marked before the colliders move, so that contact records made by the move or by disabling
    // the body are delivered at the end of this call, not at the next step.
    const std::size_t mark = world_->PendingMark();
    // Only this component is going (its object stays): its colliders move to the next body up, or
    // onto static bodies of their own.
    if (Object().ActiveInHierarchy() && !Object().IsDestroying()) world_->ReattachSubtree(Object());
    body_->SetEnabled(false);
    world_->DeliverSince(mark);
}

void Rigidbody2D::OnDestroy() {
    // A null world means OnCreate never ran or ForgetWorld already cut the ties, so there is
    // nothing to release.
    if (world_ == nullptr) return;
    // The colliders still on the body go with it; they must not touch their fixtures again.
    for (Collider* collider : attached_) collider->ForgetFixtures();
    attached_.clear();
    const std::size_t mark = world_->PendingMark();
    if (body_) world_->B2().DestroyBody(body_);
    // Cleared before delivery: a contact handler that calls this component then meets a null body,
    // not a freed one.
    body_ = nullptr;
    world_->DeliverSince(mark);
    world_->Unregister(*this);
    world_ = nullptr;
}

// ---- settings ----

void Rigidbody2D::SetType(BodyType type) {
    if (type == def_.type) return;
    def_.type = type;
    if (body_ == nullptr) return;
    body_->SetType(ToB2Type(type));
    // Box2D recomputes mass from the shapes when the type changes, so a fixed mass has to be put
    // back.
    ApplyMass();
}

// With a body, the simulated velocity is the answer; def_.velocity holds the last one requested
// and does not follow the simulation.
Vec2 Rigidbody2D::Velocity() const { return body_ ? ToVec2(body_->GetLinearVelocity()) : def_.velocity; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (WarnIfNotFinite(*this, "a velocity", velocity)) return;
    def_.velocity = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::Speed() const {
    const Vec2 v = Velocity();
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : def_.angularVelocity;
}

// The interface speaks degrees and Box2D radians: 180 degrees per second reaches the body as about
// 3.14.
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (WarnIfNotFinite(*this, "an angular velocity", degreesPerSecond)) return;
    def_.angularVelocity = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    if (WarnIfNotFinite(*this, "a force", force)) return;
    if (!Usable()) {
        // Impulses add up until a step can apply them: (1, 0) then (2, 0) leaves (3, 0) pending. A
        // continuous force given now is dropped.
        if (mode == ForceMode::Impulse) pendingImpulse_ += force;
        return;
    }
    if (mode == ForceMode::Impulse) {
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
    } else {
        body_->ApplyForceToCenter(ToB2(force), true);
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (WarnIfNotFinite(*this, "a gravity scale", scale)) return;
    def_.gravityScale = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not wake a body for a new gravity scale, so a sleeping one would keep hanging
        // or resting as before.
        body_->SetAwake(true);
    }
}

float Rigidbody2D::Mass() const {
    if (body_) return body_->GetMass();
    return def_.type == BodyType::Dynamic ? def_.mass : 0.0f;
}

// Zero or a negative mass is accepted and selects the mass computed from the shapes.
void Rigidbody2D::SetMass(float mass) {
    if (WarnIfNotFinite(*this, "a mass", mass)) return;
    def_.mass = mass;
    ApplyMass();
}

void Rigidbody2D::SetLinearDamping(float damping) {
    if (WarnIfNotFinite(*this, "a damping", damping)) return;
    def_.linearDamping = std::max(damping, 0.0f);
    if (body_) body_->SetLinearDamping(def_.linearDamping);
}

void Rigidbody2D::SetAngularDamping(float damping) {
    if (WarnIfNotFinite(*this, "a damping", damping)) return;
    def_.angularDamping = std::max(damping, 0.0f);
    if (body_) body_->SetAngularDamping(def_.angularDamping);
}

void Rigidbody2D::SetBullet(bool bullet) {
    def_.bullet = bullet;
    if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::SetLocks(AxisLocks locks) {
    if (locks == def_.locks) return;  // callers release all locks every frame; that must cost nothing
    def_.locks = locks;
    if (body_ == nullptr) return;
    const bool fixed = Has(locks, AxisLocks::FreezeRotation);
    // Checked first because setting the flag also clears the angular velocity.
    if (body_->IsFixedRotation() != fixed) {
        body_->SetFixedRotation(fixed);  // resets the mass data
        ApplyMass();
    }
    // The position locks act around each step (PhysicsWorld); start from a still axis.
    b2Vec2 v = body_->GetLinearVelocity();
    if (Has(locks, AxisLocks::FreezePositionX)) v.x = 0.0f;
    if (Has(locks, AxisLocks::FreezePositionY)) v.y = 0.0f;
    body_->SetLinearVelocity(v);
    body_->SetAwake(true);
}

Vec2 Rigidbody2D::Position() const {
    if (body_) return ToVec2(body_->GetPosition());
    const Vec3 p = Object().Position();
    return Vec2{p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    return glm::degrees(body_ ? body_->GetAngle() : physics_detail::PlanarAngle(Object().Rotation()));
}

// A disabled body may still carry Box2D's awake flag, so both are tested.
bool Rigidbody2D::IsAwake() const { return body_ != nullptr && body_->IsEnabled() && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// ---- internals ----

void Rigidbody2D::Attach(Collider& collider) {
    // Kept free of duplicates, since colliders may attach again to the body they are already on.
    if (std::find(attached_.begin(), attached_.end(), &collider) == attached_.end()) attached_.push_back(&collider);
}

void Rigidbody2D::Detach(Collider& collider) { std::erase(attached_, &collider); }

void Rigidbody2D::ApplyMass() {
    if (body_ == nullptr || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the shapes' own mass; otherwise an earlier fixed mass would be the base,
    // and returning to a mass of zero could not restore the computed one.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    if (def_.mass <= 0.0f) {
        // Box2D 2.4 leaves a body without area massless, and a massless dynamic body ignores
        // gravity and impulses; such a body weighs 1 instead.
        if (data.mass <= 0.0f) {
            data.mass = 1.0f;
            data.center = b2Vec2(0.0f, 0.0f);
            data.I = 0.0f;
            body_->SetMassData(&data);
        }
        return;
    }
    // A fixed mass scales the shapes' mass and inertia alike, so the centre of mass stays.
    const float k = data.mass > 0.0f ? def_.mass / data.mass : 0.0f;
    data.I *= k;
    data.mass = def_.mass;
    body_->SetMassData(&data);
}

void Rigidbody2D::Teleport() {
    if (body_ == nullptr) return;
    const physics_detail::Pose2D pose = PoseOf(Object());
    if (!IsFinite(pose.position) || !IsFinite(pose.angle)) {
        spdlog::warn("[physics] {}: moved to a non-finite place; its body stays where it was", Object().Path());
        return;
    }
    // Velocities survive the move; Box2D changes only the transform here.
    body_->SetTransform(ToB2(pose.position), pose.angle);
    // Recorded as already synced, so the next WriteBack does not take the teleport for a simulated
    // turn.
    syncedAngle_ = pose.angle;
    planarRotation_ = physics_detail::IsPlanar(Object().Rotation());
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

// Needs a live body; the caller has to ensure it.
void Rigidbody2D::WriteBack() {
    GameObject& object = Object();
    const b2Vec2& p = body_->GetPosition();
    const Vec3 current = object.Position();
    // Skipped when nothing changed, which spares the object a move notification.
    if (p.x != current.x || p.y != current.y) object.SetPosition(Vec3{p.x, p.y, current.z});
    const float angle = body_->GetAngle();
    if (angle != syncedAngle_) {
        if (planarRotation_) {
            object.SetRotation(glm::angleAxis(angle, Vec3{0.0f, 0.0f, 1.0f}));
        } else {
            // A tilted object keeps its tilt and turns by the body's change about the world z axis.
            object.SetRotation(glm::angleAxis(angle - syncedAngle_, Vec3{0.0f, 0.0f, 1.0f}) * object.Rotation());
        }
        // Without this the next call would add the same turn again to a tilted object: from 0.5 to
        // 0.75 it turns by 0.25 once.
        syncedAngle_ = angle;
    }
}

// Drops the pointers without destroying the body, which is left to the world; a later OnDestroy
// then returns at once.
void Rigidbody2D::ForgetWorld() {
    attached_.clear();
    body_ = nullptr;
    world_ = nullptr;
}

}  // namespace engine
