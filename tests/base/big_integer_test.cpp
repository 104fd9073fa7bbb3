#include "base/big_integer.h"
#include "base/big_integer_decimal.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

// FromInt64 is exact on either side of 32 bits, where long is only 32 bits wide (the browser
// build) and on its own 64 bits; the decimal text of the count is the independent answer.
TEST(FromInt64Test, EveryCountKeepsItsValueAcrossTheThirtyTwoBitEdges) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    for (const std::int64_t count :
         {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{2147483647}, std::int64_t{2147483648},
          std::int64_t{-2147483648}, std::int64_t{-2147483649}, std::int64_t{4294967295}, std::int64_t{4294967296},
          std::int64_t{-4294967296}, std::int64_t{1} << 40, std::int64_t{123456789012345}, kMax, kMax - 1, kMin, kMin + 1}) {
        EXPECT_EQ(ToDecimal(FromInt64(count)), std::to_string(count)) << count;
    }
}

// The money's text followed from save to save: every step must give exactly GMP's own text,
// whether the change carries through every digit, borrows down to a shorter number, lands on 0,
// or is too large to follow.
TEST(DecimalFollowerTest, FollowsEveryChangeExactly) {
    const BigInteger big = Power(10, 3000) - 1;  // 3,000 nines: a carry runs through them all
    struct Step {
        const char* what;
        BigInteger value;
    };
    const Step steps[] = {
        {"a first, large value", big},
        {"the same value again", big},
        {"plus one: the carry runs to a new digit", big + 1},
        {"less one: the borrow runs down to 3,000 digits", big},
        {"a kill's gold", big + 123456789},
        {"a price paid", big - BigInteger("987654321987654321")},
        {"a change of a tenth of the digits", big + Power(10, 300) * 7},
        {"a change as long as the number: not followed", big * 3},
        {"down to a small number", BigInteger(42)},
        {"back up from a small number", big},
        {"down to one", BigInteger(1)},
        {"zero", BigInteger(0)},
        {"a negative number", BigInteger(-5)},
        {"large again", big},
    };
    DecimalFollower text;
    for (const Step& step : steps) EXPECT_EQ(text.Of(step.value), ToDecimal(step.value)) << step.what;
}

// A long run of small gains and spends on a 20,000-digit money, against GMP's text at each step.
TEST(DecimalFollowerTest, AThousandSmallStepsOnALargeMoneyStayExact) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(27);
    BigInteger money = random.get_z_bits(66'000);
    DecimalFollower text;
    for (int i = 0; i < 1000; ++i) {
        const BigInteger step = random.get_z_bits(1 + static_cast<unsigned long>(i % 200) * 40);
        money += (i % 3 == 0) ? BigInteger(-step) : step;
        ASSERT_EQ(text.Of(money), ToDecimal(money)) << "step " << i;
    }
}
