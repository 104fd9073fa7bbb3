#pragma once
// The splash projectile: the shared flight of Projectile (projectile.h), skipping a target on
// cooldown before its damage is computed.

#include "field/projectile.h"

// The splash projectile (blast radius from Global::getSplashRadius, set by NukeSpawner).
class NukeScript : public Projectile {
public:
    NukeScript() : Projectile(0.7f) {}

protected:
    [[nodiscard]] bool AsksCooldown() const override { return true; }
};
