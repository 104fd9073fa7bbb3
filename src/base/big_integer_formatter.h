#pragma once
// The short display text of a big amount: at most three significant digits, truncated, then a
// magnitude suffix ("1.23K", "45.6M", "789B", "1.5Q", "12a", "3.07kk"). Every amount the player
// sees goes through here; callers add their own prefixes ("$", "Damage: ").
//
// The suffix of a number with 3i+1 to 3i+3 digits is the entry i of one shared table:
//   0 ""   1-4 "K" "M" "B" "Q"   5-29 a..z without k   30-55 aa..zz   56-81 aaa..zzz   ...
// The table starts empty, is filled with the five base entries on first use and then grows one
// whole generation (26 letters, or 25 for the single letters) at a time; it never shrinks.
//
// Cost: FormatWithSuffix never converts the number to decimal text. It reads the number's top bits
// and compares them with those of a power of ten cached for the number's bit length, so a
// 15,000-digit amount formats in tens of nanoseconds, about as fast as a 4-digit one, with exactly
// the result of the full conversion (docs/number-display.md has the method and why it is exact).
// Only the result string may allocate, when its suffix is long; AppendWithSuffix into a kept label
// avoids even that.
//
// Main thread only: the suffix table and the power-of-ten cache are unguarded shared state.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "base/big_integer.h"

class BigIntegerFormatter {
public:
    BigIntegerFormatter() = delete;

    // The display text of `number`; with `forSave` true, its plain decimal text instead (which
    // ParseDecimal reads back). Any number is valid; a negative one shows as "-" and the display
    // of its magnitude ("-1.23K").
    static std::string FormatWithSuffix(const BigInteger& number, bool forSave);

    // Appends the display text of `number` (as FormatWithSuffix with `forSave` false) to `text`.
    // A label kept from frame to frame and cleared before each call keeps its buffer, so it never
    // allocates, even for the long suffixes of huge numbers.
    static void AppendWithSuffix(std::string& text, const BigInteger& number);

    // The same display for a decimal text ("-" then digits; leading zeros are ignored, "-0" is 0),
    // equal to FormatWithSuffix of the number it reads as. Any other text comes back unchanged.
    static std::string FormatNumberWithSuffixString(std::string_view numberAsString, bool forSave);

    // The suffix-table entry `suffixIndex` (>= 0), growing the table by whole generations as
    // needed. The reference stays valid for the rest of the run: growing never moves an entry.
    static const std::string& GetSuffixForNumber(int suffixIndex) {
        const auto index = static_cast<std::size_t>(suffixIndex);
        if (suffixIndex >= 0 && index < suffixes.size()) return suffixes[index];
        return GrowSuffixes(suffixIndex);
    }

    // The suffix table as built so far (empty before first use).
    static const std::deque<std::string>& Suffixes() { return suffixes; }
    // How many letter generations the table holds (0: at most the five base entries).
    static int SuffixesCounterForGeneration() { return suffixesCounterForGeneration; }

    // TESTS ONLY: empties the suffix table and the generation counter, as at program start.
    // The game never calls this; a reference from GetSuffixForNumber dies with it.
    static void ResetForTesting();

private:
    // Appends whole generations until `suffixIndex` exists, then returns that entry.
    static const std::string& GrowSuffixes(int suffixIndex);

    static std::deque<std::string> suffixes;       // deque: appending keeps references valid
    static int suffixesCounterForGeneration;
};
