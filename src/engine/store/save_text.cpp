/*
 * Turns the table of saved rows into one line of printable text and back. Encoding lays the rows
 * out as bytes in key order, appends the four bytes of their CRC-32, and writes the result in base
 * 32 behind a versioned header. Decoding undoes this in reverse: it drops what a paste added,
 * checks header and version, then base 32, checksum, row layout and finally the values themselves.
 * A failing step ends the decode with its own reason, and later steps lean on what earlier ones
 * proved. Apart from constant tables, the functions share no state.
 */
#include "engine/store/save_text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>

#include <fmt/format.h>

namespace engine {
namespace {

// Crockford's base 32: digits and capital letters without I, L, O and U, so that no two of them
// look alike and no word a chat could take for markup or a link can form by chance.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// One byte per row's kind, before its key.
constexpr char kIntKind = 'i';
// These letters are part of the written format: EncodeSaveText emits them and ReadRows switches on
// them, so changing one makes texts already exported under the same version unreadable.
constexpr char kTextKind = 't';
constexpr char kRealKind = 'r';
constexpr char kBlobKind = 'b';
constexpr char kNullKind = 'n';

// Entry n is what eight single-bit CRC steps make of the byte n, so Crc32 can take a whole byte
// per lookup. Bits leave at the low end: 128 shifts down to 1 in seven steps, and the eighth turns
// it into 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Writes seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes
// 0xAC 0x02. Zero still takes one byte, and the largest 64-bit value takes ten.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

// The length in front lets keys and values hold any byte, zero included, without escapes or an end
// mark.
void PutBytes(std::string& out, std::string_view bytes) {
    PutVarint(out, bytes.size());
    out += bytes;
}

// Reads the payload front to back; every read fails softly once the bytes run out.
class Reader {
public:
    // Keeps only a view, as do the results of Bytes(): the payload must outlive both.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    [[nodiscard]] bool AtEnd() const { return at_ == bytes_.size(); }
    std::optional<char> Byte() {
        if (AtEnd()) return std::nullopt;
        return bytes_[at_++];
    }
    std::optional<std::uint64_t> Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::optional<char> byte = Byte();
            if (!byte) return std::nullopt;
            const auto bits = static_cast<std::uint64_t>(static_cast<unsigned char>(*byte));
            // The tenth byte lands at shift 63, where only its lowest bit still fits; a higher one
            // would be shifted out and lost silently. A tenth byte that asks for an eleventh ends
            // the loop and is refused below.
            if (shift == 63 && (bits & 0x7E) != 0) return std::nullopt;  // past 64 bits
            value |= (bits & 0x7F) << shift;
            if ((bits & 0x80) == 0) return value;
        }
        return std::nullopt;
    }
    std::optional<std::string_view> Bytes() {
        const std::optional<std::uint64_t> size = Varint();
        // Compared with what is left rather than as at_ + *size, because a huge length read from
        // the text could wrap that sum around and pass.
        if (!size || *size > bytes_.size() - at_) return std::nullopt;
        const std::string_view taken = bytes_.substr(at_, *size);
        at_ += *size;
        return taken;
    }
    // Highest byte first, the order in which EncodeSaveText writes a real's bits.
    std::optional<std::uint64_t> Fixed64() {
        if (bytes_.size() - at_ < 8) return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) value = (value << 8) | static_cast<unsigned char>(bytes_[at_++]);
        return value;
    }

private:
    std::string_view bytes_;
    // Never passes bytes_.size(), so the subtractions that work out what is left cannot wrap.
    std::size_t at_ = 0;
};

// Takes bits from the top, five per character, without padding characters: the single byte 0xFF
// gives 11111 and then 111 filled up to 11100, which is "ZW".
std::string Base32(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 8 + 4) / 5);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Bits already written are not cleared; they drift off the top, and the 0x1F mask keeps
        // them out of the output. At most 12 bits are still wanted at a time: 4 left over and 8
        // new.
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 5) {
            out += kAlphabet[(buffer >> (bits - 5)) & 0x1F];
            bits -= 5;
        }
    }
    // The last character is filled with zero bits on the right, which FromBase32 insists on.
    if (bits > 0) out += kAlphabet[(buffer << (5 - bits)) & 0x1F];
    return out;
}

