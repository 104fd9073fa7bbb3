/*
 * Turns a laser kind, its level and its reset count into a hit's damage or the next level's price.
 * Both halves work alike: Get picks the kind by name, the kind's function supplies its base
 * number, and one shared function applies the growth. Damage grows linearly with the level, while
 * the price grows by a tenth per level. Nothing is stored here, so equal arguments give equal
 * results.
 */
#include "core/laser_damage.h"
#include "core/laser_price.h"

// ---- damage ----

BigInteger LaserDamage::Get(std::string_view laserName, int level, int reset, const BigInteger& damageMul) {
    // Stays 0 when no name matches, so an unknown kind yields 0 whatever the multiplier.
    BigInteger damage = 0;
    if (laserName == "regular") {
        damage = GetRegularDamage(level, reset);
    } else if (laserName == "crit") {
        damage = GetCritDamage(level, reset);
    } else if (laserName == "splash") {
        damage = GetSplashDamage(level, reset);
    } else if (laserName == "blaster") {
        damage = GetBlasterDamage(level, reset);
    } else if (laserName == "charger") {
        damage = GetChargerDamage(level, reset);
    }
    return damage * damageMul;
}

BigInteger LaserDamage::GetRegularDamage(int level, int reset) { return GetBaseDamage(5, level, reset, false); }
BigInteger LaserDamage::GetCritDamage(int level, int reset) { return GetBaseDamage(40, level, reset, false); }
BigInteger LaserDamage::GetSplashDamage(int level, int reset) { return GetBaseDamage(80000, level, reset, true); }
BigInteger LaserDamage::GetBlasterDamage(int level, int reset) { return GetBaseDamage(100, level, reset, false); }
BigInteger LaserDamage::GetChargerDamage(int level, int reset) { return GetBaseDamage(700, level, reset, false); }

BigInteger LaserDamage::GetBaseDamage(const BigInteger& baseDmg, int level, int reset, bool isSplash) {
    BigInteger base = baseDmg;
    // "splash" grows by 3 per reset in place of 5, not on top of it. At level 4 after 2 resets,
    // "regular" gives 5 × 25 × 4 = 500 and "splash" 80000 × 9 × 4 = 2,880,000.
    if (reset >= 1) base *= Power(isSplash ? 3 : 5, reset);
    // Level 0 makes the product 0, so a laser without a level does no damage.
    return base * level;
}

// ---- price ----

BigInteger LaserPrice::Get(std::string_view laserName, int level, int reset) {
    if (laserName == "regular") return GetRegularPrice(level, reset);
    if (laserName == "crit") return GetCritPrice(level, reset);
    if (laserName == "splash") return GetSplashPrice(level, reset);
    if (laserName == "blaster") return GetBlasterPrice(level, reset);
    if (laserName == "charger") return GetChargerPrice(level, reset);
    return 0;
}

BigInteger LaserPrice::GetRegularPrice(int level, int reset) { return GetBasePrice(25, level, reset); }
BigInteger LaserPrice::GetCritPrice(int level, int reset) { return GetBasePrice(250, level, reset); }
BigInteger LaserPrice::GetSplashPrice(int level, int reset) { return GetBasePrice(5000, level, reset); }
BigInteger LaserPrice::GetBlasterPrice(int level, int reset) { return GetBasePrice(200, level, reset); }
BigInteger LaserPrice::GetChargerPrice(int level, int reset) { return GetBasePrice(400, level, reset); }

// For "regular" at level 3 without resets: 25 × 121 / 100 = 30. Truncating at each level would
// give 27 and then 29.
BigInteger LaserPrice::GetBasePrice(const BigInteger& basePrice, int level, int reset) {
    BigInteger price = basePrice;
    if (reset >= 1) price *= Power(3, reset);
    // Levels 0 and 1 both cost the plain base, and the exponent below is never less than 1.
    if (level < 2) return price;
    // Multiply the whole growth in first and divide once at the end, so the truncation happens once.
    return price * Power(11, level - 1) / Power(10, level - 1);
}
