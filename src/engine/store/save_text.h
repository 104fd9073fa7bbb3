#pragma once
// The whole save as one line of text, for the player to keep or move to another machine: a
// versioned header, then the rows with their kinds and a CRC-32 of them, in an alphabet of
// digits and capital letters that a chat, a mail or a note keeps as it is
// (docs/save-format.md, "The save as text"):
//
//   BEAMFALL-SAVE-1:<the rows and their checksum, in base 32>
//
// Reading is forgiving of what a paste does to a line (blanks and line breaks anywhere, invisible
// break marks, lower case letters) and strict about everything else: a text that is cut, changed
// or foreign is refused with a reason, never read in part.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/stored_value.h"

namespace engine {

// The version this game writes, and the newest it reads.
inline constexpr int kSaveTextVersion = 1;
// What every save text begins with, before its version.
inline constexpr std::string_view kSaveTextPrefix = "BEAMFALL-SAVE-";

// Why a text was not read as a save.
struct SaveTextProblem {
    enum class Kind {
        NotASave,  // it does not begin with the header
        Newer,     // its header names a version above kSaveTextVersion
        Damaged,   // cut short, changed, or holding characters a save text never holds
        Unsavable, // whole, but holding a value no save can keep (a NULL, a real that is not a number)
    };
    Kind kind = Kind::Damaged;
    std::string message;  // for the player, one line without control characters
};

// The line of text that holds every row of `rows` (each value of any storage class, exactly),
// without a line break.
std::string EncodeSaveText(const StoredValues& rows);

// The rows a save text holds, or why it cannot be read. Every blank, line break and invisible
// break mark (U+00A0, U+2028, U+2029, U+200B, U+200C, U+200D, U+2060, U+FEFF, U+00AD) is dropped
// first, wherever it is. Rows are given only when every one of them can be saved as it is, so an
// import of them never fails at the write.
std::variant<StoredValues, SaveTextProblem> DecodeSaveText(std::string_view text);

// CRC-32 (the IEEE polynomial, as zlib and PNG compute it) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace engine
