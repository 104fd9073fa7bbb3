// The fit rule on its own (text_fit.h), with a font of fixed-width glyphs: every character, the
// ellipsis included, is half the pixel size wide. So at 10 px a box 60 wide holds 12 characters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/text_fit.h"

namespace {

using engine::DefaultProtectedHead;
using engine::FitRequest;
using engine::FitText;
using engine::FittedText;

// "…" in the expectations below, spelled as the fitted texts spell it.
const std::string E(engine::kEllipsis);

// Characters are counted rather than bytes, so a two-byte é is as wide as a digit. "1.23K" at 20
// px measures 5 * 20 * 0.5 = 50.
float HalfSizeGlyphs(std::string_view line, int pixelSize) {
    return static_cast<float>(engine::Utf8Count(line)) * static_cast<float>(pixelSize) * 0.5f;
}

TEST(TextFit, ATextFitsAsItIsShrinksThenGivesUpItsMiddle) {
    struct Case {
        const char* name;
        std::string text;
        // Filled in below as wanted size, minimum size and box width, then optionally the head's
        // length in characters and the floor size. A head of -1 leaves the choice to the default
        // rule, the leading number.
        FitRequest request;
        FittedText expected;
    };
    // Shrinking example: 5 characters in 40 px allow 8 px each, so size 16. Shortening example: 60
    // px at size 10 hold 12 characters; the head "1.23" takes 4 and the ellipsis 1, and the other
    // 7 are split 4 before the ellipsis and 3 after. In a counted head the line break counts as
    // one character: 6 of "ab\ncdefghij" reach to the e.
    const std::vector<Case> cases = {
        {"fits at its size", "1.23K", {20, 10, 60}, {20, "1.23K", false}},
        {"exactly as wide as the box", "1.23K", {20, 10, 50}, {20, "1.23K", false}},
        {"shrinks to the largest size that fits", "1.23K", {20, 10, 40}, {16, "1.23K", false}},
        {"shrinks down to the minimum exactly", "1.23abcdefgh", {20, 10, 60}, {10, "1.23abcdefgh", false}},
        {"past the minimum the suffix's middle goes, the digits stay",
         "1.23abcdefghij", {20, 10, 60}, {10, "1.23abcd" + E + "hij", true}},
        {"a long suffix keeps both its ends", "12.3" + std::string(20, 'q') + "z", {30, 12, 72},
         {12, "12.3qqqq" + E + "qqz", true}},
        {"a negative number keeps its sign", "-4.56abcdefghijk", {20, 10, 50}, {10, "-4.56ab" + E + "jk", true}},
        {"a prefix before the number is part of the head", "$1.5abcdefghij", {20, 10, 50}, {10, "$1.5abc" + E + "ij", true}},
        {"a text without a number has no head", "next stage", {20, 10, 40}, {10, "next" + E + "age", true}},
        {"spaces beside the ellipsis are dropped", "abc defghi", {20, 10, 40}, {10, "abc" + E + "fghi", true}},
        {"a head given by count", "abcdefghij", {10, 10, 40, 6}, {10, "abcdefg" + E, true}},
        {"the head and the ellipsis alone", "1.23abcdefghij", {20, 10, 25}, {10, "1.23" + E, true}},
        {"a head too wide at the minimum shrinks the text further", "123456789K", {20, 10, 30, -1, 4},
         {6, "123456789K", false}},
        {"down to the floor at most", "123456789K", {20, 10, 10, -1, 4}, {4, "123456789K", false}},
        {"characters of several bytes stay whole", "9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         {10, 10, 30}, {10, "9\xC3\xA9\xC3\xA9" + E + "\xC3\xA9\xC3\xA9", true}},
        {"all lines share one size; the widest decides", "12\n1.23K", {20, 10, 40}, {16, "12\n1.23K", false}},
        {"only the lines too wide are shortened", "12\n1.23abcdefghij", {20, 10, 60},
         {10, "12\n1.23abcd" + E + "hij", true}},
        {"a counted head reaches into the next line", "ab\ncdefghij", {10, 10, 30, 6}, {10, "ab\ncdef" + E + "j", true}},
        {"a minimum above the size is the size", "1.23abcdefghij", {10, 30, 60}, {10, "1.23abcd" + E + "hij", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedText fitted = FitText(c.text, c.request, HalfSizeGlyphs);
        EXPECT_EQ(fitted.text, c.expected.text);
        EXPECT_EQ(fitted.pixelSize, c.expected.pixelSize);
        EXPECT_EQ(fitted.shortened, c.expected.shortened);
        // At the floor the text is kept whole even when it is too wide, as with 10 characters at
        // size 4 that need 20 px in a box of 10. The width can only be checked above it.
        if (fitted.pixelSize > c.request.floorPixelSize) {
            // The <= lets an empty last line be measured too. For the last line find returns npos,
            // which min turns into the text's end, and end + 1 then stops the loop.
            for (std::size_t start = 0; start <= fitted.text.size();) {
                const std::size_t end = std::min(fitted.text.find('\n', start), fitted.text.size());
                EXPECT_LE(HalfSizeGlyphs(std::string_view(fitted.text).substr(start, end - start), fitted.pixelSize),
                          c.request.width)
                    << "every line fits the box";
                start = end + 1;
            }
        }
    }
}

TEST(TextFit, ShrinkingFindsTheLargestFittingSizeOfAnUnevenFont) {
    // Widths that do not follow the size in proportion (hinting rounds each glyph): the size is
    // still the largest one whose width fits, not merely the proportional guess.
    auto rounded = [](std::string_view line, int pixelSize) {
        // The integer division rounds 0.6 of the size to whole pixels, so neighbouring sizes can
        // share a width: 13 and 14 px both give glyphs 8 wide, and 15 px gives 9.
        return static_cast<float>(engine::Utf8Count(line)) * static_cast<float>((pixelSize * 6 + 5) / 10);
    };
    // A box of 40 shows the difference. At 48 px the text is 5 * 29 = 145 wide, so scaling in
    // proportion suggests 13 px, yet 14 px still measures 5 * 8 = 40 and is the right answer.
    for (int box = 40; box <= 200; box += 7) {
        SCOPED_TRACE(box);
        const FittedText fitted = FitText("12345", {48, 4, static_cast<float>(box)}, rounded);
        EXPECT_LE(rounded("12345", fitted.pixelSize), static_cast<float>(box));
        // From a box of 145 on, the text fits at the wanted 48 px. Nothing larger may be tried
        // there, so the check that the next size is too wide applies to smaller results only.
        if (fitted.pixelSize < 48) {
            EXPECT_GT(rounded("12345", fitted.pixelSize + 1), static_cast<float>(box));
        }
    }
}

// A sign, a currency mark, a decimal point and a thousands comma count towards the head, but only
// with a digit to belong to: "$" and "..." give 0. A letter in front ends the search at once, so
// "x2" gives 0 as well.
TEST(TextFit, TheDefaultHeadIsTheLeadingNumber) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"1.23abc", 4}, {"999", 3},       {"-4.5K", 4},     {"$12M", 3},  {"+5 gold", 2}, {"12,345 gold", 6},
        {"next stage", 0}, {"?", 0},      {"...", 0},       {"", 0},      {"$", 0},       {"x2", 0},
    };
    for (const auto& [text, head] : cases) EXPECT_EQ(DefaultProtectedHead(text), head) << '"' << text << '"';
}

}  // namespace
