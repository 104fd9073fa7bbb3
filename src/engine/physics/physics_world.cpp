/*
 * Runs one Box2D world per engine and keeps it in step with the engine's objects. A physics step
 * refreshes layers, applies pending impulses and axis locks, steps Box2D, writes poses back to the
 * objects and then delivers the contacts gathered on the way. Contacts are stored as records
 * first, so handlers run after Box2D has finished and may change the world. Moves made outside the
 * step arrive through transform listeners and are pushed into Box2D. The queries read the same
 * world and share scratch vectors kept beside it.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_sink.h"

namespace engine {

using physics_detail::ColliderOf;
using physics_detail::ContactRecord;
using physics_detail::IsFinite;
using physics_detail::ToB2;
using physics_detail::ToVec2;

namespace {

// Which world an engine has. Kept as an engine extension so that a world made by Of lives until
// the engine's last object has run its destruction step.
struct WorldSlot {
    // The world that Of and Find hand out. `owned` is filled just when Of made that world; one
    // constructed elsewhere belongs to its maker and is merely pointed to here.
    PhysicsWorld* world = nullptr;
    std::unique_ptr<PhysicsWorld> owned;
};

// Box2D's ray cast and broad phase lose precision far out; no query of the play field goes this far.
constexpr float kMaxQueryDistance = 1e5f;
// The first leg of a ray cast (world units); see Raycast.
constexpr float kFirstRayLeg = 2.0f;

// Lets a lambda serve as Box2D's query callback. The lambda's result decides whether the search
// goes on: true continues, false stops it.
template <class F>
struct QueryWith final : b2QueryCallback {
    explicit QueryWith(F f) : report(std::move(f)) {}
    bool ReportFixture(b2Fixture* fixture) override { return report(fixture); }
    F report;
};

// Reports fixtures whose broad-phase boxes overlap `box`. Those boxes are larger than the shapes,
// so a caller must still test the shape itself.
template <class F>
void QueryFixtures(const b2World& world, const b2AABB& box, F f) {
    QueryWith<F> callback(std::move(f));
    world.QueryAABB(&callback, box);
}

// The two corners may come in any order. For a = (3, 0), b = (1, 2) and pad 0.5 the box runs from
// (0.5, -0.5) to (3.5, 2.5).
b2AABB BoxAround(b2Vec2 a, b2Vec2 b, float pad) {
    b2AABB box;
    box.lowerBound = b2Vec2(std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad);
    box.upperBound = b2Vec2(std::max(a.x, b.x) + pad, std::max(a.y, b.y) + pad);
    return box;
}

// A vector too short to have a dependable direction yields the fallback, which also avoids a
// division by zero.
Vec2 Normalized(Vec2 v, Vec2 fallback) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 1e-9f ? v / length : fallback;
}

}  // namespace

// Both of Box2D's callbacks in one object beside the world, so the gathered records need no back pointer.
struct PhysicsWorld::Internals final : b2ContactListener, b2ContactFilter {
    explicit Internals(b2Vec2 gravity) : world(gravity) {}

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return PhysicsWorld::LayersLetTouch(a, b); }
    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

    // EndContact also comes outside the step, when a fixture or body is removed; the record then
    // waits for the next delivery (or goes out at once, see DeliverSince).
    void Record(b2Contact* contact, bool begin) {
        b2Fixture* fixtureA = contact->GetFixtureA();
        b2Fixture* fixtureB = contact->GetFixtureB();
        Collider* a = ColliderOf(fixtureA);
        Collider* b = ColliderOf(fixtureB);
        if (a == nullptr || b == nullptr) return;
        const bool sensor = fixtureA->IsSensor() || fixtureB->IsSensor();
        if (!begin && !sensor) return;  // solid contacts report only their start
        ContactRecord& record = pending.emplace_back();
        // Refs are stored instead of pointers because a collider may be gone by the time the
        // record is delivered; Deliver resolves them again.
        record.a = RefTo(*a);
        record.b = RefTo(*b);
        // Box2D computes no contact points for a sensor, so a trigger record ends here with
        // pointCount 0 and its default normal and velocities.
        if (sensor) {
            record.kind = begin ? ContactRecord::Kind::TriggerEnter : ContactRecord::Kind::TriggerExit;
            return;
        }
        record.kind = ContactRecord::Kind::CollisionEnter;
        b2WorldManifold manifold;
        // The manifold is copied now because Box2D goes on changing the contact during the step,
        // and may have freed it before delivery.
        contact->GetWorldManifold(&manifold);
        record.pointCount = static_cast<std::uint8_t>(contact->GetManifold()->pointCount);
        record.normal = manifold.normal;
        for (int i = 0; i < record.pointCount; ++i) {
            record.points[i] = manifold.points[i];
            record.separations[i] = manifold.separations[i];
        }
        // Velocities are taken at the contact point, so spin counts too. They are read here,
        // before the solver acts on this contact, because afterwards the impact speed would be
        // lost. Without a point, the centre of body A stands in.
        const b2Vec2 at = record.pointCount > 0 ? manifold.points[0] : fixtureA->GetBody()->GetWorldCenter();
        record.velocityA = fixtureA->GetBody()->GetLinearVelocityFromWorldPoint(at);
        record.velocityB = fixtureB->GetBody()->GetLinearVelocityFromWorldPoint(at);
    }

    b2World world;
    ShapeSink sink;
    std::vector<ContactRecord> pending;     // gathered, not yet delivered
    // DeliverPending swaps this with `pending`, so handlers can add records without disturbing the
    // batch being walked.
    std::vector<ContactRecord> delivering;  // the batch being delivered (kept for its storage)
    std::vector<b2Fixture*> candidates;     // a sweep's broad-phase results
    std::vector<PhysicsHit> hits;           // CircleCast's sweep results
};

// ---------------------------------------------------------------------------------------------
// The world of an engine

PhysicsWorld::PhysicsWorld(Engine& engine, const PhysicsWorldDef& def)
    : engine_(engine), def_(def), token_(std::make_shared<PhysicsWorld*>(this)) {
    if (!IsFinite(def_.gravity)) {
        spdlog::warn("[physics] gravity must be finite; using (0, -9.81)");
        def_.gravity = Vec2{0.0f, -9.81f};
    }
    // With zero iterations the solver would resolve no contacts, so both counts are raised to at
    // least one.
    def_.velocityIterations = std::max(def_.velocityIterations, 1);
    def_.positionIterations = std::max(def_.positionIterations, 1);
    in_ = std::make_unique<Internals>(ToB2(def_.gravity));
    in_->world.SetContactListener(in_.get());
    in_->world.SetContactFilter(in_.get());
    in_->world.SetAllowSleeping(def_.allowSleep);
    // Every pair of layers collides until SetLayerCollision says otherwise.
    layerMasks_.fill(kAllLayers);
    WorldSlot& slot = engine.Extension<WorldSlot>();
    assert(slot.world == nullptr &&
           "PhysicsWorld: this engine already has a physics world; make yours before any Rigidbody2D or Collider "
           "is created (they make one through PhysicsWorld::Of), or use PhysicsWorld::Of");
    if (slot.world == nullptr) {
        slot.world = this;
    } else {
        spdlog::error("[physics] a second physics world for one engine; components keep using the first");
    }
}

PhysicsWorld::~PhysicsWorld() {
    // Set before anything is taken apart: from here on OnObjectMoved and DeliverSince return at
    // once. Clearing the token does the same for transform listeners, which may live on in objects
    // after this world is gone.
    tearingDown_ = true;
    *token_ = nullptr;
    in_->world.SetContactListener(nullptr);
    // Components that outlive the world (a world destroyed before its engine) become inert.
    for (Collider* collider : colliders_) collider->ForgetWorld();
    for (Rigidbody2D* body : bodies_) body->ForgetWorld();
    colliders_.clear();
    bodies_.clear();
    // The slot is cleared just when it names this world, so destroying a second world leaves the
    // first one in use.
    if (WorldSlot* slot = engine_.FindExtension<WorldSlot>(); slot && slot->world == this) slot->world = nullptr;
    engine_.RemoveSystem(this);
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    WorldSlot& slot = engine.Extension<WorldSlot>();
    if (slot.world == nullptr) {
        // The constructor writes itself into slot.world, which is why nothing is assigned here and
        // the return below can dereference it.
        slot.owned = std::make_unique<PhysicsWorld>(engine);
        engine.AddSystem(slot.owned.get());
    }
    return *slot.world;
}

PhysicsWorld* PhysicsWorld::Find(const Engine& engine) {
    // Unlike Of, this creates neither a slot nor a world, so it can return nullptr.
    const WorldSlot* slot = engine.FindExtension<WorldSlot>();
    return slot ? slot->world : nullptr;
}

Vec2 PhysicsWorld::Gravity() const { return ToVec2(in_->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) {
    if (!IsFinite(gravity)) {
        spdlog::warn("[physics] gravity must be finite; ignored");
        return;
    }
    in_->world.SetGravity(ToB2(gravity));
    // Box2D leaves sleeping bodies asleep under a new gravity.
    for (b2Body* body = in_->world.GetBodyList(); body; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
}

int PhysicsWorld::BodyCount() const { return in_->world.GetBodyCount(); }

// Copies bodies and fixtures into a separate world that can be stepped without touching this one.
// Joints are not copied and no contact listener is set, so stepping the copy gathers no records.
// Box2D puts new bodies at the head of its list, so the copy lists them in reverse order.
std::unique_ptr<b2World> PhysicsWorld::CloneBareWorld() const {
    const b2World& from = in_->world;
    auto bare = std::make_unique<b2World>(from.GetGravity());
    // The filter belongs to this world and the user data still points at live colliders, so the
    // copy must not be stepped after either has gone.
    bare->SetContactFilter(in_.get());  // fixtures keep their colliders as user data
    bare->SetAllowSleeping(from.GetAllowSleeping());
    for (const b2Body* body = from.GetBodyList(); body != nullptr; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.angularVelocity = body->GetAngularVelocity();
        def.linearDamping = body->GetLinearDamping();
        def.angularDamping = body->GetAngularDamping();
        def.allowSleep = body->IsSleepingAllowed();
        def.awake = body->IsAwake();
        def.fixedRotation = body->IsFixedRotation();
        def.bullet = body->IsBullet();
        def.enabled = body->IsEnabled();
        def.gravityScale = body->GetGravityScale();
        b2Body* copy = bare->CreateBody(&def);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
            b2FixtureDef f;
            // CreateFixture clones the shape, so the two worlds share no geometry.
            f.shape = fixture->GetShape();
            f.friction = fixture->GetFriction();
            f.restitution = fixture->GetRestitution();
            f.restitutionThreshold = fixture->GetRestitutionThreshold();
            f.density = fixture->GetDensity();
            f.isSensor = fixture->IsSensor();
            f.filter = fixture->GetFilterData();
            f.userData = const_cast<b2Fixture*>(fixture)->GetUserData();  // Box2D offers no const read
            copy->CreateFixture(&f);
        }
        if (def.type == b2_dynamicBody) {  // a body may carry a mass of its own, not its fixtures'
            b2MassData mass;
            body->GetMassData(&mass);
            // This must follow the fixtures, because CreateFixture recomputes the body's mass from
            // their densities and would overwrite it.
            copy->SetMassData(&mass);
        }
    }
    return bare;
}

b2World& PhysicsWorld::B2() const { return in_->world; }

ShapeSink& PhysicsWorld::Sink() const { return in_->sink; }

// ---------------------------------------------------------------------------------------------
// Layers

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        spdlog::warn("[physics] SetLayerCollision: layers are numbered 0 to 31, got {} and {}", a, b);
        return;
    }
    // Both entries are changed so the table stays symmetric. Turning off layers 2 and 5 removes
    // layer 5 from entry 2 and layer 2 from entry 5.
    if (collide) {
        layerMasks_[a] |= MaskOf(b);
        layerMasks_[b] |= MaskOf(a);
    } else {
        layerMasks_[a] &= ~MaskOf(b);
        layerMasks_[b] &= ~MaskOf(a);
    }
    // Colliders carry a copy of their layer's mask, which LayersLetTouch reads, so the copies have
    // to be renewed. Refilter makes Box2D ask the filter again for pairs it has already judged;
    // without it, existing contacts would keep the old answer.
    for (Collider* collider : colliders_) {
        collider->mask_ = layerMasks_[collider->layer_];
        for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
    }
}

// Looking at one side is enough, since SetLayerCollision writes both. A layer out of range
// collides with nothing.
bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (layerMasks_[a] & MaskOf(b)) != 0;
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? layerMasks_[layer] : 0u;
}

// Both colliders must accept the other's category; one refusal keeps them apart. A fixture without
// a collider is not filtered.
bool PhysicsWorld::LayersLetTouch(const b2Fixture* a, const b2Fixture* b) {
    const Collider* ca = ColliderOf(a);
    const Collider* cb = ColliderOf(b);
    if (ca == nullptr || cb == nullptr) return true;
    return (ca->mask_ & cb->category_) != 0 && (cb->mask_ & ca->category_) != 0;
}

// Runs at the start of a step so a changed layer already counts in it. Colliders without fixtures
// are skipped, having no filter to update. Queries need no refresh, as Accepts reads the object's
// layer directly.
void PhysicsWorld::RefreshLayers() {
    // Objects change layer without telling anyone; a compare per collider and step is cheap.
    for (Collider* collider : colliders_)
        if (!collider->fixtures_.empty() && collider->layer_ != collider->Object().Layer()) collider->UpdateFilter();
}

// ---------------------------------------------------------------------------------------------
// Components

void PhysicsWorld::Register(Collider& collider) {
    // The cached part list of this object is about to be out of date; dropping it makes the next
    // OnObjectMoved scan the components again.
    movedParts_.erase(&collider.Object());
    collider.registryIndex_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    movedParts_.erase(&collider.Object());
    const std::size_t i = collider.registryIndex_;
    // A collider that is not in the list, or was already removed, fails this check and is left
    // alone.
    if (i >= colliders_.size() || colliders_[i] != &collider) return;
    // The last collider fills the gap, so removal takes constant time but changes the order.
    // Removing index 1 of four moves the collider at 3 to 1 and updates its stored index. If the
    // removed one is itself last, it is assigned to itself and popped.
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = i;
    colliders_.pop_back();
}

// Bodies use the same scheme as colliders: a stored index for quick removal, and a dropped part
// list.
void PhysicsWorld::Register(Rigidbody2D& body) {
    movedParts_.erase(&body.Object());
    body.registryIndex_ = bodies_.size();
    bodies_.push_back(&body);
}

void PhysicsWorld::Unregister(Rigidbody2D& body) {
    movedParts_.erase(&body.Object());
    const std::size_t i = body.registryIndex_;
    if (i >= bodies_.size() || bodies_[i] != &body) return;
    bodies_[i] = bodies_.back();
    bodies_[i]->registryIndex_ = i;
    bodies_.pop_back();
}

// The listener holds the shared token and not `this`, because an object can outlive the world. The
// destructor sets the pointer inside the token to null, which turns later calls into no-ops.
void PhysicsWorld::InstallListener(GameObject& object) {
    object.SetTransformListener([token = token_](GameObject& moved, bool /*scaleChanged*/) {
        if (PhysicsWorld* world = *token) world->OnObjectMoved(moved);
    });
}

