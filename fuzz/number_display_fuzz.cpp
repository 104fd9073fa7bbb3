// The number display (base/big_integer_formatter.h) against the display rule written out plainly
// on the number's decimal text (docs/number-display.md): at most three significant digits,
// truncated, trailing zeros of the fraction dropped, then the tier's suffix.
//
// The input makes a number of any size: its first byte chooses the sign and the form, the next
// two a power of ten (up to 4095) and the rest the digits' magnitude, so round numbers (10^k),
// runs of nines (10^k - 1) and arbitrary digits all come up. Every entry point must agree with
// the plain rule: FormatWithSuffix, AppendWithSuffix, the text entry point (also on the raw
// input as a text) and the suffix of the number's tier with its length.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "fuzz_check.h"

namespace {

// Suffix t, spelled out from the table of the rule.
std::string PlainSuffix(std::size_t tier) {
    static const char* const kNamed[] = {"", "K", "M", "B", "Q"};
    if (tier < 5) return kNamed[tier];
    if (tier < 30) return std::string(1, "abcdefghijlmnopqrstuvwxyz"[tier - 5]);
    const std::size_t d = tier - 30;
    return std::string(d / 26 + 2, static_cast<char>('a' + d % 26));
}

// The display of the number whose plain decimal text is `decimal`.
std::string PlainDisplay(const std::string& decimal) {
    if (decimal.front() == '-') return "-" + PlainDisplay(decimal.substr(1));
    const std::size_t length = decimal.size();
    if (length < 4) return decimal;
    const std::size_t tier = (length - 1) / 3;
    const std::size_t whole = (length - 1) % 3 + 1;
    std::string fraction = decimal.substr(whole, 3 - whole);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return decimal.substr(0, whole) + (fraction.empty() ? "" : "." + fraction) + PlainSuffix(tier);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // The text entry point on the input as it stands: a number is shown as one, anything else
    // comes back unchanged.
    const std::string shownRaw = BigIntegerFormatter::FormatNumberWithSuffixString(raw, false);
    if (const auto parsed = ParseDecimal(raw))
        fuzz::Check(shownRaw == BigIntegerFormatter::FormatWithSuffix(*parsed, false), "a decimal text shows as its number", raw);
    else
        fuzz::Check(shownRaw == raw, "a text that is not a number comes back unchanged", raw);

    if (size < 3) return 0;
    const std::uint8_t form = data[0];
    const unsigned long exponent = ((static_cast<unsigned long>(data[1]) << 8) | data[2]) & 0xFFF;
    BigInteger magnitude;
    mpz_import(magnitude.get_mpz_t(), size - 3, 1, 1, 0, 0, data + 3);
    BigInteger power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    BigInteger number;
    switch (form % 4) {
        case 0: number = magnitude * power; break;
        case 1: number = magnitude * power - 1; break;
        case 2: number = power + magnitude; break;
        default: number = magnitude; break;
    }
    if (form & 0x80) number = -number;

    const std::string decimal = ToDecimal(number);
    const std::string expected = PlainDisplay(decimal);
    fuzz::Check(BigIntegerFormatter::FormatWithSuffix(number, false) == expected, "the display follows the rule", decimal);
    fuzz::Check(BigIntegerFormatter::FormatWithSuffix(number, true) == decimal, "for a save, the plain decimal text",
                decimal);
    std::string label = "$";
    BigIntegerFormatter::AppendWithSuffix(label, number);
    fuzz::Check(label == "$" + expected, "appending gives the same display", decimal);
    fuzz::Check(BigIntegerFormatter::FormatNumberWithSuffixString(decimal, false) == expected,
                "the text entry point agrees", decimal);
    const std::size_t digits = decimal.size() - (number < 0 ? 1 : 0);
    const std::size_t tier = (digits - 1) / 3;
    const std::string suffix = BigIntegerFormatter::GetSuffixForNumber(static_cast<int>(tier));
    fuzz::Check(suffix == PlainSuffix(tier), "the tier's suffix", decimal);
    fuzz::Check(BigIntegerFormatter::SuffixLength(tier) == suffix.size(), "the suffix's length", decimal);
    return 0;
}
