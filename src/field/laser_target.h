#pragma once
// What a beam or a projectile can hit: balls, the mini-boss, the boss and the boss's balls each
// offer this on their own component, so a new target slots in without touching the others.
//
// A hit on an object goes to every LaserTarget component on it, in the order they were added; for
// each, the beam (and the splash projectile) asks OnCooldown first and skips the target without
// computing any damage while it is true; the blaster projectile does not ask and leaves the
// cooldown to TakeHit.

#include <string>

#include "base/big_integer.h"

namespace engine {
class GameObject;
}

class LaserTarget {
public:
    virtual ~LaserTarget() = default;
    // True while a hit of `laserName` would be ignored (the target's hit cooldown runs).
    [[nodiscard]] virtual bool OnCooldown(const std::string& laserName) const = 0;
    // True when every hit on this target shows its damage number (the mini-boss).
    [[nodiscard]] virtual bool ShowsDamage() const { return false; }
    // Takes one hit of `dmg` from `laserName` (a hit during the cooldown is dropped here too).
    virtual void TakeHit(const BigInteger& dmg, const std::string& laserName) = 0;
};
