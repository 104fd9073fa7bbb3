// Laser damage and price: the worked table of every kind, and the edges of level and reset.

#include <gtest/gtest.h>

#include "core/laser_damage.h"
#include "core/laser_price.h"

namespace {

// The L number in a field name is the level and the R number the reset count passed to Get. The
// fields hold literal results, so the table checks the formulas without repeating them.
struct Row {
    const char* kind;
    long damageL1, damageL10, damageL1R1, damageL1R2;
    long priceL1, priceL2, priceL3, priceL10, priceL50, priceL1R1;
};

// Prices grow by a tenth per level above the first and are cut to a whole number: for regular,
// level 2 is 25 × 1.1 = 27.5, kept as 27, and level 3 is 25 × 1.21 = 30.25, kept as 30.
const Row kTable[] = {
    {"regular", 5, 50, 25, 125, 25, 27, 30, 58, 2667, 75},
    {"crit", 40, 400, 200, 1000, 250, 275, 302, 589, 26679, 750},
    {"splash", 80000, 800000, 240000, 720000, 5000, 5500, 6050, 11789, 533594, 15000},
    {"blaster", 100, 1000, 500, 2500, 200, 220, 242, 471, 21343, 600},
    {"charger", 700, 7000, 3500, 17500, 400, 440, 484, 943, 42687, 1200},
};

TEST(LaserFormulas, WorkedValuesOfEveryKind) {
    for (const Row& r : kTable) {
        EXPECT_EQ(LaserDamage::Get(r.kind, 1, 0, 1), r.damageL1) << r.kind;
        EXPECT_EQ(LaserDamage::Get(r.kind, 10, 0, 1), r.damageL10) << r.kind;
        EXPECT_EQ(LaserDamage::Get(r.kind, 1, 1, 1), r.damageL1R1) << r.kind;
        EXPECT_EQ(LaserDamage::Get(r.kind, 1, 2, 1), r.damageL1R2) << r.kind;
        EXPECT_EQ(LaserPrice::Get(r.kind, 1, 0), r.priceL1) << r.kind;
        EXPECT_EQ(LaserPrice::Get(r.kind, 2, 0), r.priceL2) << r.kind;
        EXPECT_EQ(LaserPrice::Get(r.kind, 3, 0), r.priceL3) << r.kind;
        EXPECT_EQ(LaserPrice::Get(r.kind, 10, 0), r.priceL10) << r.kind;
        EXPECT_EQ(LaserPrice::Get(r.kind, 50, 0), r.priceL50) << r.kind;
        EXPECT_EQ(LaserPrice::Get(r.kind, 1, 1), r.priceL1R1) << r.kind;
    }
}

TEST(LaserFormulas, EdgesOfLevelResetAndName) {
    for (const Row& r : kTable) {
        // At level 0 no number of resets gives damage, whereas the next check shows the price at
        // level 0 to be that of level 1.
        for (int reset : {0, 1, 3}) EXPECT_EQ(LaserDamage::Get(r.kind, 0, reset, 1), 0) << r.kind;
        EXPECT_EQ(LaserPrice::Get(r.kind, 0, 2), LaserPrice::Get(r.kind, 1, 2)) << r.kind;
        EXPECT_EQ(LaserDamage::Get(r.kind, 4, -2, 1), LaserDamage::Get(r.kind, 4, 0, 1)) << "negative resets change nothing";
        EXPECT_EQ(LaserPrice::Get(r.kind, 4, -2), LaserPrice::Get(r.kind, 4, 0));
    }
    // A kind is matched exactly, so a capital letter or a trailing space makes it unknown, and an
    // unknown kind yields 0 for damage and price alike.
    for (const char* name : {"", "Regular", "laser", "regular "}) {
        EXPECT_EQ(LaserDamage::Get(name, 10, 1, 1), 0) << name;
        EXPECT_EQ(LaserPrice::Get(name, 10, 1), 0) << name;
    }
    // Prices triple per reset for every kind; splash damage triples, the others grow five-fold.
    EXPECT_EQ(LaserPrice::Get("splash", 1, 2), LaserPrice::Get("splash", 1, 0) * 9);
    EXPECT_EQ(LaserDamage::Get("splash", 7, 2, 1), LaserDamage::Get("splash", 7, 0, 1) * 9);
    // Two resets multiply by 5 × 5 = 25 here, against 3 × 3 = 9 for splash just above.
    EXPECT_EQ(LaserDamage::Get("charger", 7, 2, 1), LaserDamage::Get("charger", 7, 0, 1) * 25);
}

TEST(LaserFormulas, TheDamageMultiplierScalesTheWholeHit) {
    // This multiplier is far past 64 bits, so the product holds only if the whole calculation
    // stays in BigInteger.
    const BigInteger huge("1000000000000000000000000000000");
    for (const Row& r : kTable) {
        EXPECT_EQ(LaserDamage::Get(r.kind, 7, 2, 3), LaserDamage::Get(r.kind, 7, 2, 1) * 3) << r.kind;
        EXPECT_EQ(LaserDamage::Get(r.kind, 7, 2, huge), LaserDamage::Get(r.kind, 7, 2, 1) * huge) << r.kind;
    }
    EXPECT_EQ(LaserDamage::Get("nothing", 7, 2, huge), 0);
}

TEST(LaserFormulas, PriceTruncatesOnceAtTheEnd) {
    // 25 × 1.1^49 truncated once: stepwise truncation would give less.
    BigInteger stepwise = 25;
    // Each of the 49 steps drops its fraction, and the loss compounds: 25 becomes 27, then 29,
    // where the table has 30 for level 3.
    for (int i = 1; i < 50; ++i) stepwise = stepwise * 11 / 10;
    EXPECT_GT(LaserPrice::Get("regular", 50, 0), stepwise);
    EXPECT_EQ(LaserPrice::Get("regular", 50, 0), 2667);
}

}  // namespace