void PhysicsWorld::OnObjectMoved(GameObject& object) {
    // AfterStep moves objects to match their bodies, which triggers this listener. Without the
    // syncing_ test, those poses would be sent straight back to Box2D as teleports.
    if (syncing_ || tearingDown_) return;
    auto found = movedParts_.find(&object);
    if (found == movedParts_.end()) {
        // The first move of an object sorts out its physics parts with dynamic_cast and caches
        // them. Later moves use the list until a part is registered or unregistered. The flag
        // records which type each pointer has, so the static_casts below are valid.
        std::vector<std::pair<Component*, bool>> parts;
        for (const auto& component : object.Components()) {
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.get())) {
                parts.emplace_back(body, true);
            } else if (auto* collider = dynamic_cast<Collider*>(component.get())) {
                parts.emplace_back(collider, false);
            }
        }
        found = movedParts_.emplace(&object, std::move(parts)).first;
    }
    // Teleporting may rebuild shapes but never adds or removes a part, so the list holds.
    for (const auto& [component, isBody] : found->second) {
        if (isBody) {
            // A listed part may not belong to this world at the moment, so its own world pointer
            // is checked before it is touched.
            if (auto* body = static_cast<Rigidbody2D*>(component); body->world_ == this) body->Teleport();
        } else if (auto* collider = static_cast<Collider*>(component); collider->world_ == this) {
            collider->OnObjectMoved();
        }
    }
}

