#pragma once
// The projectiles the splash and blaster heroes launch. A projectile flies under the field's
// physics; every physics step it turns along its velocity and sweeps its detection circle ahead
// along the path of the coming step against the "Enemies" layer. On the first contact it sweeps
// its blast circle (colliderRadius) along the same path, hands every collider met a hit through
// its LaserTarget components (the damage from `player`), leaves its impact effect and its trails
// behind and is destroyed in that step. A projectile that meets nothing flies on; something else
// (a destroyer zone above the field) must remove it.
//
// Projectile is the shared flight; NukeScript (splash, nuke_script.h) skips a target on cooldown
// without computing damage, HeroBullet (blaster, hero_bullet.h) computes the damage of every
// target it finds and leaves the cooldown to the target's TakeHit.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

namespace engine {
class Rigidbody2D;
}
class LaserOwner;

class Projectile : public engine::Component {
public:
    engine::Ref<LaserOwner> player;                          // set by the launcher: whose damage this deals
    const engine::Template* impactParticle = nullptr;    // authored: the impact effect
    const engine::Template* projectileParticle = nullptr;  // authored: the flight effect
    const engine::Template* muzzleParticle = nullptr;    // authored, may be null: the launch flash
    engine::ObjectHandle projectileEffect;  // the flight effect copy made at start (a child)
    engine::ObjectHandle muzzleEffect;      // the launch flash copy made at start (gone after 1.5 s)
    float colliderRadius;                   // blast radius
    float collideOffset = 0.15f;            // kept for the templates; the flight does not use it
    engine::Ref<engine::Rigidbody2D> rb;    // the projectile's own body, found at start

    // Finds the body, makes the flight effect (a child) and the launch flash (gone after 1.5 s).
    void OnStart() override;
    // Turns along the velocity, sweeps ahead and explodes on the first contact.
    void OnPhysicsStep() override;

protected:
    explicit Projectile(float blastRadius) : colliderRadius(blastRadius) {}
    // True when a target on cooldown is skipped before its damage is computed.
    [[nodiscard]] virtual bool AsksCooldown() const = 0;

private:
    void Explode(engine::Vec2 origin, engine::Vec2 direction, float distance);
};
