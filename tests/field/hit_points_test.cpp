// How a fight's hit points are shown (field/hit_points.h): the bar's fill and the texts, shared by
// the mini-boss's display, the boss's bar and a boss's thrown ball.

#include "field/hit_points.h"

#include <gtest/gtest.h>

#include <string>

#include "base/big_integer_formatter.h"

namespace {

// Checks the fill of a hit point bar against a table of small whole numbers and against values
// past float range, then the text writer against the game's own number formatter. The expected
// fills are cut down to a thousandth, never rounded up: 2999 of 3000 is 0.99966 and gives 0.999,
// so only full hit points fill the bar. Negative hit points and a total of 0 give an empty bar,
// and 4000 of 3000 stays at 1.
struct Bar {
    int hp;
    int hpAll;
    float fill;
};
class BarFills : public ::testing::TestWithParam<Bar> {};

TEST_P(BarFills, TheBarShowsWholeThousandthsOfTheFullHitPoints) {
    EXPECT_FLOAT_EQ(hit_points::BarFill(GetParam().hp, GetParam().hpAll), GetParam().fill);
}

INSTANTIATE_TEST_SUITE_P(HitPoints, BarFills,
                         ::testing::Values(Bar{3000, 3000, 1.0f}, Bar{1, 3000, 0.0f}, Bar{2999, 3000, 0.999f},
                                           Bar{1500, 3000, 0.5f}, Bar{-40, 3000, 0.0f}, Bar{5, 0, 0.0f},
                                           Bar{4000, 3000, 1.0f}),
                         [](const auto& p) {
                             // Test names take no minus sign, so -40 of 3000 is named
                             // "Minus40Of3000".
                             return (p.param.hp < 0 ? "Minus" + std::to_string(-p.param.hp) : std::to_string(p.param.hp)) + "Of" +
                                    std::to_string(p.param.hpAll);
                         });

TEST(HitPoints, AFillIsExactPastEveryFloat) {
    BigInteger hpAll;
    hpAll.set_str("1" + std::string(400, '0'), 10);  // 10^400: no float holds it
    EXPECT_FLOAT_EQ(hit_points::BarFill(hpAll / 4, hpAll), 0.25f);
    // One point short of 10^400 still reads 0.999, so the division has to happen before any
    // conversion to float.
    EXPECT_FLOAT_EQ(hit_points::BarFill(hpAll - 1, hpAll), 0.999f);
}

TEST(HitPoints, TheTextReadsTheHitPointsInTheNumberDisplay) {
    std::string scratch;
    std::string shown = "old";
    hit_points::Write(shown, BigInteger(7500), scratch);
    std::string expected;
    BigIntegerFormatter::AppendWithSuffix(expected, BigInteger(7500));
    EXPECT_EQ(shown, expected);
    hit_points::Write(shown, BigInteger(12), scratch);
    EXPECT_EQ(shown, "12") << "a smaller number replaces the longer text whole";
}

}  // namespace