void PhysicsWorld::ReattachSubtree(GameObject& root) {
    // Walks the whole subtree with an explicit stack instead of recursion. A collider is rebuilt
    // if the body found for it differs from the one it is attached to, or if it has no fixtures;
    // the others keep their fixtures and contacts.
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* object = stack.back();
        stack.pop_back();
        for (const auto& component : object->Components())
            if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->Active())
                if (collider->FindBody() != collider->rigidbody_ || collider->fixtures_.empty()) collider->Rebuild(false);
        for (GameObject* child : object->Children()) stack.push_back(child);
    }
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::OnPhysicsStep(Engine& engine) {
    assert(&engine == &engine_ && "PhysicsWorld: added as a system of another engine; each engine has its own world");
    (void)engine;
    // The order matters. Layers, impulses and locks must be in place before Box2D steps. Delivery
    // comes last, when object poses are up to date and the world is no longer locked, so a handler
    // can create or remove bodies and fixtures.
    RefreshLayers();
    BeforeStep();
    in_->world.Step(Time::FixedDeltaTime(), def_.velocityIterations, def_.positionIterations);
    ++stepCount_;
    AfterStep();
    DeliverPending();
}

void PhysicsWorld::BeforeStep() {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->Usable()) continue;
        b2Body* body = rb->body_;
        // A zero impulse is skipped because applying one would wake a sleeping body for nothing.
        if (rb->pendingImpulse_.x != 0.0f || rb->pendingImpulse_.y != 0.0f) {
            body->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
            rb->pendingImpulse_ = Vec2{0.0f, 0.0f};
        }
        const bool lockX = Has(rb->def_.locks, AxisLocks::FreezePositionX);
        const bool lockY = Has(rb->def_.locks, AxisLocks::FreezePositionY);
        if (!lockX && !lockY) continue;
        // This follows the impulse so that the impulse's share along a locked axis is cancelled as
        // well.
        b2Vec2 v = body->GetLinearVelocity();
        if (lockX) v.x = 0.0f;
        if (lockY) v.y = 0.0f;
        body->SetLinearVelocity(v);
        // The position is noted afresh before each step, so a body moved between steps is held at
        // its new place and not pulled back to an old one.
        rb->lockedPosition_ = ToVec2(body->GetPosition());
    }
}

