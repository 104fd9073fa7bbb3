#pragma once
// The 2D physics world of one engine: Box2D underneath, stepped once per fixed engine step.
//
// A step (OnPhysicsStep, every 0.02 s of game time, after the components' own OnPhysicsStep):
//   1. colliders whose object changed layer are refiltered; pending impulses and axis locks are
//      applied to the bodies;
//   2. Box2D steps (8 velocity and 3 position iterations by default); contacts that begin or end
//      are recorded, nothing else runs while the world is locked;
//   3. axis locks put locked coordinates back; every awake dynamic and kinematic body writes its
//      position (x, y; z kept) and planar rotation back to its object;
//   4. the recorded contacts are delivered to the components of both objects, in the order
//      Box2D reported them (see docs/physics.md).
// Handlers run with the world unlocked, so they may create, destroy, move and reshape anything.
//
// Colliders filter by layer: two colliders can touch when the layer collision matrix lets their
// layers collide (every pair does by default). Box2D makes no contact between two bodies that
// are both non-dynamic (static, kinematic, or a collider without a body), triggers included.
//
// Queries take a LayerMask (bit n = layer n) and report trigger colliders unless told to ignore
// them. They see the world as it is now: a moved object's collider is where the object is.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/physics/physics_hit.h"

class b2Fixture;
class b2World;

namespace engine {

class Collider;
class Rigidbody2D;
class ShapeSink;
namespace physics_detail {
struct ContactRecord;
}

// Settings of a world, read when it is made.
struct PhysicsWorldDef {
    Vec2 gravity{0.0f, -9.81f};  // world units per second squared
    int velocityIterations = 8;   // Box2D's recommended solver iterations
    int positionIterations = 3;
    bool allowSleep = true;  // bodies at rest stop simulating until touched or moved
};

class PhysicsWorld final : public EngineSystem {
public:
    // Makes the world of `engine`; its owner adds it with engine.AddSystem(&world). Make it before
    // any physics component asks for one (else Of has already made the engine's own).
    explicit PhysicsWorld(Engine& engine, const PhysicsWorldDef& def = {});
    // Destroys every Box2D body; components still alive become inert.
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of `engine`: the one made for it by hand, else one made now with the default
    // settings, owned by the engine (kept until its last object is gone) and already stepping.
    static PhysicsWorld& Of(Engine& engine);
    // The world of `engine` if it has one, else nullptr.
    [[nodiscard]] static PhysicsWorld* Find(const Engine& engine);

    // The engine this world belongs to.
    [[nodiscard]] Engine& GetEngine() const { return engine_; }
    // The world's gravity in world units per second squared ((0, -9.81) unless set).
    [[nodiscard]] Vec2 Gravity() const;
    // Sets the world's gravity (non-finite values are ignored with a warning); wakes every body.
    void SetGravity(Vec2 gravity);

    // ---- layers ----
    // Lets colliders on layers `a` and `b` touch (or not); the matrix is symmetric. Existing
    // contacts of a pair that stops colliding end at the next step. Layers outside 0..31 are ignored.
    void SetLayerCollision(int a, int b, bool collide);
    // True when colliders on layers `a` and `b` may touch.
    [[nodiscard]] bool LayersCollide(int a, int b) const;
    // The layers that a collider on `layer` may touch.
    [[nodiscard]] LayerMask CollisionMask(int layer) const;

    // ---- stepping ----
    // One fixed step (see the top of this file); the engine calls it every 0.02 s of game time.
    void OnPhysicsStep(Engine& engine) override;
    // Steps run so far.
    [[nodiscard]] std::int64_t StepCount() const { return stepCount_; }
    // Bodies in the Box2D world, the static ones of colliders without a Rigidbody2D included.
    [[nodiscard]] int BodyCount() const;
    // A bare Box2D world holding a copy of every body and fixture of this one as they are now
    // (shapes, materials, velocities, sleep, sensors, bullets, the layer filtering) with no
    // contact listener: what Box2D alone costs for this world, for benchmarks. It filters
    // contacts through this world, so it must not outlive it.
    [[nodiscard]] std::unique_ptr<b2World> CloneBareWorld() const;

