// Prints what std::from_chars and std::to_chars give for floating point on a table of texts and
// values, one line each, so the web build's shim (cmake/web/shims/charconv) can be held to the
// native C++ library's answers: tests/web/shims_agree.sh builds this with both and compares.
#include <bit>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Each conversion ends as one printed line, with the error code turned into a fixed word so the
// output doesn't depend on a library's own messages. main runs the texts through Read and then the
// values through Write, in array order, so reordering or adding entries shifts the lines.
const char* ErrorName(std::errc ec) {
    if (ec == std::errc()) return "ok";
    if (ec == std::errc::invalid_argument) return "invalid";
    if (ec == std::errc::result_out_of_range) return "out_of_range";
    if (ec == std::errc::value_too_large) return "too_large";
    return "other";
}

template <class T>
void Read(const char* kind, const std::string& text, std::chars_format format, const char* formatName) {
    // The sentinel shows up in the printed bits: a failed float read that left it alone prints
    // 00000000c640e400.
    T value = static_cast<T>(-12345.0);  // an out-of-range or invalid read must leave it alone
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, format);
    std::uint64_t bits = 0;
    // Bits are compared rather than decimals, so -0 differs from 0 and a last-place rounding error
    // shows; a float fills only the low eight hex digits.
    if constexpr (sizeof(T) == 4) bits = std::bit_cast<std::uint32_t>(value);
    else bits = std::bit_cast<std::uint64_t>(value);
    std::printf("from_chars<%s,%s>(\"%s\") = %s, %td read, bits %016" PRIx64 "\n", kind, formatName, text.c_str(), ErrorName(ec),
                ptr - text.data(), bits);
}

template <class T>
void Write(const char* kind, T value) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminator, so the precision argument bounds the text. Widening a float
    // to double is exact: 0.1f shows as 0.10000000149011612 beside the shortest form, 0.1.
    std::printf("to_chars<%s>(%.17g) = %s \"%.*s\"\n", kind, static_cast<double>(value), ErrorName(ec),
                static_cast<int>(end - text), text);
    // Forces the overflow path for longer results: "1.5" just fits, "-7.25" gives too_large.
    char small[3];
    const auto tooSmall = std::to_chars(small, small + sizeof small, value);
    std::printf("to_chars<%s>(%.17g) in 3 chars = %s\n", kind, static_cast<double>(value), ErrorName(tooSmall.ec));
}

}  // namespace

int main() {
    // Edge cases include 1e39, which overflows float but not double, 9007199254740993 (2^53 + 1),
    // halfway between two doubles, and partial reads such as "12abc", which stops after 2
    // characters in general format.
    const char* texts[] = {"0", "-0", "1", "0.1", "0.5", "1.5", "2.75", "60", "0.016666", "1e10", "1E-5", "123.456e2", "3.4028235e38",
                           "3.5e38", "1e39", "1e309", "1e-50", "1e-400", "4.9e-324", "1.17549435e-38", "1e-45", "inf", "-inf",
                           "infinity", "nan", "", "-", "+1", " 1", ".5", "5.", "1e", "1e+", "12abc", "0x10", "00012.50",
                           "0.30000000000000004", "9007199254740993", "-2.5e-3"};
    const std::pair<std::chars_format, const char*> formats[] = {
        {std::chars_format::general, "general"}, {std::chars_format::fixed, "fixed"}, {std::chars_format::scientific, "scientific"}};
    // Six reads per text, since the format decides how much is consumed: fixed stops "1e10" after
    // the 1, while scientific rejects "60" for lacking an exponent.
    for (const char* text : texts)
        for (const auto& [format, name] : formats) {
            Read<float>("float", text, format, name);
            Read<double>("double", text, format, name);
        }
    const float floats[] = {0.0f, -0.0f, 1.0f, 0.1f, 0.5f, 1.5f, 100.0f, 1e5f, 1e6f, 123456.0f, 1234567.0f, 1e-4f, 1e-5f, 3.4028235e38f,
                            1e-45f, 0.3f, 2.0f / 3.0f, -7.25f, 16777216.0f, 1e21f, 1e22f, std::numeric_limits<float>::infinity()};
    for (float value : floats) Write("float", value);
    // 0.1 + 0.2 needs all 17 digits to round-trip, unlike 0.1.
    const double doubles[] = {0.0, 1.0, 0.1, 0.1 + 0.2, 1e15, 1e16, 1e17, 123456789012.0, 1e-7, 5e-324, 1.7976931348623157e308, -1.0 / 3.0,
                              1e22, 1e23, -std::numeric_limits<double>::infinity()};
    for (double value : doubles) Write("double", value);
    return 0;
}