void PhysicsWorld::AfterStep() {
    syncing_ = true;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->Usable()) continue;
        b2Body* body = rb->body_;
        if (body->GetType() == b2_staticBody) continue;
        const bool lockX = Has(rb->def_.locks, AxisLocks::FreezePositionX);
        const bool lockY = Has(rb->def_.locks, AxisLocks::FreezePositionY);
        if (lockX || lockY) {
            // Box2D has no per-axis lock: the body moved freely inside the step and is put back.
            b2Vec2 p = body->GetPosition();
            b2Vec2 v = body->GetLinearVelocity();
            if (lockX) {
                // A body locked in x at (3, 1) that the step moved to (3.2, 1.5) ends at (3, 1.5),
                // with no speed left along x.
                p.x = rb->lockedPosition_.x;
                v.x = 0.0f;
            }
            if (lockY) {
                p.y = rb->lockedPosition_.y;
                v.y = 0.0f;
            }
            // SetTransform also updates the fixtures in the broad phase, so it is called just when
            // a locked axis really drifted.
            if (p.x != body->GetPosition().x || p.y != body->GetPosition().y) body->SetTransform(p, body->GetAngle());
            body->SetLinearVelocity(v);
        }
        // A sleeping body is not moved by the solver, so its object keeps the pose last written.
        if (body->IsAwake()) rb->WriteBack();
    }
    syncing_ = false;
}

