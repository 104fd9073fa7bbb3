#pragma once
// A sprite drawn in the world at its object's transform: a picture tinted by a colour.

#include "engine/core/math.h"
#include "engine/visual/renderer.h"
#include "engine/visual/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;          // the picture; the empty sprite draws a plain shape in `color`
    Color color;            // multiplies the picture (white: as drawn)
    Vec2 size{1, 1};        // world size before the object's scale, centred on its position
    bool flipX = false;     // mirrored left to right
};

}  // namespace engine
