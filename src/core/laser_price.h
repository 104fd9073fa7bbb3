#pragma once
// Price of the next level of a laser kind, in exact big integers.
//
// base × 3^reset, then × 11^(level−1) / 10^(level−1) from level 2 on, the division last and
// truncating. A name outside the five kinds costs nothing.

#include <string_view>

#include "base/big_integer.h"

class LaserPrice {
public:
    // Price of levelling `laserName` up from `level` after `reset` resets.
    static BigInteger Get(std::string_view laserName, int level, int reset);

    static BigInteger GetRegularPrice(int level, int reset);
    static BigInteger GetCritPrice(int level, int reset);
    static BigInteger GetSplashPrice(int level, int reset);
    static BigInteger GetBlasterPrice(int level, int reset);
    static BigInteger GetChargerPrice(int level, int reset);
    // The growth shared by every kind.
    static BigInteger GetBasePrice(const BigInteger& basePrice, int level, int reset);
};