// ---------------------------------------------------------------------------------------------
// Delivery

std::size_t PhysicsWorld::PendingMark() const { return in_->pending.size(); }

void PhysicsWorld::DeliverSince(std::size_t mark) {
    std::vector<ContactRecord>& pending = in_->pending;
    if (tearingDown_ || pending.size() <= mark) return;
    // The records are moved into a local vector before any handler runs, since handlers may add to
    // `pending` or call this again. With five pending and mark 3, records 3 and 4 go out now and
    // the first three stay for the next delivery.
    std::vector<ContactRecord> now(std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(mark)),
                                   std::make_move_iterator(pending.end()));
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    for (const ContactRecord& record : now) Deliver(record);
}

void PhysicsWorld::DeliverPending() {
    // Handlers may cause new records (a trigger switched, a body removed); those land in the
    // fresh pending list and go out after the next step, or at once when their collider goes.
    in_->delivering.swap(in_->pending);
    for (std::size_t i = 0; i < in_->delivering.size(); ++i) Deliver(in_->delivering[i]);
    // Clearing keeps the capacity, so the two vectors trade storage from step to step instead of
    // allocating anew.
    in_->delivering.clear();
}

// Tells both sides of a contact, side a first. On each side the collider's own object hears first,
// then the object of its body if that is a different one. A child collider of a moving body that
// hits a bodiless wall gives three deliveries: child, body, wall. If either collider ends on the
// way, the remaining deliveries are dropped.
void PhysicsWorld::Deliver(const ContactRecord& record) {
    for (int side = 0; side < 2; ++side) {
        // Resolved again for each side and target: a handler may have ended either collider.
        Collider* own = (side == 0 ? record.a : record.b).Get();
        Collider* other = (side == 0 ? record.b : record.a).Get();
        if (own == nullptr || other == nullptr) return;
        GameObject& target = own->Object();
        DeliverToObject(target, record, side == 0, *own, *other);
        // The first delivery ran handlers, so the pointers from before it can no longer be relied
        // on.
        own = (side == 0 ? record.a : record.b).Get();
        other = (side == 0 ? record.b : record.a).Get();
        if (own == nullptr || other == nullptr) return;
        // A body hears about every collider it carries, also those on its children.
        if (Rigidbody2D* body = own->AttachedRigidbody(); body && &body->Object() != &own->Object())
            DeliverToObject(body->Object(), record, side == 0, *own, *other);
    }
}

