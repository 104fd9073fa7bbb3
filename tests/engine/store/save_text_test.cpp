// The save as one line of text: every row comes back exactly, a paste mangled the way chats and
// mails mangle a long line still reads, and a text that is cut, changed, foreign or newer is
// refused with the reason the player is shown.

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/save_text.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

using Kind = SaveTextProblem::Kind;

// The counter is an int: an eight-bit one could not reach 256, and the loop would not end.
std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

// A save holding every kind of value a save can hold, at its edges (the values none can hold are
// in save_transfer_test.cpp, with the write that would refuse them).
StoredValues EveryKind() {
    // Strings holding a nul are built with their length, since a plain literal would end at the
    // first nul: the key is 3 + 1 + 8 = 12 bytes.
    return {
        {"", std::string("an empty key")},
        {"int min", std::int64_t{INT_MIN}},
        {"int max", std::int64_t{INT_MAX}},
        {"zero", std::int64_t{0}},
        {"minus one", std::int64_t{-1}},
        {"past 32 bits", std::numeric_limits<std::int64_t>::min()},
        {"int64 max", std::numeric_limits<std::int64_t>::max()},
        {"empty", std::string()},
        {"every byte", AllBytes()},
        {"money", std::string(15'000, '9')},
        {"unicode \xE2\x9C\x93", std::string("h\xC3\xA9llo \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC")},
        {std::string("key\0with nul", 12), std::string("\0", 1)},
        {"real", -0.0},
        {"real fraction", 2.5},
        {"blob", Blob{{0, 255, 10}}},
        {"empty blob", Blob{}},
    };
}

// A refusal is reported and gives empty rows, so the caller's comparison still runs. For a save
// without rows that comparison would pass, and the reported failure alone shows the refusal.
StoredValues Decoded(std::string_view text) {
    auto decoded = DecodeSaveText(text);
    if (const auto* problem = std::get_if<SaveTextProblem>(&decoded)) {
        ADD_FAILURE() << "refused: " << problem->message;
        return {};
    }
    return std::get<StoredValues>(decoded);
}

TEST(SaveTextTest, EveryRowComesBackExactlyAsOneLineOfPlainCharacters) {
    for (const StoredValues& rows : {EveryKind(), StoredValues{}}) {
        const std::string text = EncodeSaveText(rows);
        ASSERT_TRUE(text.starts_with("BEAMFALL-SAVE-1:")) << text.substr(0, 40);
        // The search starts at 16, the length of the header, whose dashes and colon are outside
        // the alphabet. The 32 characters carry five bits each and leave out I, L, O and U.
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ", 16), std::string::npos)
            << "only digits and capitals after the header";
        const StoredValues back = Decoded(text);
        EXPECT_EQ(back, rows);
        // -0.0 == 0.0: the sign must survive too.
        if (const auto it = back.find("real"); it != back.end()) {
            EXPECT_TRUE(std::signbit(std::get<double>(it->second)));
        }
    }
}

TEST(SaveTextTest, APasteWithBlanksBreaksAndLowerCaseStillReads) {
    const StoredValues rows = EveryKind();
    const std::string text = EncodeSaveText(rows);
    std::string wrapped = "\n  \t";
    // The steps differ so that the breaks land at many unrelated places. The first falls after
    // index 50, so the header stays in one piece.
    for (std::size_t i = 0; i < text.size(); ++i) {
        wrapped += text[i];
        if (i % 61 == 60) wrapped += "\r\n";
        if (i % 97 == 50) wrapped += "\xE2\x80\x8B";  // the zero-width space a chat puts into long words
        if (i % 131 == 70) wrapped += "\xC2\xAD";      // a soft hyphen
        if (i % 173 == 90) wrapped += "\xC2\xA0\xE2\x80\xA8";  // a no-break space, a line separator
    }
    wrapped += "  \n\n";
    EXPECT_EQ(Decoded(wrapped), rows);

    // The header keeps its capitals: in lower case it is refused as not a save, as the next test
    // shows.
    std::string lower = text.substr(0, 16);
    for (const char c : text.substr(16)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Decoded(lower), rows);
    // Letters a person reads as digits when typing a save out.
    std::string misread = text;
    for (std::size_t i = 16; i < misread.size(); ++i) {
        if (misread[i] == '1') misread[i] = (i % 2 == 0) ? 'I' : 'l';
        if (misread[i] == '0') misread[i] = 'O';
    }
    EXPECT_EQ(Decoded(misread), rows);
}

TEST(SaveTextTest, DamagedForeignAndNewerTextsAreRefusedWithTheirReason) {
    const std::string text = EncodeSaveText({{"globalMaxStage", std::int64_t{12}}, {"money", std::string("123456")}});
    std::string flipped = text;
    // The fifth character after the header. Its replacement is from the alphabet too and sure to
    // differ, so the checksum is what has to notice it.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    std::string swapped = text;
    std::swap(swapped[18], swapped[23]);
    // Swapping two equal characters would leave a valid text, and the case below would test
    // nothing.
    ASSERT_NE(swapped, text);
    struct Case {
        const char* what;
        std::string text;
        Kind kind;
        const char* words;
    };
    // A header put before text.substr(16) leaves the payload sound, so the header alone decides.
    // AAAA carries 4 x 5 = 20 bits, less than a 32-bit checksum, so a newer version has to be told
    // from the header, before the payload is judged.
    const std::vector<Case> cases = {
        {"a character changed", flipped, Kind::Damaged, "checksum"},
        {"two characters swapped", swapped, Kind::Damaged, "checksum"},
        {"the last character cut", text.substr(0, text.size() - 1), Kind::Damaged, "damaged"},
        {"cut in half", text.substr(0, text.size() / 2), Kind::Damaged, "damaged"},
        {"only the header", "BEAMFALL-SAVE-1:", Kind::Damaged, "cut short"},
        {"cut inside the header", "BEAMFALL-SA", Kind::Damaged, "cut short"},
        {"cut before the colon", "BEAMFALL-SAVE-1", Kind::Damaged, "cut short"},
        {"a character a save never holds", text.substr(0, 20) + "#" + text.substr(21), Kind::Damaged, "\"#\""},
        {"a quote mark a chat added", text + "\"", Kind::Damaged, "damaged"},
        {"a character added", text + "A", Kind::Damaged, "damaged"},
        {"a version of letters", "BEAMFALL-SAVE-X:" + text.substr(16), Kind::Damaged, "header"},
        {"version zero", "BEAMFALL-SAVE-0:" + text.substr(16), Kind::Damaged, "header"},
        {"a newer version", "BEAMFALL-SAVE-2:" + text.substr(16), Kind::Newer, "newer version of the game"},
        {"a far newer version", "BEAMFALL-SAVE-999999999:AAAA", Kind::Newer, "newer version of the game"},
        {"empty", "", Kind::NotASave, "empty"},
        {"blanks only", " \n\t ", Kind::NotASave, "empty"},
        {"a chat message", "hi, here is my save!", Kind::NotASave, "not a Beamfall save"},
        {"another game's save", "ZmFrZSBzYXZlIG9mIGFub3RoZXIgZ2FtZQ==", Kind::NotASave, "not a Beamfall save"},
        {"the header in lower case", "beamfall-save-1:" + text.substr(16), Kind::NotASave, "not a Beamfall save"},
    };
    for (const Case& c : cases) {
        auto decoded = DecodeSaveText(c.text);
        const auto* problem = std::get_if<SaveTextProblem>(&decoded);
        ASSERT_NE(problem, nullptr) << c.what;
        EXPECT_EQ(problem->kind, c.kind) << c.what << ": " << problem->message;
        EXPECT_NE(problem->message.find(c.words), std::string::npos) << c.what << ": " << problem->message;
        // The message may quote a pasted character, as the # case expects. The cast keeps bytes
        // from 0x80 up from turning negative and counting as below 0x20.
        for (const char ch : problem->message)
            EXPECT_TRUE(static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) << c.what << ": a control byte in the message";
    }
}

TEST(SaveTextTest, ATextThatPassesItsChecksumButWasNotWrittenByTheGameIsRefused) {
    // Rows out of order or twice, an unknown kind, a length past the end: each made with a good
    // checksum, as only someone writing texts by hand would.
    const auto withChecksum = [](std::string payload) {
        const std::uint32_t crc = Crc32(payload);
        for (int shift = 24; shift >= 0; shift -= 8) payload += static_cast<char>((crc >> shift) & 0xFF);
        std::string out = "BEAMFALL-SAVE-1:";
        std::uint32_t buffer = 0;
        int bits = 0;
        constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
        for (const char c : payload) {
            // Bits already written stay above the low `bits` ones, where the mask 0x1F hides them.
            // For the byte i, 01101001, the loop writes 01101 = 13, a D, and keeps 001 for the
            // next byte.
            buffer = (buffer << 8) | static_cast<unsigned char>(c);
            bits += 8;
            while (bits >= 5) {
                out += kAlphabet[(buffer >> (bits - 5)) & 0x1F];
                bits -= 5;
            }
        }
        // The last bits are filled with zeros on the right. Four bytes of row and four of checksum
        // are 64 bits: twelve characters, and 4 bits over that become a thirteenth.
        if (bits > 0) out += kAlphabet[(buffer << (5 - bits)) & 0x1F];
        return out;
    };
    // Checked first, so that the refusals below come from the rows and not from this writer. The
    // literals are split because \x01a would be read as one hex escape. The value byte 2 reads as
    // 1.
    EXPECT_EQ(Decoded(withChecksum(std::string("i\x01" "a\x02", 4))), (StoredValues{{"a", std::int64_t{1}}}))
        << "the hand-made writer agrees with the game's";
    // In order: keys that do not ascend, a key twice, the unknown kind q, a text said to have 5
    // bytes with 2 there, and an int with the single value byte 0xFF.
    for (const std::string& payload : {std::string("i\x01" "b\x02" "i\x01" "a\x02", 8), std::string("i\x01" "a\x02" "i\x01" "a\x04", 8),
                                       std::string("q\x01" "a\x02", 4), std::string("t\x01" "a\x05xy", 5),
                                       std::string("i\x01" "a\xFF", 4)}) {
        auto decoded = DecodeSaveText(withChecksum(payload));
        const auto* problem = std::get_if<SaveTextProblem>(&decoded);
        ASSERT_NE(problem, nullptr);
        EXPECT_EQ(problem->kind, Kind::Damaged) << problem->message;
    }
}

// Another polynomial or start value would still agree with itself in the tests above, yet refuse
// the texts players already keep. The digits 1 to 9 are the usual check input for CRC-32.
TEST(SaveTextTest, TheChecksumIsTheStandardCrc32) {
    EXPECT_EQ(Crc32(""), 0U);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926U);
}

}  // namespace
}  // namespace engine
