/*
 * Flies a shot by looking one physics step ahead: OnPhysicsStep tests the path the body is about
 * to take, and Explode, called only from there, deals the hits and removes the object. Both sweeps
 * share origin, direction and distance, but each has its own radius. The launcher must set
 * `player` before the first contact, because the damage is computed by that owner.
 */
#include "field/projectile.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/particle_system.h"
#include "field/laser_target.h"
#include "field/laser_owner.h"

void Projectile::OnStart() {
    if (engine::Rigidbody2D* body = Object().GetComponent<engine::Rigidbody2D>()) rb = engine::RefTo(*body);
    if (projectileParticle != nullptr)
        projectileEffect = Instantiate(*projectileParticle, &Object(), Object().Position(), Object().Rotation()).Handle();
    if (muzzleParticle != nullptr) {
        // Made without a parent, so the flash stays at the launch point while the projectile flies
        // on.
        engine::GameObject& flash = Instantiate(*muzzleParticle, nullptr, Object().Position(), Object().Rotation());
        muzzleEffect = flash.Handle();
        Destroy(flash, 1.5f);
    }
}

void Projectile::OnPhysicsStep() {
    engine::Rigidbody2D* body = rb.Get();
    if (body == nullptr) return;
    const engine::Vec2 velocity = body->Velocity();
    const float speed = body->Speed();
    // A zero velocity gives no direction to look along, so a resting projectile keeps its last
    // rotation.
    if (speed != 0.0f) Object().SetRotation(engine::LookRotation(engine::Vec3{velocity, 0.0f}));

    const engine::CircleCollider2D* own = Object().GetComponent<engine::CircleCollider2D>();
    const float detectionRadius = own != nullptr ? own->Radius() : colliderRadius;
    const float step = engine::Time::FixedDeltaTime();
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(GetEngine());
    engine::Vec2 direction = velocity;
    // The sweep follows where the coming step will carry the body, gravity's bend included.
    if (body->GravityScale() > 0.0f) direction += world.Gravity() * step;
    // Normalizing a zero vector would divide by zero and feed NaN to the sweep.
    if (glm::length(direction) > 0.0f) direction = glm::normalize(direction);
    // Uses the speed before gravity acts: a velocity of (3, 4) with a step of 0.02 s sweeps 0.1
    // units.
    const float distance = speed * step;

    const engine::Vec2 origin = body->Position();
    if (!world.CircleCast(origin, detectionRadius, direction, distance, engine::MaskOf(engine::kEnemiesLayer))) return;
    Explode(origin, direction, distance);
}

void Projectile::Explode(engine::Vec2 origin, engine::Vec2 direction, float distance) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(GetEngine());
    const std::vector<engine::PhysicsHit> hits =
        world.CircleCastAll(origin, colliderRadius, direction, distance, engine::MaskOf(engine::kEnemiesLayer));
    // If the launcher is gone, no damage is dealt, but the effects and the removal below still
    // happen.
    if (LaserOwner* owner = player.Get()) {
        for (const engine::PhysicsHit& hit : hits) {
            engine::GameObject& target = hit.collider->Object();
            for (LaserTarget* laserTarget : target.GetComponents<LaserTarget>()) {
                // The cooldown is asked before GetLaserDmg because that call can roll a crit and
                // show a number, which a skipped target must not cause.
                if (AsksCooldown() && laserTarget->OnCooldown(owner->LaserKind())) continue;
                const BigInteger dmg = owner->GetLaserDmg(target, laserTarget->ShowsDamage());
                laserTarget->TakeHit(dmg, owner->LaserKind());
            }
        }
    }

    const engine::Vec3 position = Object().Position();
    engine::GameObject* impact = nullptr;
    if (impactParticle != nullptr)
        impact = &Instantiate(*impactParticle, nullptr, position, engine::LookRotation(engine::Vec3{0.0f, 1.0f, 0.0f}));

    // The first system is the projectile's own look; the trails stay behind to fade out.
    const std::vector<engine::ParticleSystem*> systems = engine::ParticleSystem::InChildren(Object());
    for (std::size_t i = 1; i < systems.size(); ++i) {
        engine::GameObject& trail = systems[i]->Object();
        if (trail.Name().find("Trail") == std::string::npos || &trail == &Object()) continue;
        // Detached before the projectile is destroyed, so the trail can outlive it. The list of
        // systems was gathered earlier, so reparenting does not disturb the loop.
        trail.SetParent(nullptr, true);
        Destroy(trail, 2.0f);
    }

    if (engine::GameObject* flight = projectileEffect.Get()) Destroy(*flight, 3.0f);
    if (impact != nullptr) Destroy(*impact, 3.5f);
    Destroy(Object());
}