void PhysicsWorld::DeliverToObject(GameObject& target, const ContactRecord& record, bool asA, Collider& own,
                                   Collider& other) {
    if (target.IsDestroying() || !target.ActiveInHierarchy()) return;
    // Filled in for solid contacts alone; trigger handlers receive the other collider and never
    // see this.
    Collision collision;
    if (record.kind == ContactRecord::Kind::CollisionEnter) {
        collision.collider = &other;
        collision.rigidbody = other.AttachedRigidbody();
        collision.ownCollider = &own;
        // The record's normal points from a toward b, while a receiver expects it to point at
        // itself. With a on the left of b the record holds (1, 0): a receives (-1, 0) and b
        // receives (1, 0).
        collision.normal = ToVec2(asA ? -record.normal : record.normal);
        // The other's velocity minus the receiver's. If a moves at (3, 0) toward a resting b, a
        // receives (-3, 0) and b receives (3, 0).
        const b2Vec2 relative = asA ? record.velocityB - record.velocityA : record.velocityA - record.velocityB;
        collision.relativeVelocity = ToVec2(relative);
        collision.contactCount = record.pointCount;
        for (int i = 0; i < record.pointCount; ++i)
            collision.contacts[static_cast<std::size_t>(i)] = ContactPoint2D{ToVec2(record.points[i]), record.separations[i]};
    }
    const ObjectHandle handle = target.Handle();
    // By index: a handler may add components to this object (they hear the rest of this contact).
    for (std::size_t i = 0;; ++i) {
        // The object is looked up and tested again before each component, because the previous
        // handler may have destroyed or deactivated it. The component list is fetched again too,
        // as it may have grown.
        GameObject* object = handle.Get();
        if (object == nullptr || object->IsDestroying() || !object->ActiveInHierarchy()) return;
        const auto& components = object->Components();
        if (i >= components.size()) return;
        Component& component = *components[i];
        // Skips a component that is not created yet or is on its way out, and goes on with the
        // rest.
        if (!component.IsCreated() || component.IsDestroying()) continue;
        switch (record.kind) {
            case ContactRecord::Kind::TriggerEnter:
                component.OnTriggerEnter(other);
                break;
            case ContactRecord::Kind::TriggerExit:
                component.OnTriggerExit(other);
                break;
            case ContactRecord::Kind::CollisionEnter:
                component.OnCollisionEnter(collision);
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Accepts(const b2Fixture* fixture, LayerMask mask, QueryTriggers triggers) {
    // Decides which fixtures a query may report. It uses the object's current layer and not the
    // stored category, so a layer change affects queries before the next step.
    if (triggers == QueryTriggers::Ignore && fixture->IsSensor()) return false;
    const Collider* collider = ColliderOf(fixture);
    return collider != nullptr && (MaskOf(collider->Object().Layer()) & mask) != 0;
}

// Picks the collider with the highest order_ among those containing the point; on a tie the first
// one found stays. Edge shapes contain no point and so are never returned.
Collider* PhysicsWorld::TopmostAt(Vec2 point, LayerMask mask, QueryTriggers triggers) const {
    Collider* best = nullptr;
    const b2Vec2 p = ToB2(point);
    // The small padding gives the query box some area; TestPoint then decides exactly. The lambda
    // returns true throughout because a later fixture may rank higher.
    QueryFixtures(in_->world, BoxAround(p, p, 1e-4f), [&](b2Fixture* fixture) {
        if (!Accepts(fixture, mask, triggers) || !fixture->TestPoint(p)) return true;
        Collider* collider = ColliderOf(fixture);
        if (best == nullptr || collider->order_ > best->order_) best = collider;
        return true;
    });
    return best;
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask, QueryTriggers triggers) const {
    if (!IsFinite(point)) return nullptr;
    return TopmostAt(point, mask, triggers);
}

std::optional<PhysicsHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                                QueryTriggers triggers) const {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(distance)) return std::nullopt;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A direction of almost no length becomes zero rather than an error, so the test at the origin
    // still takes place.
    const Vec2 d = length > 1e-9f ? direction / length : Vec2{0.0f, 0.0f};
    // Box2D's ray cast skips a shape the ray starts in; a body sitting on the ray's origin must
    // be the first thing the ray meets.
    if (Collider* inside = TopmostAt(origin, mask, triggers)) {
        PhysicsHit hit;
        hit.collider = inside;
        hit.rigidbody = inside->rigidbody_;
        hit.point = origin;
        hit.centroid = origin;
        // There is no surface crossing to take a normal from, so it faces back along the ray. It
        // is zero if the ray has no direction.
        hit.normal = -d;
        return hit;
    }
    // Placed after the origin test so that a ray without length can still report the collider it
    // starts in.
    if (length <= 1e-9f || distance <= 0.0f) return std::nullopt;
    // An infinite distance is allowed and is cut down to a finite segment here.
    const float reach = std::min(distance, kMaxQueryDistance);

    struct Closest final : b2RayCastCallback {
        LayerMask mask = 0;
        QueryTriggers triggers = QueryTriggers::Include;
        b2Fixture* fixture = nullptr;
        b2Vec2 point{0.0f, 0.0f};
        b2Vec2 normal{0.0f, 0.0f};
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            // A result of -1 tells Box2D to act as if this fixture were not there, leaving the ray
            // at its present length.
            if (!Accepts(f, mask, triggers)) return -1.0f;
            fixture = f;
            point = p;
            normal = n;
            fraction = t;
            return t;  // clip the ray: only nearer shapes are reported from here on
        }
    } closest;
    closest.mask = mask;
    closest.triggers = triggers;
    // Box2D visits the tree in its own order, not along the ray, and only a reported hit clips
    // the ray. In a crowded field the first hit is usually close, so a short first leg lets the
    // tree skip everything beyond it; a miss goes on from where the leg ended. A shape crossing
    // the joint is met by the first leg (its entry lies on it), so the nearest hit is the same.
    float legStart = 0.0f;
    // With reach 10 the legs run from 0 to 2 and from 2 to 10. With reach 1.5 the first leg covers
    // it all and the second, also ending at 1.5, is skipped.
    for (const float legEnd : {std::min(reach, kFirstRayLeg), reach}) {
        if (legEnd <= legStart) continue;
        in_->world.RayCast(&closest, ToB2(origin + d * legStart), ToB2(origin + d * legEnd));
        if (closest.fixture != nullptr) {
            // Box2D's fraction refers to the leg, not to the whole ray. A hit at 0.25 of the leg
            // from 2 to 10 lies at 2 + 0.25 * 8 = 4 from the origin.
            closest.fraction = legStart + closest.fraction * (legEnd - legStart);  // now a distance
            break;
        }
        legStart = legEnd;
    }
    if (closest.fixture == nullptr) return std::nullopt;
    PhysicsHit hit;
    hit.collider = ColliderOf(closest.fixture);
    hit.rigidbody = hit.collider->rigidbody_;
    hit.point = ToVec2(closest.point);
    hit.centroid = hit.point;
    hit.normal = ToVec2(closest.normal);
    hit.distance = closest.fraction;
    hit.fraction = hit.distance / distance;
    return hit;
}

