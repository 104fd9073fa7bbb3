/*
 * Launches bullets on a repeating timer, handing each its owner and then its push.
 */
#include "field/hero_bullet_spawner.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "field/hero_bullet.h"

void HeroBulletSpawner::OnStart() { InvokeRepeating(&HeroBulletSpawner::bulletSpawn, 0.0f, repeat); }

void HeroBulletSpawner::bulletSpawn() {
    if (nuke == nullptr) return;
    engine::GameObject& projectile = Instantiate(*nuke, nullptr, Object().Position());
    // Set in the same call as the launch, so the bullet knows its hero before it has moved.
    if (HeroBullet* bullet = projectile.GetComponent<HeroBullet>()) bullet->player = player;
    if (engine::Rigidbody2D* body = projectile.GetComponent<engine::Rigidbody2D>())
        body->AddImpulse(engine::Vec2{0.0f, force});
}
