#pragma once
// The game's big integer: money, hit points, damage, prices and rewards grow without end, so they
// are GMP integers. Division truncates toward zero, and the formulas divide last.
//
// The plain decimal text ("-" for a negative number, then the digits, no grouping) is the one text
// form of a BigInteger: ToDecimal writes it, ParseDecimal reads it back exactly.

#include <gmpxx.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

using BigInteger = mpz_class;

// Reads an optional "-" followed by one or more ASCII digits (leading zeros allowed, "00012" is 12).
// Anything else - empty, "-" alone, "+5", spaces anywhere, other characters - gives std::nullopt.
inline std::optional<BigInteger> ParseDecimal(std::string_view text) {
    const std::size_t firstDigit = (!text.empty() && text.front() == '-') ? 1 : 0;
    if (text.size() == firstDigit) return std::nullopt;
    for (std::size_t i = firstDigit; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    // GMP's own parser skips white space and needs a terminated text, so it only ever sees a copy
    // that has already passed the check above.
    BigInteger value;
    mpz_set_str(value.get_mpz_t(), std::string(text).c_str(), 10);
    return value;
}

// The plain decimal text of `value`: "-" when negative, then the digits without leading zeros.
inline std::string ToDecimal(const BigInteger& value) { return value.get_str(10); }

// `base` to the power `exponent`, exactly; an exponent below 1 gives 1 (the growth formulas'
// "no growth yet").
inline BigInteger Power(unsigned long base, int exponent) {
    BigInteger result;
    mpz_ui_pow_ui(result.get_mpz_t(), base, exponent > 0 ? static_cast<unsigned long>(exponent) : 0UL);
    return result;
}

// `count` exactly, wherever `long` is narrower than 64 bits: gmpxx converts from long, and an
// int64_t that is a long long there (32-bit targets, WebAssembly) would be ambiguous.
inline BigInteger FromInt64(std::int64_t count) {
    if (count >= std::numeric_limits<long>::min() && count <= std::numeric_limits<long>::max())
        return BigInteger(static_cast<long>(count));
    const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    BigInteger value(static_cast<unsigned long>(magnitude >> 32));
    value <<= 32;
    value += static_cast<unsigned long>(magnitude & 0xffffffffU);
    return count < 0 ? BigInteger(-value) : value;
}
