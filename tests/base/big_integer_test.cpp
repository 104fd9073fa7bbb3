#include "base/big_integer.h"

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
