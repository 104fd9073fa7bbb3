#pragma once
// Private to the drawing layer: the colours the drawing layer chooses itself (docs/rendering.md
// shows the whole palette, with the colours the scenes give the things they make).

#include "engine/core/math.h"

namespace engine::palette {

// The night sky behind the field when there is no camera (a camera's backgroundColor replaces it).
inline constexpr Color kSky{0.05f, 0.06f, 0.10f, 1.0f};

// The backdrop runs from a lighter blue at the top to near black at the bottom around `base`.
inline Color SkyTop(const Color& base) {
    return {base.r * 1.5f + 0.005f, base.g * 1.5f + 0.015f, base.b * 1.5f + 0.06f, 1.0f};
}
inline Color SkyBottom(const Color& base) { return {base.r * 0.45f, base.g * 0.5f, base.b * 0.6f, 1.0f}; }

// Overlay boxes: a dark translucent card with light text.
inline constexpr Color kOverlayBox{0.02f, 0.03f, 0.08f, 0.78f};
inline constexpr Color kOverlayText{0.92f, 0.95f, 1.0f, 1.0f};

}  // namespace engine::palette