// Finds what a moving circle meets and fills `out` with one hit per collider, nearest first. The
// broad phase collects candidates along the path, each is tested exactly, and the hits are then
// sorted and thinned. All the circle casts go through here.
void PhysicsWorld::Sweep(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask,
                         QueryTriggers triggers, std::vector<PhysicsHit>& out) const {
    // Cleared before the input checks, so bad input leaves an empty result and not the hits of an
    // earlier call.
    out.clear();
    if (!IsFinite(origin) || !IsFinite(direction) || !std::isfinite(radius) || std::isnan(distance) || radius < 0.0f)
        return;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Without a direction or a positive distance the travel is 0, and the sweep becomes a plain
    // overlap test at the origin.
    const float travel = length > 1e-9f && distance > 0.0f ? std::min(distance, kMaxQueryDistance) : 0.0f;
    const Vec2 d = travel > 0.0f ? direction / length : Vec2{0.0f, 0.0f};
    const b2Vec2 start = ToB2(origin);
    const b2Vec2 end = ToB2(origin + d * travel);

    // This vector is shared by all sweeps of the world, so two of them must not run at the same
    // time, although the method is const.
    std::vector<b2Fixture*>& candidates = in_->candidates;
    candidates.clear();
    QueryFixtures(in_->world, BoxAround(start, end, radius + b2_linearSlop), [&](b2Fixture* fixture) {
        if (Accepts(fixture, mask, triggers)) candidates.push_back(fixture);
        return true;
    });

    const b2Vec2 zero(0.0f, 0.0f);
    // Both proxies keep a pointer to `zero`, so it must outlive them. `point` has no radius and
    // serves the distance test; `circle` carries the radius for the cast.
    b2DistanceProxy point;
    point.Set(&zero, 1, 0.0f);
    b2DistanceProxy circle;
    circle.Set(&zero, 1, radius);
    const b2Transform at(start, b2Rot(0.0f));

    for (b2Fixture* fixture : candidates) {
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        PhysicsHit hit;
        bool met = false;
        if (shape->GetType() == b2Shape::e_circle) {
            // Circle against circle has a closed form, exact where b2ShapeCast stops a skin short.
            const auto* target = static_cast<const b2CircleShape*>(shape);
            const Vec2 c = ToVec2(b2Mul(xf, target->m_p));
            const float reach = target->m_radius + radius;
            const Vec2 m = origin - c;
            // Squared distance between the centres minus the squared sum of the radii: zero or
            // less means the circles touch or overlap at the start.
            const float cc = m.x * m.x + m.y * m.y - reach * reach;
            if (cc <= 0.0f) {
                // If the centres coincide there is no direction between them, and the normal faces
                // back along the travel.
                const Vec2 n = Normalized(m, -d);
                hit.point = c + n * target->m_radius;
                hit.normal = n;
                hit.centroid = origin;
                met = true;
            } else if (travel > 0.0f) {
                // Solves t * t + 2 * b * t + cc = 0 for the first touch. From (0, 0) along (1, 0)
                // with radius 0.5, toward a circle of radius 1 at (5, 0): reach is 1.5, b is -5,
                // cc is 22.75 and disc is 2.25, so t = 5 - 1.5 = 3.5. The surface point is (4, 0).
                const float b = m.x * d.x + m.y * d.y;
                const float disc = b * b - cc;
                // A b of zero or more means the circle is not approaching; a negative disc means
                // it passes by without touching.
                if (b < 0.0f && disc >= 0.0f) {
                    const float t = -b - std::sqrt(disc);
                    if (t <= travel) {
                        hit.centroid = origin + d * t;
                        hit.normal = Normalized(hit.centroid - c, -d);
                        hit.point = c + hit.normal * target->m_radius;
                        hit.distance = t;
                        met = true;
                    }
                }
            }
        } else {
            for (int32 child = 0; child < shape->GetChildCount() && !met; ++child) {
                b2DistanceProxy proxy;
                proxy.Set(shape, child);
                // Overlap at the start: the core of the shape (its outline as drawn) within the radius.
                b2DistanceInput input;
                input.proxyA = proxy;
                input.proxyB = point;
                input.transformA = xf;
                input.transformB = at;
                // Leaves out the thin skin Box2D puts around polygons and edges, so the distance
                // is measured to the bare outline.
                input.useRadii = false;
                b2SimplexCache cache;
                // An empty cache makes b2Distance start afresh; it would otherwise read the
                // uninitialized entries.
                cache.count = 0;
                b2DistanceOutput separation;
                b2Distance(&separation, &cache, &input);
                // The second test is for a radius of 0: a centre inside the shape has distance 0,
                // which is not less than the radius. This check has to precede the cast, because
                // b2ShapeCast reports no hit for shapes that overlap from the start.
                if (separation.distance < radius || separation.distance <= 0.0f) {
                    hit.point = ToVec2(separation.pointA);
                    hit.normal = Normalized(origin - hit.point, -d);
                    hit.centroid = origin;
                    met = true;
                    break;
                }
                if (travel <= 0.0f) continue;
                b2ShapeCastInput cast;
                cast.proxyA = proxy;
                cast.proxyB = circle;
                cast.transformA = xf;
                cast.transformB = at;
                // The fixture stands still and the circle covers the whole path, so lambda is a
                // share of the travel: 0.5 of a travel of 8 is a distance of 4.
                cast.translationB = end - start;
                b2ShapeCastOutput output;
                if (b2ShapeCast(&output, &cast)) {
                    hit.distance = output.lambda * travel;
                    hit.centroid = origin + d * hit.distance;
                    hit.point = ToVec2(output.point);
                    hit.normal = Normalized(ToVec2(output.normal), -d);
                    met = true;
                }
            }
        }
        if (!met) continue;
        // Accepts has already turned away fixtures without a collider, so this pointer is not
        // null.
        hit.collider = ColliderOf(fixture);
        hit.rigidbody = hit.collider->rigidbody_;
        hit.fraction = travel > 0.0f ? hit.distance / travel : 0.0f;
        out.push_back(hit);
    }

    // Equal distances are ordered by order_, lowest first, so the result does not depend on the
    // order in which the broad phase found them.
    std::sort(out.begin(), out.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->order_ < b.collider->order_;
    });
    // A collider of several shapes (an edge chain) counts once, at its nearest.
    for (std::size_t i = 1; i < out.size();) {
        const bool seen = std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](const PhysicsHit& h) { return h.collider == out[i].collider; });
        if (seen) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

