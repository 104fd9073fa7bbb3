#pragma once
// Private to the drawing layer: the procedural pictures of the sprite names the game uses, made
// on the CPU once at start (no window needed, so tests can look at them), and the drawing style
// each name has whether its picture is procedural or a file.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine::render_detail {

// How a look is drawn, whatever its picture's source.
struct LookStyle {
    // > 0: drawn as a 9-slice in the interface; the corner squares are this fraction of the
    // picture's shorter side, so they keep their shape however the element stretches.
    float sliceFraction = 0.0f;
    // On screen, the corners of a sliced look are this many canvas units (0: half the element's
    // shorter side, for fully round ends).
    float cornerUnits = 0.0f;
    // Drawn adding light (glows, sparks, rings, beams) instead of covering what is below.
    bool additive = false;
};

// A picture: straight (not premultiplied) RGBA bytes, rows top first.
struct LookPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The 8-bit RGBA at pixel (x, y).
    [[nodiscard]] const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
};

// Every name with a procedural picture, in the order docs/rendering.md lists them.
[[nodiscard]] std::span<const std::string_view> LookNames();
// The style of `name` (the default style for names without one).
[[nodiscard]] LookStyle StyleOf(std::string_view name);
// The procedural picture of `name`, or nothing when the name has none.
[[nodiscard]] std::optional<LookPicture> MakeLook(std::string_view name);

// Names the drawing layer itself uses.
inline constexpr std::string_view kDotLook = "dot";          // a particle without a sprite
inline constexpr std::string_view kBeamLook = "beam";            // the cross-section of a laser
inline constexpr std::string_view kBeamGlowLook = "beam_glow";  // ... and of its glow
inline constexpr std::string_view kGlowLook = "glow";        // lights, beam ends
inline constexpr std::string_view kCircleLook = "circle";    // a world sprite without a picture
inline constexpr std::string_view kFallbackLook = "rounded";  // an unknown name
inline constexpr std::string_view kSparkLook = "spark";
inline constexpr std::string_view kConfettiLook = "confetti";

}  // namespace engine::render_detail
