#pragma once
// An interface text: a string with rich-text tags (see rich_text.h), drawn inside its element's
// rectangle with a size, a colour and an alignment.
//
// Texts are labels: unlike images they let the pointer through unless `raycastTarget` is set, so
// a caption over a button or over the play field never swallows a press.
//
// A text fits its rectangle (`fitToWidth`, on by default). A rectangle with room for two lines of
// the text wraps its words; one of a single line never wraps: its lines break only at '\n'. The
// whole text then shrinks to the largest whole font size at which every line is no wider than the
// rectangle and the block no taller, down to `minFontSize`; past that the widest words give way
// in the middle to an ellipsis, their protected head (a number's digits) kept whole, and a head
// still too wide shrinks the text further (docs/text-drawing.md, "Texts that fit their box"). So
// "Damage: 4.28M" in a one-line box shrinks on its line instead of dropping the number onto the
// line below. The drawer fits its own copy; `text` stays as written.

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAlignment {
    TopLeft, Top, TopRight,
    Left, Center, Right,
    BottomLeft, Bottom, BottomRight,
};

class Text final : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string initial) : Text() { text = std::move(initial); }

    std::string text;     // as written, tags included
    float fontSize = 36.0f;  // canvas units
    bool bold = false;       // the whole text bold (a <b> tag makes a part bold)
    TextAlignment alignment = TextAlignment::Center;
    bool fitToWidth = true;    // false: not fitted; words wrap to the width, a wider word overflows as the alignment says
    float minFontSize = 0.0f;  // canvas units: the smallest size the text shrinks to before it is shortened; 0: half of fontSize
    int protectedHead = -1;    // leading characters of the text (tags not counted) never shortened; -1: each word's leading number

    // The runs to draw: `text` parsed with this element's colour, size and boldness as the base.
    // Parsed again only after one of those changed; the reference is valid until the next call.
    [[nodiscard]] const std::vector<TextRun>& Runs() const;
    // The text as a reader sees it, tags removed.
    [[nodiscard]] std::string PlainText() const { return StripRichText(text); }

private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable TextStyle parsedBase_;
    mutable bool parsed_ = false;
};

}  // namespace engine
