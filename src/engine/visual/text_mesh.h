#pragma once
// Text drawn in the world at its object's transform (numbers over targets, floating amounts).
// The text's anchor point is its object's position: horizontally as `alignment` says, vertically
// the middle of the text block. Lines are separated by '\n'.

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

    // World height of one line: fontSize * worldUnitsPerPixel (before the object's scale).
    [[nodiscard]] float LineHeight() const { return static_cast<float>(fontSize) * worldUnitsPerPixel; }
};

}  // namespace engine