// The value of one base-32 character: lower case reads as upper case, and the letters a reader
// may type for the digits they resemble (I and L for 1, O for 0) read as those digits.
int Base32Value(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'I' || c == 'L') return 1;
    if (c == 'O') return 0;
    // A letter outside the alphabet, such as U, gives -1, and the caller reports it.
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// A character shown in a message: itself when printable, else its byte.
std::string Shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // One byte of a longer UTF-8 character is not valid text by itself, so it is shown as a
    // number, as are blanks and the quote that would blur the quoting.
    if (byte > 0x20 && byte < 0x7F && c != '"') return fmt::format("\"{}\"", c);
    return fmt::format("byte 0x{:02X}", byte);
}

// `why` lands inside parentheses in the middle of a sentence: pass a short clause without a
// capital or a full stop.
SaveTextProblem Damaged(std::string_view why) {
    return {SaveTextProblem::Kind::Damaged,
            fmt::format("the save text is damaged ({}): copy the whole text again, from its first to its last character",
                        why)};
}

// A key for a message: printable ASCII as it is, every other byte as \xNN, cut after 40 bytes.
std::string ShownKey(std::string_view key) {
    constexpr std::size_t kMost = 40;
    std::string shown = "\"";
    for (std::size_t i = 0; i < key.size() && i < kMost; ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        // The quote and the backslash are escaped too, so an escape in the message cannot be
        // confused with the key's own characters.
        shown += byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' ? std::string(1, key[i])
                                                                             : fmt::format("\\x{:02X}", byte);
    }
    return shown + (key.size() > kMost ? "\"..." : "\"");
}

// The save's table takes no NULL, and SQLite keeps no NaN (it would store NULL in its place): a
// text holding either can only fail at the write, so it is refused before anything is written.
std::optional<SaveTextProblem> Unsavable(const StoredValues& rows) {
    // Stops at the first such row in key order. Infinities pass; among reals only NaN is refused.
    for (const auto& [key, value] : rows) {
        const char* what = nullptr;
        if (std::holds_alternative<std::monostate>(value)) {
            what = "no value (NULL)";
        } else if (const auto* real = std::get_if<double>(&value); real != nullptr && std::isnan(*real)) {
            what = "a real that is not a number (NaN)";
        }
        if (what != nullptr) {
            return SaveTextProblem{SaveTextProblem::Kind::Unsavable,
                                   fmt::format("the save text holds a value no save can keep: its row {} has {}",
                                               ShownKey(key), what)};
        }
    }
    return std::nullopt;
}

// The text without what a paste adds: ASCII blanks and line breaks, the no-break space and the
// line and paragraph separators (U+00A0, U+2028, U+2029), and the invisible marks some chats put
// into a long word so that it can break (U+00AD, U+200B to U+200D, U+2060, U+FEFF).
std::string WithoutBreaks(std::string_view text) {
    static constexpr std::array<std::string_view, 9> kInvisible = {
        "\xC2\xA0",     "\xE2\x80\xA8", "\xE2\x80\xA9", "\xC2\xAD",    "\xE2\x80\x8B",
        "\xE2\x80\x8C", "\xE2\x80\x8D", "\xE2\x81\xA0", "\xEF\xBB\xBF"};
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
            ++i;
            continue;
        }
        bool invisible = false;
        for (std::string_view mark : kInvisible) {
            // The whole sequence is compared, as its first byte also begins other characters.
            // Those stay in the text, so that decoding refuses them instead of quietly losing
            // them.
            if (text.substr(i, mark.size()) == mark) {
                i += mark.size();
                invisible = true;
                break;
            }
        }
        if (invisible) continue;
        kept += c;
        ++i;
    }
    return kept;
}

