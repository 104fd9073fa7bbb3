#pragma once
// Damage of one hit of a laser kind at a level and reset count, in exact big integers.
//
// base × 5^reset (× 3^reset for "splash") × level × the damage boost. A name outside the five
// kinds ("regular", "crit", "splash", "blaster", "charger") does no damage.

#include <string_view>

#include "core/big_integer.h"

class LaserDamage {
public:
    // Damage of one hit of `laserName` at `level` after `reset` resets, boost included.
    static BigInteger Get(std::string_view laserName, int level, int reset);

    static BigInteger GetRegularDamage(int level, int reset);
    static BigInteger GetCritDamage(int level, int reset);
    static BigInteger GetSplashDamage(int level, int reset);
    static BigInteger GetBlasterDamage(int level, int reset);
    static BigInteger GetChargerDamage(int level, int reset);
    // The growth shared by every kind: the base raised by the resets, times the level.
    static BigInteger GetBaseDamage(const BigInteger& baseDmg, int level, int reset, bool isSplash);
};
