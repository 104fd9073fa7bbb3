#pragma once
// The rich-text tags of interface texts, parsed into runs of plain text with one style each.
//
// Tags (names in any letter case; each closing tag ends the innermost open tag of its kind):
//   <b> ... </b>                  bold
//   <color=#RRGGBB> ... </color>  colour; also #RGB, #RRGGBBAA, #RGBA, quoted values and the
//                                 names black, blue, green, orange, purple, red, white, yellow.
//                                 The text's own alpha multiplies the tag's (fades still work).
//   <size=N> ... </size>          font size in canvas units; also N% of the current size and
//                                 +N / -N relative to it
//   <mspace=N> ... </mspace>      every character takes the same advance N (canvas units; Nem:
//                                 N times the current size), so changing digits do not jitter
// Anything else that looks like a tag (an unknown name, a value that does not parse, a '<'
// without a '>') stays in the text as it is written. A closing tag with nothing open is dropped.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextStyle {
    Color color{1, 1, 1, 1};
    float size = 36.0f;      // canvas units
    bool bold = false;
    float monospace = 0.0f;  // the fixed advance per character in canvas units; 0: the font's own
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
    std::string text;  // plain text, tags removed
    TextStyle style;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs, starting from `base` (the text element's colour and size). Adjacent
// runs of the same style are merged; no run is empty.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

// The text with every understood tag removed (what a reader sees).
std::string StripRichText(std::string_view text);

}  // namespace engine