    // ---- queries ----
    // The first collider on a ray from `origin` along `direction` (any length) for `distance`.
    // A collider that contains the origin is met at distance 0 with the normal against the ray.
    // Returns nothing for a miss or for non-finite input.
    [[nodiscard]] std::optional<PhysicsHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                                    LayerMask mask = kAllLayers,
                                                    QueryTriggers triggers = QueryTriggers::Include) const;
    // The first collider met by a circle of `radius` swept from `origin` along `direction` for
    // `distance`. A collider that overlaps the start circle is met at distance 0 (point: its
    // closest point to the centre; normal: from that point toward the centre). A sweep of length
    // 0 or with a zero direction reports only such overlaps.
    [[nodiscard]] std::optional<PhysicsHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                       LayerMask mask = kAllLayers,
                                                       QueryTriggers triggers = QueryTriggers::Include) const;
    // Every collider the same sweep meets, once each, nearest first (ties: the earlier created first).
    [[nodiscard]] std::vector<PhysicsHit> CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                                        LayerMask mask = kAllLayers,
                                                        QueryTriggers triggers = QueryTriggers::Include) const;
    // The same into `out` (cleared first), which keeps its storage between calls. Returns the count.
    std::size_t CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, std::vector<PhysicsHit>& out,
                              LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) const;
    // The collider containing `point`; when several do, the most recently created one. Else nullptr.
    [[nodiscard]] Collider* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Include) const;
    // Where a 3D ray (a camera ray) crosses the play plane z = 0, and the collider under that
    // point (as OverlapPoint). distance is along the ray, fraction is distance / maxDistance (0
    // for an endless ray), normal is zero. Nothing when the ray runs parallel to or away from the
    // plane, crosses it beyond maxDistance, or finds no collider there.
    [[nodiscard]] std::optional<PhysicsHit> GetRayIntersection(Vec3 rayOrigin, Vec3 rayDirection,
                                                               LayerMask mask = kAllLayers,
                                                               float maxDistance = std::numeric_limits<float>::infinity(),
                                                               QueryTriggers triggers = QueryTriggers::Include) const;

private:
    friend class Collider;
    friend class Rigidbody2D;
    struct Internals;

    // ---- used by the components ----
    // The Box2D world, and the scratch list colliders build their shapes in.
    b2World& B2() const;
    ShapeSink& Sink() const;
    // Adds or removes a component from the lists the steps walk.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody2D& body);
    void Unregister(Rigidbody2D& body);
    // Makes moves of `object` (and of its parents) reach its physics components.
    void InstallListener(GameObject& object);
    // Rebuilds every collider in `root`'s subtree whose nearest body may have changed.
    void ReattachSubtree(GameObject& root);
    // Contact records made from here on can be delivered at once with DeliverSince.
    [[nodiscard]] std::size_t PendingMark() const;
    // Delivers, now, the records made since `mark` (for removals whose collider is going away).
    void DeliverSince(std::size_t mark);
    // True while the world is being destroyed (nothing is rebuilt or delivered then).
    [[nodiscard]] bool TearingDown() const { return tearingDown_; }
    // A number larger than every collider's so far (creation order, for "topmost").
    [[nodiscard]] std::uint64_t NextColliderOrder() { return nextColliderOrder_++; }

    // `object` moved by code: its body teleports, its colliders follow or reshape.
    void OnObjectMoved(GameObject& object);
    // The parts of a step (see the top of this file).
    void RefreshLayers();
    void BeforeStep();
    void AfterStep();
    void DeliverPending();
    // One record to both sides: the components of each collider's object and of its body's object.
    void Deliver(const physics_detail::ContactRecord& record);
    // One side of a record to every created component of `target`, unless it is hidden or going.
    void DeliverToObject(GameObject& target, const physics_detail::ContactRecord& record, bool asA, Collider& own,
                         Collider& other);
    // Every collider a circle sweep meets, once each, nearest first, into `out`.
    void Sweep(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask, QueryTriggers triggers,
               std::vector<PhysicsHit>& out) const;
    // The most recently created collider containing `point`, or nullptr.
    Collider* TopmostAt(Vec2 point, LayerMask mask, QueryTriggers triggers) const;
    // The contact filter: the layer collision matrix, both ways.
    static bool LayersLetTouch(const b2Fixture* a, const b2Fixture* b);
    // The query filter: the fixture's object is on a layer of `mask`, and it is no excluded trigger.
    static bool Accepts(const b2Fixture* fixture, LayerMask mask, QueryTriggers triggers);

    Engine& engine_;
    PhysicsWorldDef def_;
    std::unique_ptr<Internals> in_;
    std::shared_ptr<PhysicsWorld*> token_;  // shared with objects' transform listeners; nulled on destruction
    std::array<LayerMask, kLayerCount> layerMasks_{};
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    // Per moved object, its bodies and colliders in component order (true: a body), found once
    // and forgotten when one of them registers or unregisters: some objects move every frame.
    std::unordered_map<const GameObject*, std::vector<std::pair<Component*, bool>>> movedParts_;
    std::int64_t stepCount_ = 0;
    std::uint64_t nextColliderOrder_ = 1;
    bool syncing_ = false;  // bodies are writing their poses back: moves are not teleports
    bool tearingDown_ = false;
};

}  // namespace engine
