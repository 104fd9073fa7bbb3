#pragma once
// The base of every 2D collider: a shape in the object's local space (scaled by the object's lossy
// scale x and y), solid or a trigger, with friction, bounciness and density.
//
// A collider's shapes go on the body of the Rigidbody2D on its object or on its nearest ancestor
// that has one (AttachedRigidbody); a collider with none sits on a static body of its own at its
// object. Shapes are rebuilt when the object's scale or its place relative to that body changes.
// A shape that scales to nothing (a zero radius or a flat box) is left out until it grows again.
//
// Contacts: a collider whose shapes touch another's tells the components of both objects (and of
// the body's object, when the collider sits on a child of it): OnTriggerEnter / OnTriggerExit when
// either is a trigger, OnCollisionEnter otherwise. A collider switched off (its object inactive or
// destroyed) ends its trigger contacts at once: the other side gets OnTriggerExit right away.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/bounds_2d.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class ShapeSink;

class Collider : public Component {
public:
    ~Collider() override;

    // True for a trigger: it reports overlaps (OnTriggerEnter/Exit) and pushes nothing.
    [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
    // Switches between trigger and solid at any time: the collider's contacts end (a trigger's
    // with OnTriggerExit, delivered after the next step) and begin again as the new kind.
    void SetTrigger(bool trigger);
    // Friction coefficient (0.4 unless set); two touching colliders use the root of the product.
    [[nodiscard]] float Friction() const { return friction_; }
    // Sets the friction (>= 0; other values are ignored with a warning); existing contacts follow.
    void SetFriction(float friction);
    // Restitution: 0 stops dead, 1 bounces back at full speed; two colliders use the larger.
    [[nodiscard]] float Bounciness() const { return bounciness_; }
    // Sets the bounciness (>= 0; other values are ignored with a warning); existing contacts follow.
    void SetBounciness(float bounciness);
    // Mass per unit of area (1 unless set).
    [[nodiscard]] float Density() const { return density_; }
    // Sets the density (>= 0); the body's mass follows unless it has a fixed mass.
    void SetDensity(float density);

    // The Rigidbody2D on this object or on the nearest ancestor that has one, or nullptr (the
    // collider then sits on a static body of its own).
    [[nodiscard]] Rigidbody2D* AttachedRigidbody() const;
    // The world-space box around the collider's shapes now; nothing while it has no shape in the world.
    [[nodiscard]] std::optional<Bounds2D> Bounds() const;
    // True when `point` lies inside one of the collider's shapes (never for edges).
    [[nodiscard]] bool OverlapPoint(Vec2 point) const;
    // True while the collider has at least one shape in the physics world.
    [[nodiscard]] bool HasShape() const { return !fixtures_.empty(); }

    // The engine's steps: register, put the shapes in the world, take them out, unregister.
    void OnCreate() final;
    void OnEnabled() final;
    void OnDisabled() final;
    void OnDestroy() final;

protected:
    // Colliders are made through a shape subclass.
    Collider() = default;
    // Adds this collider's shapes to `sink`, in the object's local space before scaling.
    virtual void AddShapes(ShapeSink& sink) const = 0;
    // Subclasses call this after a change of their geometry.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;

    // Where the shapes go, relative to the body: scale, then turn, then offset.
    struct Frame {
        Vec2 scale{1.0f, 1.0f};
        float angle = 0.0f;
        Vec2 translation{0.0f, 0.0f};
    };

    // True while the collider belongs to a world and is switched on.
    [[nodiscard]] bool Active() const { return world_ != nullptr && enabled_; }
    // The nearest usable Rigidbody2D from this object up, or nullptr.
    [[nodiscard]] Rigidbody2D* FindBody() const;
    // Where this object's local space sits in `body`'s space (its own object's space for none).
    [[nodiscard]] Frame FrameOn(const Rigidbody2D* body) const;
    // Puts the shapes on the right body again; `recreate` forces new fixtures (restarting contacts).
    void Rebuild(bool recreate);
    // Removes the shapes from the world (their contacts end).
    void DropFixtures();
    // The body carrying the shapes is being destroyed with them.
    void ForgetFixtures();
    // Destroys the collider's own static body unless its shapes are on it.
    void DestroyStaticBody();
    // The world is gone (destroyed before the engine): the component becomes inert.
    void ForgetWorld();
    // The object moved by code or its scale changed.
    void OnObjectMoved();
    // The object changed layer: new filter bits, and Box2D refilters the contacts.
    void UpdateFilter();

    PhysicsWorld* world_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    b2Body* body_ = nullptr;             // the body carrying fixtures_
    Rigidbody2D* rigidbody_ = nullptr;   // the component of body_, or nullptr for the static body
    b2Body* staticBody_ = nullptr;       // this collider's own static body, while it has no Rigidbody2D
    Frame frame_;                        // the frame the shapes were last built in
    std::size_t registryIndex_ = 0;
    std::uint64_t order_ = 0;            // creation order, for "most recent on top"
    std::uint32_t category_ = 1;         // 1 << layer
    std::uint32_t mask_ = 0xFFFF'FFFFu;  // the layers this collider may touch
    int layer_ = 0;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    float density_ = 1.0f;
    bool isTrigger_ = false;
    bool enabled_ = false;
};

}  // namespace engine
