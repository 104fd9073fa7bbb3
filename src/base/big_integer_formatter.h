#pragma once
// The short display text of a big amount: at most three significant digits, truncated, then a
// magnitude suffix ("1.23K", "45.6M", "789B", "1.5Q", "12a", "3.07kk"). Every amount the player
// sees goes through here; callers add their own prefixes ("$", "Damage: ").
//
// The suffix of a number with 3t+1 to 3t+3 digits is the suffix of tier t:
//   0 ""   1-4 "K" "M" "B" "Q"   5-29 a..z without k   30-55 aa..zz   56-81 aaa..zzz   ...
// Each tier's suffix is worked out from t alone, in time proportional to its length, so even a
// 1,000,000-digit amount (tier 333,333, a suffix of 12,821 letters) costs only its own text. No
// table of suffixes grows with the tiers met.
//
// Cost: FormatWithSuffix never converts the number to decimal text. It reads the number's top bits
// and compares them with those of a power of ten cached for the number's bit length, so a
// 15,000-digit amount formats in tens of nanoseconds, about as fast as a 4-digit one, with exactly
// the result of the full conversion (docs/number-display.md has the method and why it is exact).
// Only the result string may allocate, when its suffix is long; AppendWithSuffix into a kept label
// avoids even that.
//
// The player picks one notation for the whole display (SetNotation): the suffixes above (the
// default), scientific ("1.23e45": one integer digit) or engineering ("123e42": 1 to 3 integer
// digits, the exponent a multiple of 3). All three keep three significant digits, truncated, and
// show numbers below 1000 in plain digits; all three cost the same, from the same digit count and
// first three digits.
//
// Main thread only: the power-of-ten caches behind FormatWithSuffix and the current notation are
// unguarded shared state.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/big_integer.h"

class BigIntegerFormatter {
public:
    BigIntegerFormatter() = delete;

    // How an amount of 1000 or more is written.
    enum class Notation { kSuffix, kScientific, kEngineering };

    // Makes `notation` the one every later display uses (the settings' notation switch); the
    // caller tells the texts that are set once to refresh. Starts as kSuffix.
    static void SetNotation(Notation notation);
    // The notation the display uses now.
    static Notation CurrentNotation();
    // The saved name of `notation`: "suffix", "scientific" or "engineering".
    static std::string_view NotationName(Notation notation);
    // The notation saved as `name` (exactly one of NotationName's texts); nullopt for any other text.
    static std::optional<Notation> ParseNotation(std::string_view name);

    // The display text of `number` in the current notation; with `forSave` true, its plain
    // decimal text instead (which ParseDecimal reads back). Any number is valid; a negative one
    // shows as "-" and the display of its magnitude ("-1.23K", "-1.23e3").
    static std::string FormatWithSuffix(const BigInteger& number, bool forSave);

    // The display text of `number` in `notation`, whatever the current one is.
    static std::string Format(const BigInteger& number, Notation notation);

    // Appends the display text of `number` (as FormatWithSuffix with `forSave` false) to `text`.
    // A label kept from frame to frame and cleared before each call keeps its buffer, so it never
    // allocates, even for the long suffixes of huge numbers.
    static void AppendWithSuffix(std::string& text, const BigInteger& number);

    // Appends the display text of `number` in `notation` to `text`, as AppendWithSuffix does.
    static void Append(std::string& text, const BigInteger& number, Notation notation);

    // The same display for a decimal text ("-" then digits; leading zeros are ignored, "-0" is 0),
    // equal to FormatWithSuffix of the number it reads as. Any other text comes back unchanged.
    static std::string FormatNumberWithSuffixString(std::string_view numberAsString, bool forSave);

    // The display of a decimal text in `notation`, worked out step by step on the text (the
    // reference the fast path is held against); any text that is not a number comes back unchanged.
    static std::string FormatNumberString(std::string_view numberAsString, Notation notation);

    // The magnitude suffix of tier `suffixIndex`, (digit count - 1) / 3 of a number of 4 or more
    // digits: "" for 0, "K" for 1, "aa" for 30, and so on. Valid for any index >= 0 (a negative
    // one asserts, and gives "" in a release build). Building the text costs its length,
    // (suffixIndex - 30) / 26 + 2 letters from 30 on. The returned text is the caller's.
    static std::string GetSuffixForNumber(int suffixIndex);

    // Appends the suffix of `tier` (any tier) to `text`, as GetSuffixForNumber returns it;
    // allocates only when `text` must grow.
    static void AppendSuffix(std::string& text, std::size_t tier);

    // The length in characters of the suffix of `tier`, without building it.
    static std::size_t SuffixLength(std::size_t tier);
};