// The reverse of Base32: "ZW" is 31 and 28, ten bits that give the byte 0xFF and leave two zero
// bits. "ZX" would leave 01 and is refused.
std::variant<std::string, SaveTextProblem> FromBase32(std::string_view text) {
    // 5 characters of 8 bytes' worth leave 1, 3 or 6 characters over: those lengths cannot be whole.
    if (const std::size_t over = text.size() % 8; over == 1 || over == 3 || over == 6) return Damaged("it is cut short");
    std::string bytes;
    bytes.reserve(text.size() * 5 / 8);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = Base32Value(c);
        if (value < 0) return Damaged(fmt::format("it holds {}, which a save text never holds", Shown(c)));
        buffer = (buffer << 5) | static_cast<std::uint32_t>(value);
        bits += 5;
        if (bits >= 8) {
            bytes += static_cast<char>((buffer >> (bits - 8)) & 0xFF);
            bits -= 8;
        }
        // Drops the bits already turned into a byte, so that after the loop `buffer` holds nothing
        // but the filling the last check looks at.
        buffer &= (1U << bits) - 1;
    }
    // Only one text writes a payload: the bits of its last character past the bytes are zeros.
    if (buffer != 0) return Damaged("its last character was changed");
    return bytes;
}

// All or nothing: one bad row gives no rows. An empty payload is valid and gives an empty save.
std::optional<StoredValues> ReadRows(std::string_view payload) {
    Reader reader(payload);
    StoredValues rows;
    while (!reader.AtEnd()) {
        const std::optional<char> kind = reader.Byte();
        const std::optional<std::string_view> key = reader.Bytes();
        if (!kind || !key) return std::nullopt;
        // The writer puts keys in order, each once: anything else was not written by it.
        if (!rows.empty() && std::string_view(rows.rbegin()->first) >= *key) return std::nullopt;
        StoredValue value;
        switch (*kind) {
        case kIntKind: {
            const std::optional<std::uint64_t> zigzag = reader.Varint();
            if (!zigzag) return std::nullopt;
            // Undoes the zigzag: the low bit is the sign, and negating it gives all zeros or all
            // ones to flip with. 3 becomes 1 with every bit flipped, which is -2.
            value = static_cast<std::int64_t>((*zigzag >> 1) ^ (~(*zigzag & 1) + 1));
            break;
        }
        case kTextKind: {
            const std::optional<std::string_view> text = reader.Bytes();
            if (!text) return std::nullopt;
            value = std::string(*text);
            break;
        }
        case kRealKind: {
            const std::optional<std::uint64_t> bits = reader.Fixed64();
            if (!bits) return std::nullopt;
            value = std::bit_cast<double>(*bits);
            break;
        }
        case kBlobKind: {
            const std::optional<std::string_view> bytes = reader.Bytes();
            if (!bytes) return std::nullopt;
            value = Blob{{bytes->begin(), bytes->end()}};
            break;
        }
        // Accepted here although no save can keep it, so that Unsavable can name the row to the
        // player.
        case kNullKind: value = std::monostate{}; break;
        // An unknown kind cannot be skipped, since nothing tells how long its value is.
        default: return std::nullopt;
        }
        // The order check above proves that this key belongs at the end, so the hint is right.
        rows.emplace_hint(rows.end(), std::string(*key), std::move(value));
    }
    return rows;
}

}  // namespace

// Starts from all ones and flips the result at the end, as the standard CRC-32 does; no bytes at
// all give 0.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (const char c : bytes) crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFU;
}

// The rows must come in ascending key order, because ReadRows refuses any other. A key "a" holding
// 5 becomes four bytes: 'i', 1, 'a', 10. With no rows only the zero checksum is left, and the text
// ends in ":0000000".
std::string EncodeSaveText(const StoredValues& rows) {
    std::string payload;
    for (const auto& row : rows) {
        const std::string& key = row.first;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int64_t>) {
                    payload += kIntKind;
                    PutBytes(payload, key);
                    const auto bits = static_cast<std::uint64_t>(v);
                    // Zigzag keeps small negatives short: -1 becomes 1 and 1 becomes 2, where the
                    // plain bits of -1 would take ten bytes. The shift works on the unsigned copy,
                    // so the lowest integer is handled like the others.
                    PutVarint(payload, (bits << 1) ^ (v < 0 ? ~std::uint64_t{0} : 0));
                } else if constexpr (std::is_same_v<T, std::string>) {
                    payload += kTextKind;
                    PutBytes(payload, key);
                    PutBytes(payload, v);
                } else if constexpr (std::is_same_v<T, double>) {
                    payload += kRealKind;
                    PutBytes(payload, key);
                    const auto bits = std::bit_cast<std::uint64_t>(v);
                    for (int shift = 56; shift >= 0; shift -= 8) payload += static_cast<char>((bits >> shift) & 0xFF);
                } else if constexpr (std::is_same_v<T, Blob>) {
                    payload += kBlobKind;
                    PutBytes(payload, key);
                    PutBytes(payload, std::string_view(reinterpret_cast<const char*>(v.bytes.data()), v.bytes.size()));
                } else {
                    payload += kNullKind;
                    PutBytes(payload, key);
                }
            },
            row.second);
    }
    // Covers the rows only, not the header, and is taken before its own four bytes are appended.
    const std::uint32_t crc = Crc32(payload);
    for (int shift = 24; shift >= 0; shift -= 8) payload += static_cast<char>((crc >> shift) & 0xFF);
    return fmt::format("{}{}:{}", kSaveTextPrefix, kSaveTextVersion, Base32(payload));
}

