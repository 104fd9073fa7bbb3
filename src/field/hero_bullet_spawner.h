#pragma once
// The blaster hero's launcher: a HeroBullet every `repeat` seconds from the launcher's position,
// pushed up the field by an impulse of (0, force).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

class LaserOwner;

class HeroBulletSpawner : public engine::Component {
public:
    engine::Ref<LaserOwner> player;              // authored: the owning hero
    const engine::Template* nuke = nullptr;  // authored: a projectile carrying a HeroBullet
    float force = 10.0f;                     // authored: launch impulse
    float repeat = 1.0f;                     // authored: seconds between launches

    // Launches at once, then every `repeat` seconds.
    void OnStart() override;
    // Launches one bullet at the scene root.
    void bulletSpawn();
};