std::optional<PhysicsHit> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                   LayerMask mask, QueryTriggers triggers) const {
    // Uses the world's own vector to avoid an allocation per call; the nearest hit is returned as
    // a copy, so the next cast may overwrite it.
    std::vector<PhysicsHit>& hits = in_->hits;
    Sweep(origin, radius, direction, distance, mask, triggers, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<PhysicsHit> PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                    LayerMask mask, QueryTriggers triggers) const {
    std::vector<PhysicsHit> hits;
    Sweep(origin, radius, direction, distance, mask, triggers, hits);
    return hits;
}

std::size_t PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                        std::vector<PhysicsHit>& out, LayerMask mask, QueryTriggers triggers) const {
    // Replaces the contents of the caller's vector and reuses its storage, which suits a cast
    // repeated often.
    Sweep(origin, radius, direction, distance, mask, triggers, out);
    return out.size();
}

std::optional<PhysicsHit> PhysicsWorld::GetRayIntersection(Vec3 rayOrigin, Vec3 rayDirection, LayerMask mask,
                                                           float maxDistance, QueryTriggers triggers) const {
    const bool finite = std::isfinite(rayOrigin.x) && std::isfinite(rayOrigin.y) && std::isfinite(rayOrigin.z) &&
                        std::isfinite(rayDirection.x) && std::isfinite(rayDirection.y) && std::isfinite(rayDirection.z);
    // A ray running parallel to the play plane has no single crossing point, and dividing by its z
    // would blow up.
    if (!finite || std::isnan(maxDistance) || std::abs(rayDirection.z) < 1e-9f) return std::nullopt;
    // Where the ray crosses the plane z = 0, in multiples of rayDirection. From (1, 2, 10) along
    // (0, 0, -2), t is 5 and the crossing is (1, 2).
    const float t = -rayOrigin.z / rayDirection.z;
    // A negative t means the plane lies behind the ray's origin.
    if (t < 0.0f) return std::nullopt;
    // The direction need not have unit length, so t is multiplied by its length to get world
    // units: 5 * 2 = 10 in that case.
    const float along = t * std::sqrt(rayDirection.x * rayDirection.x + rayDirection.y * rayDirection.y +
                                      rayDirection.z * rayDirection.z);
    if (along > maxDistance) return std::nullopt;
    const Vec2 point{rayOrigin.x + rayDirection.x * t, rayOrigin.y + rayDirection.y * t};
    // Very large inputs can overflow in the multiplication even though they were finite
    // themselves.
    if (!IsFinite(point)) return std::nullopt;
    Collider* collider = TopmostAt(point, mask, triggers);
    if (collider == nullptr) return std::nullopt;
    PhysicsHit hit;
    hit.collider = collider;
    hit.rigidbody = collider->rigidbody_;
    hit.point = point;
    hit.centroid = point;
    hit.distance = along;
    // An unbounded ray has no length to take a share of, and a maximum of 0 would divide by zero;
    // both give 0.
    hit.fraction = std::isinf(maxDistance) || maxDistance <= 0.0f ? 0.0f : along / maxDistance;
    return hit;
}

}  // namespace engine