std::variant<StoredValues, SaveTextProblem> DecodeSaveText(std::string_view pasted) {
    // `afterPrefix` and `digits` are views into this string, so it has to live as long as they are
    // used.
    const std::string text = WithoutBreaks(pasted);
    if (!text.starts_with(kSaveTextPrefix)) {
        // A text that stops inside the header, such as "BEAM", is told as cut short. The empty
        // text would match here as well, hence the test before it.
        if (!text.empty() && kSaveTextPrefix.starts_with(text)) return Damaged("it is cut short");
        return SaveTextProblem{SaveTextProblem::Kind::NotASave,
                               text.empty() ? "the text is empty: it is not a Beamfall save"
                                            : fmt::format("the text is not a Beamfall save: a save text begins with {}",
                                                          kSaveTextPrefix)};
    }
    const std::string_view afterPrefix = std::string_view(text).substr(kSaveTextPrefix.size());
    const std::size_t colon = afterPrefix.find(':');
    const std::string_view digits = afterPrefix.substr(0, colon);
    // Nine digits at most keep the version within an int, and refusing a leading zero leaves one
    // spelling per version, 1 or higher. "BEAMFALL-SAVE-1" without a colon counts as cut short,
    // "BEAMFALL-SAVE-1x" as a changed header.
    if (colon == std::string_view::npos || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos || digits.front() == '0')
        return Damaged(colon == std::string_view::npos && digits.find_first_not_of("0123456789") == std::string_view::npos
                           ? "it is cut short"
                           : "its header was changed");
    int version = 0;
    for (const char d : digits) version = version * 10 + (d - '0');
    // Asked before the body is touched: a newer format may lay it out differently, and the player
    // would be told of damage instead of an update.
    if (version > kSaveTextVersion)
        return SaveTextProblem{SaveTextProblem::Kind::Newer,
                               fmt::format("the save text was made by a newer version of the game (its format {}; this "
                                           "game reads up to {}): update the game to import it",
                                           version, kSaveTextVersion)};
    auto decoded = FromBase32(afterPrefix.substr(colon + 1));
    if (auto* problem = std::get_if<SaveTextProblem>(&decoded)) return std::move(*problem);
    const std::string& payload = std::get<std::string>(decoded);
    // Must come before the subtraction below, which would wrap around for a shorter payload.
    if (payload.size() < 4) return Damaged("it is cut short");
    const std::string_view rows = std::string_view(payload).substr(0, payload.size() - 4);
    std::uint32_t stored = 0;
    for (std::size_t i = payload.size() - 4; i < payload.size(); ++i)
        stored = (stored << 8) | static_cast<unsigned char>(payload[i]);
    if (Crc32(rows) != stored) return Damaged("its checksum does not match: characters were changed, lost or added");
    std::optional<StoredValues> read = ReadRows(rows);
    // Reached only when the checksum fits, so the bytes arrived as they were written but do not
    // form rows as EncodeSaveText lays them out.
    if (!read) return Damaged("its rows do not read");
    if (std::optional<SaveTextProblem> problem = Unsavable(*read)) return std::move(*problem);
    return std::move(*read);
}

}  // namespace engine
