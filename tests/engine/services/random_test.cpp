/*
 * Checks the random sources behind the Random interface: one seeded, one fed by a queue of
 * scripted values. Both offer unit values, integer ranges without their upper end, float ranges
 * that include it, and points in the unit circle. A source's state moves on with its draws, so
 * tests compare two sources by making the same calls in the same order. Statistical checks use
 * fixed seeds, so they give the same result on each run.
 */
#include "engine/services/random.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// One of every kind of draw, so a mapping that consumes bits differently shows up too.
std::vector<float> MixedDraws(Random& random, int rounds) {
    // Adds five floats per round. The integers are small enough for a float to hold exactly, so
    // results can be compared for equality.
    std::vector<float> out;
    for (int i = 0; i < rounds; ++i) {
        out.push_back(random.Value());
        out.push_back(static_cast<float>(random.Range(-100, 100)));
        out.push_back(random.Range(-5.0f, 5.0f));
        const glm::vec2 p = random.InsideUnitCircle();
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

TEST(SeededRandomTest, TheSameSeedGivesTheSameSequence) {
    SeededRandom a(2026);
    SeededRandom b(2026);
    EXPECT_EQ(MixedDraws(a, 500), MixedDraws(b, 500));
}

// One differing value among the 100 drawn is enough to pass.
TEST(SeededRandomTest, DifferentSeedsGiveDifferentSequences) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SeededRandom a(0);
        SeededRandom b(seed);
        EXPECT_NE(MixedDraws(a, 20), MixedDraws(b, 20)) << "seed " << seed;
    }
}

TEST(SeededRandomTest, SequenceIsTheSameOnEveryPlatform) {
    // The Mersenne Twister's output is fixed by the standard and the mapping is ours, so these
    // numbers hold on every compiler; a change here changes every seeded game and replay.
    SeededRandom random(12345);
    // The upper end is exclusive, so Range(1, 7) gives the faces 1 to 6.
    std::array<int, 8> dice{};
    for (int& die : dice) {
        die = random.Range(1, 7);
    }
    EXPECT_EQ(dice, (std::array<int, 8>{1, 6, 4, 1, 3, 6, 3, 3}));
    // Drawn after the dice, so it also pins how much of the generator's output the integer draws
    // used up.
    EXPECT_FLOAT_EQ(random.Value(), 0.469343334f);
}

TEST(SeededRandomTest, IntegerRangesStayInsideAndReachBothEnds) {
    struct Case {
        int min;
        int maxExclusive;
    };
    // Includes a range of one value, ranges across zero and one wholly below it. The widest holds
    // 7 values, so 5000 draws have ample chance to reach both ends.
    for (const Case c : {Case{0, 1}, Case{-3, 4}, Case{0, 2}, Case{1000, 1003}, Case{-7, -2}}) {
        SeededRandom random(7);
        int lowest = INT_MAX;
        int highest = INT_MIN;
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_EQ(lowest, c.min);
        EXPECT_EQ(highest, c.maxExclusive - 1);
    }
}

TEST(SeededRandomTest, TheWidestIntegerRangeDoesNotOverflow) {
    SeededRandom random(11);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span here is 2^32 - 1 with a 32-bit int, which overflows if the bounds are
        // subtracted as int.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(SeededRandomTest, IntegerRangesAreEvenlySpread) {
    // A span that does not divide 2^64 is where a plain modulo would tilt the odds; with this
    // many draws each face lands within a few percent of its share.
    SeededRandom random(99);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60'000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[static_cast<std::size_t>(random.Range(0, 6))];
    }
    for (int count : counts) {
        // The share is 10'000 per face and the tolerance 10'000 / 20 = 500, or 5 percent.
        EXPECT_NEAR(count, kDraws / 6, kDraws / 6 / 20);
    }
}

