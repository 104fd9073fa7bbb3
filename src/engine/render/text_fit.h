#pragma once
// The rule every text with a box follows (docs/text-drawing.md, "Texts that fit their box"): it is
// drawn at its size when it fits; otherwise it shrinks until it does, down to a minimum size; past
// that, the middle of each line still too wide gives way to an ellipsis ("…"), never cutting into
// the line's protected head. For a number the head is its digits, so "1.23" stays whole and only
// its suffix is shortened: "1.23abcdefghij" becomes "1.23abc…hij".
//
// These functions decide and know no font: the caller hands them the width of a line at a size as
// the drawer really draws it (text_draw.cpp), and the text cache keeps their answers
// (TextCache::FindFit), so a text that does not change is fitted once.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The ellipsis that stands for the characters a shortened line gave up (U+2026, one glyph).
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The width in pixels of one line (no '\n') drawn at a pixel size, as the drawer draws it.
using LineWidth = std::function<float(std::string_view line, int pixelSize)>;

// What a text must fit and how far it may give way. Sizes are whole font pixels.
struct FitRequest {
    int pixelSize = 0;       // the size the text is drawn at when it fits
    int minPixelSize = 0;    // the smallest size it shrinks to before lines are shortened (clamped to [floor, pixelSize])
    float width = 0;         // the box: the widest a line may be, in pixels
    int protectedHead = -1;  // leading characters (code points, '\n' counted) never shortened; -1: DefaultProtectedHead of each line
    int floorPixelSize = 1;  // a head too wide at the minimum size shrinks the text further, down to this size at most
};

// A fitted text: the size to draw at and the text to draw there.
struct FittedText {
    int pixelSize = 0;
    std::string text;        // the text itself, or its lines with their middles shortened
    bool shortened = false;  // some line gave characters up to an ellipsis
};

// The characters (code points) at the start of `line` that the ellipsis never replaces when no count
// is given: leading ASCII symbols such as '$', '+' or '-', then the run of digits, '.' and ',' that
// follows them. That is the whole number: "1.23" of "1.23abc", "-4.5" of "-4.5K", "$12" of "$12M".
// 0 when that run holds no digit ("next stage", "?").
[[nodiscard]] std::size_t DefaultProtectedHead(std::string_view line);

// Fits `text` (lines split at '\n', all drawn at one size) to `request`:
//   1. at request.pixelSize when every line is at most request.width wide;
//   2. else at the largest smaller size where every line is, if that is minPixelSize or more;
//   3. else at minPixelSize, each line still too wide shortened with ElideMiddle;
//   4. a line whose protected head (and its ellipsis) alone is too wide at minPixelSize makes the
//      text shrink further, to floorPixelSize at most; the head is never cut.
// `width` must grow with the size and the characters (the font's widths do, to within a pixel).
[[nodiscard]] FittedText FitText(std::string_view text, const FitRequest& request, const LineWidth& width);

// The longest form of `line` at `pixelSize` no wider than `maxWidth` that keeps its first
// `headChars` characters and both ends of the rest, the middle replaced by kEllipsis (spaces next
// to the ellipsis dropped): `line` itself when it fits, the head and the ellipsis alone when
// nothing more fits (then possibly still too wide). The kept characters of the rest are shared
// between its front and its back, the front taking the odd one.
[[nodiscard]] std::string ElideMiddle(std::string_view line, std::size_t headChars, int pixelSize, float maxWidth,
                                      const LineWidth& width);

// How many of the `tailChars` characters after a head survive a middle shortening: the largest
// kept count k below tailChars for which `fits(front, back)` holds, with front = (k + 1) / 2 kept
// from the front of the tail and back = k / 2 from its back; (0, 0) when no k does. `fits` must
// turn false at most once as k grows. For layouts whose lines are made of several pieces
// (interface texts of several runs), which build their candidates themselves.
struct KeptEnds {
    std::size_t front = 0, back = 0;
};
[[nodiscard]] KeptEnds LargestKeptEnds(std::size_t tailChars, const std::function<bool(std::size_t front, std::size_t back)>& fits);

// Bytes in the UTF-8 sequence starting at text[i] (1 for a byte that starts none, so bad input
// still advances).
[[nodiscard]] std::size_t Utf8Length(std::string_view text, std::size_t i);
// The byte offset of code point `chars` of `text` (text.size() when it has fewer).
[[nodiscard]] std::size_t Utf8Offset(std::string_view text, std::size_t chars);
// The number of code points of `text`.
[[nodiscard]] std::size_t Utf8Count(std::string_view text);

}  // namespace engine
