#pragma once
// Damage of one hit of a laser kind at a level and reset count, in exact big integers.
//
// base × 5^reset (× 3^reset for "splash") × level × the damage multiplier. A name outside the five
// kinds ("regular", "crit", "splash", "blaster", "charger") does no damage. The multiplier is the
// caller's: the game state passes the running boosts' factor (Global::GetDamageMul), so these
// formulas know nothing of boosts.

#include <string_view>

#include "base/big_integer.h"

class LaserDamage {
public:
    // Damage of one hit of `laserName` at `level` after `reset` resets, times `damageMul`.
    static BigInteger Get(std::string_view laserName, int level, int reset, const BigInteger& damageMul);

    static BigInteger GetRegularDamage(int level, int reset);
    static BigInteger GetCritDamage(int level, int reset);
    static BigInteger GetSplashDamage(int level, int reset);
    static BigInteger GetBlasterDamage(int level, int reset);
    static BigInteger GetChargerDamage(int level, int reset);
    // The growth shared by every kind: the base raised by the resets, times the level.
    static BigInteger GetBaseDamage(const BigInteger& baseDmg, int level, int reset, bool isSplash);
};