TEST(SeededRandomTest, FloatDrawsStayInsideTheirClosedRange) {
    SeededRandom random(3);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20'000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = random.Range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
        // The width of this range is twice FLT_MAX, which is infinite as a float, so a plain min +
        // v * (max - min) in float would fail the check.
        const float wide = random.Range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(wide));
        // Neither bound is exact in binary, so rounding in the mapping could step just past an
        // end.
        const float narrow = random.Range(0.1f, 0.3f);
        ASSERT_GE(narrow, 0.1f);
        ASSERT_LE(narrow, 0.3f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

// Both sources start from the same seed. If any of the four empty ranges, equal or reversed, had
// used up a draw, the final values would come from different places in the sequence.
TEST(SeededRandomTest, EmptyRangesReturnTheMinimumAndDrawNothing) {
    SeededRandom random(5);
    SeededRandom untouched(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, -10), 4);
    EXPECT_EQ(random.Range(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(random.Range(3.0f, 1.0f), 3.0f);
    EXPECT_EQ(random.Value(), untouched.Value());
}

TEST(SeededRandomTest, InsideUnitCircleFillsTheDisc) {
    SeededRandom random(8);
    std::array<int, 4> quadrants{};
    float longest = 0.0f;
    float shortest = 1.0f;
    for (int i = 0; i < 10'000; ++i) {
        const glm::vec2 p = random.InsideUnitCircle();
        const float length = std::sqrt(p.x * p.x + p.y * p.y);
        // Tests the squared length, so the rounding of the square root plays no part.
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        longest = std::max(longest, length);
        shortest = std::min(shortest, length);
        // Bit 0 is set for negative x and bit 1 for negative y, so (-0.2, 0.3) counts in quadrant
        // 1 and (-0.2, -0.3) in quadrant 3.
        ++quadrants[(p.x < 0 ? 1u : 0u) + (p.y < 0 ? 2u : 0u)];
    }
    EXPECT_GT(longest, 0.99f);
    // For an even spread, a disc of radius 0.05 holds 0.25 percent of the area, about 25 of the
    // 10'000 points.
    EXPECT_LT(shortest, 0.05f);
    for (int count : quadrants) {
        EXPECT_NEAR(count, 2500, 200);
    }
}

// Values leave the queue in the order pushed, one per draw. An integer draw is the minimum plus v
// times the span, rounded down and held to the last value: 0.999 x 10 gives 9, and v = 1 on (-5,
// 5) gives -5 + 9 = 4. Float ranges have no such cap, so v = 1 reaches 4.0.
TEST(ScriptedRandomTest, MapsEachQueuedValueAsDocumented) {
    ScriptedRandom random;
    for (float v : {0.25f, 0.0f, 0.5f, 0.999f, 1.0f, 0.5f, 0.5f, 0.0f, 1.0f}) {
        random.Push(v);
    }
    EXPECT_EQ(random.Value(), 0.25f);
    EXPECT_EQ(random.Range(0, 10), 0);
    EXPECT_EQ(random.Range(0, 10), 5);
    EXPECT_EQ(random.Range(0, 10), 9);
    EXPECT_EQ(random.Range(-5, 5), 4) << "v = 1 gives the last value, not the exclusive end";
    EXPECT_EQ(random.Range(-5, 5), 0);
    EXPECT_EQ(random.Range(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(random.Range(2.0f, 4.0f), 2.0f);
    EXPECT_EQ(random.Range(2.0f, 4.0f), 4.0f);
}

TEST(ScriptedRandomTest, InsideUnitCircleTakesTwoValuesAndStaysInTheDisc) {
    struct Case {
        float x01;
        float y01;
        glm::vec2 expected;
    };
    const float h = std::sqrt(0.5f);
    // Each value maps from 0..1 to -1..1, so 0.75 and 0.25 become 0.5 and -0.5. Two ones land on
    // the corner (1, 1), outside the disc, and are pulled back to the rim at (h, h).
    for (const Case c : {Case{0.5f, 0.5f, {0.0f, 0.0f}}, Case{0.75f, 0.25f, {0.5f, -0.5f}},
                         Case{1.0f, 0.5f, {1.0f, 0.0f}}, Case{1.0f, 1.0f, {h, h}}, Case{0.0f, 0.0f, {-h, -h}}}) {
        ScriptedRandom random;
        random.Push(c.x01);
        random.Push(c.y01);
        // A marker behind the pair: it comes out next only if the point took two values and no
        // more.
        random.Push(0.125f);
        const glm::vec2 p = random.InsideUnitCircle();
        EXPECT_NEAR(p.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-6f);
        EXPECT_LE(p.x * p.x + p.y * p.y, 1.0f);
        EXPECT_EQ(random.Value(), 0.125f) << "exactly two values were taken";
    }
}

TEST(ScriptedRandomTest, EmptyRangesTakeNoValue) {
    ScriptedRandom random;
    random.Push(0.75f);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(9.0f, 1.0f), 9.0f);
    EXPECT_EQ(random.Value(), 0.75f);
}

// The fallback must begin at the start of seed 0's sequence, so serving the scripted value may not
// have advanced it.
TEST(ScriptedRandomTest, FallsBackToSeedZeroWhenTheQueueRunsOut) {
    ScriptedRandom scripted;
    SeededRandom seeded(0);
    scripted.Push(0.5f);
    EXPECT_EQ(scripted.Value(), 0.5f);
    EXPECT_EQ(MixedDraws(scripted, 50), MixedDraws(seeded, 50));
}

}  // namespace
}  // namespace engine
