#include "engine/core/printable.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// The length of the UTF-8 sequence at the start of `text` that encodes one printable character,
// or 0 when it is a control character or not UTF-8 (an overlong form, a surrogate, a cut
// sequence).
std::size_t PrintableCharacterLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return first >= 0x20 && first != 0x7F ? 1 : 0;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        code = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        code = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        code = first & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    if (code >= 0x80 && code <= 0x9F) return 0;  // the C1 controls, which terminals obey too
    return length;
}

}  // namespace

std::string PrintableExcerpt(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    out.reserve(std::min(text.size(), maxCharacters * 4) + 3);
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters == maxCharacters) return out + "...";
        const std::size_t length = PrintableCharacterLength(text);
        if (length == 0) {
            constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(text.front());
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
        ++characters;
    }
    return out;
}

}  // namespace engine
