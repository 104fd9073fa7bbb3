/*
 * Keeps a collider's Box2D fixtures in step with its object, settings and nearest usable body.
 * Enabling, geometry changes and moves lead to Rebuild, which picks the body, collects the shapes
 * through AddShapes and either edits the fixtures in place or replaces them. body_, rigidbody_ and
 * fixtures_ are set and cleared together: with no fixtures, both pointers are null. Disabling and
 * destroying take the fixtures out and deliver the resulting contact exits at once.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_sink.h"

namespace engine {

using physics_detail::IsFinite;
using physics_detail::PoseOf;
using physics_detail::ToB2;

GameObject& Collision::OtherObject() const { return collider->Object(); }

Collider::~Collider() = default;

namespace {
// The tolerance absorbs rounding, so a child carried along by its moving body does not count as
// moved relative to it.
bool SameFrame(const Vec2& a, const Vec2& b) { return std::abs(a.x - b.x) <= 1e-6f && std::abs(a.y - b.y) <= 1e-6f; }
}  // namespace

// ---- lifecycle ----

void Collider::OnCreate() {
    world_ = &PhysicsWorld::Of(GetEngine());
    world_->Register(*this);
    order_ = world_->NextColliderOrder();
    layer_ = Object().Layer();
    // One bit per layer: layer 3 gives 1u << 3 = 8.
    category_ = 1u << layer_;
    mask_ = world_->CollisionMask(layer_);
    world_->InstallListener(Object());
}

void Collider::OnEnabled() {
    // Set before the call, because Rebuild returns at once unless Active() holds.
    enabled_ = true;
    Rebuild(true);
}

void Collider::OnDisabled() {
    enabled_ = false;
    if (world_ == nullptr) return;
    // The exits go out now: after a destruction there is no collider left to name in them.
    const std::size_t mark = world_->PendingMark();
    DropFixtures();
    DestroyStaticBody();
    world_->DeliverSince(mark);
}

void Collider::OnDestroy() {
    if (world_ == nullptr) return;
    // The mark is taken before the fixtures go, so that the exits their removal queues fall after
    // it and are delivered here, while the collider is still registered.
    const std::size_t mark = world_->PendingMark();
    DropFixtures();
    DestroyStaticBody();
    world_->DeliverSince(mark);
    world_->Unregister(*this);
    world_ = nullptr;
}

// ---- settings ----

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // New fixtures rather than b2Fixture::SetSensor: Box2D keeps a touching contact touching across
    // a sensor flip, so nobody would hear that a falling body stopped being a trigger and landed.
    if (!fixtures_.empty()) Rebuild(true);
}

void Collider::SetFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0.0f) {
        spdlog::warn("[physics] {}: friction must be a number >= 0, got {}", Object().Path(), friction);
        return;
    }
    // The fixtures get the new value first, since ResetFriction mixes from them: 0.4 against 0.9
    // gives the root of 0.36, which is 0.6. The contact list belongs to the whole body, which
    // other colliders may share, hence the ColliderOf test.
    friction_ = friction;
    for (b2Fixture* fixture : fixtures_) fixture->SetFriction(friction);
    if (body_ == nullptr) return;
    // Contacts mix the two frictions when they are made; existing ones need telling.
    for (b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next)
        if (physics_detail::ColliderOf(edge->contact->GetFixtureA()) == this ||
            physics_detail::ColliderOf(edge->contact->GetFixtureB()) == this)
            edge->contact->ResetFriction();
}

void Collider::SetBounciness(float bounciness) {
    if (!std::isfinite(bounciness) || bounciness < 0.0f) {
        spdlog::warn("[physics] {}: bounciness must be a number >= 0, got {}", Object().Path(), bounciness);
        return;
    }
    // Same order as in SetFriction: fixtures first, then this collider's contacts. Mixing takes
    // the larger value, so 0.2 against 0.8 gives 0.8.
    bounciness_ = bounciness;
    for (b2Fixture* fixture : fixtures_) fixture->SetRestitution(bounciness);
    if (body_ == nullptr) return;
    for (b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next)
        if (physics_detail::ColliderOf(edge->contact->GetFixtureA()) == this ||
            physics_detail::ColliderOf(edge->contact->GetFixtureB()) == this)
            edge->contact->ResetRestitution();
}

void Collider::SetDensity(float density) {
    if (!std::isfinite(density) || density < 0.0f) {
        spdlog::warn("[physics] {}: density must be a number >= 0, got {}", Object().Path(), density);
        return;
    }
    density_ = density;
    for (b2Fixture* fixture : fixtures_) fixture->SetDensity(density);
    // Box2D does not recompute a body's mass when a fixture's density changes. A collider on its
    // own static body has no mass to update.
    if (rigidbody_) rigidbody_->ApplyMass();
}

void Collider::ShapeChanged() {
    // A change made while inactive is not lost, because OnEnabled builds from the current
    // geometry.
    if (Active()) Rebuild(false);
}

// ---- queries ----

Rigidbody2D* Collider::AttachedRigidbody() const {
    // While there are fixtures the stored body is the answer. Without them, as when disabled, the
    // search goes up from the object itself.
    if (rigidbody_) return rigidbody_;
    if (!fixtures_.empty()) return nullptr;  // on its own static body
    for (GameObject* object = &Object(); object; object = object->Parent())
        if (Rigidbody2D* body = object->GetComponent<Rigidbody2D>()) return body;
    return nullptr;
}

std::optional<Bounds2D> Collider::Bounds() const {
    if (fixtures_.empty()) return std::nullopt;
    const b2Transform& xf = body_->GetTransform();
    b2AABB box;
    // b2AABB starts uninitialised, so the first shape seeds it; combining with an unset box would
    // give garbage.
    fixtures_.front()->GetShape()->ComputeAABB(&box, xf, 0);
    for (const b2Fixture* fixture : fixtures_) {
        const b2Shape* shape = fixture->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB part;
            shape->ComputeAABB(&part, xf, child);
            box.Combine(part);
        }
    }
    // Box2D pads polygons and edges by their skin; the caller wants the shape as drawn.
    const Vec2 pad = fixtures_.front()->GetType() == b2Shape::e_circle ? Vec2{0.0f, 0.0f}
                                                                       : Vec2{b2_polygonRadius, b2_polygonRadius};
    // A unit box at the origin comes back from Box2D as -0.51 to 0.51 with the default skin of
    // 0.01, and is trimmed to -0.5 to 0.5.
    return Bounds2D{Vec2{box.lowerBound.x, box.lowerBound.y} + pad, Vec2{box.upperBound.x, box.upperBound.y} - pad};
}

bool Collider::OverlapPoint(Vec2 point) const {
    if (!IsFinite(point)) return false;
    for (const b2Fixture* fixture : fixtures_)
        if (fixture->TestPoint(ToB2(point))) return true;
    return false;
}

// ---- building ----

Rigidbody2D* Collider::FindBody() const {
    // A body that is not Usable() is passed over and the search continues upward, so the shapes
    // can land on a more distant ancestor.
    for (GameObject* object = &Object(); object; object = object->Parent())
        if (Rigidbody2D* body = object->GetComponent<Rigidbody2D>(); body && body->Usable()) return body;
    return nullptr;
}

Collider::Frame Collider::FrameOn(const Rigidbody2D* body) const {
    const Vec3 scale = Object().LossyScale();
    Frame frame;
    // Box2D bodies have no scale, so it has to go into the shapes themselves.
    frame.scale = Vec2{scale.x, scale.y};
    if (body == nullptr || &body->Object() == &Object()) return frame;
    const physics_detail::Pose2D self = PoseOf(Object());
    const physics_detail::Pose2D base = PoseOf(body->Object());
    // Turning the world offset by minus the body's angle puts it in body space. With the body at
    // (2, 0) turned 90 degrees and this object at (2, 3), the offset (0, 3) becomes (3, 0).
    const float c = std::cos(-base.angle);
    const float s = std::sin(-base.angle);
    const Vec2 d = self.position - base.position;
    frame.translation = Vec2{c * d.x - s * d.y, s * d.x + c * d.y};
    frame.angle = self.angle - base.angle;
    return frame;
}

void Collider::Rebuild(bool recreate) {
    if (!Active() || world_->TearingDown()) return;
    // Contacts are delivered after the step, so no component code runs while Box2D is locked.
    assert(!world_->B2().IsLocked() &&
           "Collider: reshaped while Box2D steps; change colliders from component steps or contact handlers");
    Rigidbody2D* body = FindBody();
    b2Body* target = nullptr;
    if (body) {
        target = body->body_;
    } else {
        const physics_detail::Pose2D pose = PoseOf(Object());
        // A non-finite pose is never handed to Box2D; an existing static body keeps its last
        // place.
        const bool placeable = IsFinite(pose.position) && IsFinite(pose.angle);
        if (staticBody_ == nullptr) {
            b2BodyDef def;
            def.type = b2_staticBody;
            if (placeable) {
                def.position = ToB2(pose.position);
                def.angle = pose.angle;
            }
            staticBody_ = world_->B2().CreateBody(&def);
        } else if (placeable) {
            staticBody_->SetTransform(ToB2(pose.position), pose.angle);
        }
        target = staticBody_;
    }
    // A Box2D fixture cannot move to another body, so a change of body forces new ones.
    if (target != body_) recreate = true;
    const bool relayered = layer_ != Object().Layer();

    const Frame frame = FrameOn(body);
    ShapeSink& sink = world_->Sink();
    sink.Reset(frame.scale, frame.angle, frame.translation, &Object());
    AddShapes(sink);
    // OnObjectMoved compares against this frame to decide whether the shapes are out of date.
    frame_ = frame;

    // Editing in place keeps the fixtures, so contacts are not restarted by a mere change of size.
    if (!recreate && sink.FitsInPlace(fixtures_)) {
        for (std::size_t i = 0; i < sink.Count(); ++i) sink.CopyInto(i, *fixtures_[i]);
        // Refreshes the broad-phase boxes of the edited shapes.
        target->SetTransform(target->GetPosition(), target->GetAngle());
    } else {
        // Runs before body_ and rigidbody_ are reassigned, since it needs the old ones to destroy
        // the fixtures and detach.
        DropFixtures();
        b2FixtureDef def;
        def.friction = friction_;
        def.restitution = bounciness_;
        def.density = density_;
        def.isSensor = isTrigger_;
        // ColliderOf reads this pointer back, so the fixtures must be gone before the collider is.
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        for (std::size_t i = 0; i < sink.Count(); ++i) {
            def.shape = &sink.ShapeAt(i);
            fixtures_.push_back(target->CreateFixture(&def));
        }
        // When no shape was added, the pointers stay null as DropFixtures left them, and the next
        // OnObjectMoved tries again.
        if (!fixtures_.empty()) {
            body_ = target;
            rigidbody_ = body;
            if (body) body->Attach(*this);
        }
    }
    if (relayered) UpdateFilter();
    if (body) {
        // Needed after in-place edits too, as Box2D does not update the mass when a shape is
        // altered directly.
        body->ApplyMass();
        DestroyStaticBody();
    }
    // A sleeping body is not simulated and would not react to its new shape.
    if (target->GetType() != b2_staticBody && !fixtures_.empty()) target->SetAwake(true);
}

void Collider::DropFixtures() {
    // Destroying a fixture ends its contacts, which is where the exits come from. A second call
    // finds nothing to do, so OnDestroy may follow OnDisabled.
    if (body_ != nullptr)
        for (b2Fixture* fixture : fixtures_) body_->DestroyFixture(fixture);
    fixtures_.clear();
    if (rigidbody_) {
        rigidbody_->Detach(*this);
        rigidbody_->ApplyMass();
    }
    body_ = nullptr;
    rigidbody_ = nullptr;
}

void Collider::ForgetFixtures() {
    // No DestroyFixture here: Box2D frees the fixtures along with their body, and the old pointers
    // must not be used again.
    fixtures_.clear();
    body_ = nullptr;
    rigidbody_ = nullptr;
}

void Collider::DestroyStaticBody() {
    // DropFixtures has to come first when the shapes sit on this body, otherwise body_ still
    // equals it and nothing is destroyed.
    if (staticBody_ == nullptr || staticBody_ == body_) return;
    world_->B2().DestroyBody(staticBody_);
    staticBody_ = nullptr;
}

void Collider::ForgetWorld() {
    fixtures_.clear();
    body_ = nullptr;
    rigidbody_ = nullptr;
    staticBody_ = nullptr;
    // With a null world, Active() is false and OnDisabled and OnDestroy return early, so nothing
    // touches the freed Box2D objects.
    world_ = nullptr;
}

void Collider::OnObjectMoved() {
    if (!Active()) return;
    // Covers a new parent with a different body, and a collider without shapes whose scale may
    // have grown from zero.
    if (FindBody() != rigidbody_ || fixtures_.empty()) {
        Rebuild(false);
        return;
    }
    if (rigidbody_ == nullptr && staticBody_ != nullptr) {
        const physics_detail::Pose2D pose = PoseOf(Object());
        if (IsFinite(pose.position) && IsFinite(pose.angle)) {
            staticBody_->SetTransform(ToB2(pose.position), pose.angle);
        } else {
            spdlog::warn("[physics] {}: moved to a non-finite place; its collider stays where it was", Object().Path());
        }
    }
    // On its own static body only the scale can differ here, since FrameOn leaves turn and offset
    // at zero; plain moves were handled by SetTransform above.
    const Frame frame = FrameOn(rigidbody_);
    if (!SameFrame(frame.scale, frame_.scale) || !SameFrame(frame.translation, frame_.translation) ||
        std::abs(frame.angle - frame_.angle) > 1e-6f)
        Rebuild(false);
}

void Collider::UpdateFilter() {
    // The cached bits are updated before Refilter, so that contacts are judged by the new layer.
    layer_ = Object().Layer();
    category_ = 1u << layer_;
    mask_ = world_->CollisionMask(layer_);
    // Refilter drops contacts the new layers forbid and lets the broad phase find new ones.
    for (b2Fixture* fixture : fixtures_) fixture->Refilter();
}

}  // namespace engine
