#pragma once
// The splash hero's launcher: a NukeScript projectile every 2 s from the launcher's position,
// its blast radius from the splash level, pushed up the field by an impulse of (0, 5).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/template.h"

class LaserOwner;

class NukeSpawner : public engine::Component {
public:
    engine::Ref<LaserOwner> player;              // authored: the owning hero
    const engine::Template* nuke = nullptr;  // authored: a projectile carrying a NukeScript

    // Launches at once, then every 2 s.
    void OnStart() override;
    // Launches one projectile at the scene root with the current splash radius.
    void spawnNuke();
};
