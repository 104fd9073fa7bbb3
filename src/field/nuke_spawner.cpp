/*
 * Launches splash projectiles on a fixed timer, giving each its owner and blast radius before the
 * push.
 */
#include "field/nuke_spawner.h"

#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "field/nuke_script.h"

void NukeSpawner::OnStart() { InvokeRepeating(&NukeSpawner::spawnNuke, 0.0f, 2.0f); }

void NukeSpawner::spawnNuke() {
    if (nuke == nullptr) return;
    // Read at every launch, so a change of the splash radius reaches the next projectile without
    // restarting the timer.
    const float radius = Global::instance->getSplashRadius();
    engine::GameObject& projectile = Instantiate(*nuke, nullptr, Object().Position());
    if (NukeScript* script = projectile.GetComponent<NukeScript>()) {
        script->player = player;
        script->colliderRadius = radius;
    }
    if (engine::Rigidbody2D* body = projectile.GetComponent<engine::Rigidbody2D>())
        body->AddImpulse(engine::Vec2{0.0f, 5.0f});
}
