// The decimal reader of big numbers (base/big_integer.h).
//
// Any bytes: ParseDecimal accepts exactly an optional "-" and one or more ASCII digits, and
// what it reads is the number those digits mean: ToDecimal writes it as the same digits without
// leading zeros (and without the sign of a zero), and ParseDecimal reads that back to the same
// number.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/big_integer.h"
#include "fuzz_check.h"

namespace {

// The plain decimal text of the number `text` means, when it is "-" and digits or digits.
std::string Normalised(std::string_view text) {
    const bool negative = text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits == "0") return "0";
    return (negative ? "-" : "") + std::string(digits);
}

bool IsDecimal(std::string_view text) {
    const std::size_t first = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() == first) return false;
    for (std::size_t i = first; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto value = ParseDecimal(text);
    fuzz::Check(value.has_value() == IsDecimal(text), "accepts exactly a sign and digits", text);
    if (!value) return 0;
    const std::string written = ToDecimal(*value);
    fuzz::Check(written == Normalised(text), "reads the number the digits mean", text);
    const auto back = ParseDecimal(written);
    fuzz::Check(back.has_value() && *back == *value, "its text reads back to the same number", written);
    return 0;
}
