#pragma once
// What interface images and texts share: a colour and whether they catch the pointer.
//
// The drawing layer draws a graphic in DrawColor(): its own colour times the tint a Button that
// targets it sets (white, no change, when no button does).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};   // tweened freely (alpha fades)
    bool raycastTarget = true;  // catches the pointer: presses stop here instead of going through

    // Set by a Button that targets this graphic: its normal, pressed or disabled colour.
    Color tint{1, 1, 1, 1};

    // The colour to draw with: `color` times `tint`, channel by channel.
    [[nodiscard]] Color DrawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
};

}  // namespace engine
