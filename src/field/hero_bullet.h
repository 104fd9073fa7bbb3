#pragma once
// The blaster projectile: the shared flight of Projectile (projectile.h), asking no cooldown
// before it computes a target's damage, so two bullets arriving in one step both deal theirs.

#include "field/projectile.h"

class HeroBullet : public Projectile {
public:
    HeroBullet() : Projectile(0.5f) {}

protected:
    [[nodiscard]] bool AsksCooldown() const override { return false; }
};
