#pragma once
// Text drawn in the world at its object's transform (numbers over targets, floating amounts).
// The text's anchor point is its object's position: horizontally as `alignment` says, vertically
// the middle of the text block. Lines are separated by '\n'.
//
// A text with a box (`fitWidth`) fits it: drawn at its size when every line fits, else shrunk
// until they do, down to `minLineHeight`; past that the middle of a line still too wide gives way
// to an ellipsis, its protected head (a number's digits) kept whole (docs/text-drawing.md, "Texts
// that fit their box"). The drawer fits its own copy of the text; `text` stays as written.

#include <string>

#include "engine/core/math.h"
#include "engine/visual/renderer.h"

namespace engine {

// Where each line of a world text sits against its anchor (interface texts have their own,
// nine-way TextAlignment).
enum class TextMeshAlignment { Left, Center, Right };

class TextMesh : public Renderer {
public:
    std::string text;
    Color color;                           // alpha fades the text
    int fontSize = 48;                     // glyph height in font pixels
    float worldUnitsPerPixel = 0.01f;      // a line is fontSize * this world units tall, times the object's scale
    TextMeshAlignment alignment = TextMeshAlignment::Center;  // which end of each line sits at the anchor
    float fitWidth = 0.0f;       // the box's width in the object's own units (before its scale, like LineHeight); 0: no box
    float minLineHeight = 0.0f;  // world units on screen (after the scale): the smallest line a text shrinks to; 0: half its line
    int protectedHead = -1;      // leading characters never shortened; -1: each line's leading number ("1.23" of "1.23abc")

    // World height of one line: fontSize * worldUnitsPerPixel (before the object's scale).
    [[nodiscard]] float LineHeight() const { return static_cast<float>(fontSize) * worldUnitsPerPixel; }
};

}  // namespace engine
