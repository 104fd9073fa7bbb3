#pragma once
// Looks: what a sprite name is drawn with. The game registers its own looks by name (a painter
// that makes the picture, and the style it is drawn in); the engine holds only the generic ones
// its drawing layer needs itself. A frame drawer paints every registered look once, when a frame
// first draws it or ahead of that (frame_drawer.h); a picture data/sprites/<name>.png, when there is one, replaces the painted picture of
// that name and keeps its style.
//
//   engine::LookRegistry looks;                       // holds the engine's own looks already
//   looks.Add("gem", PaintGem, {.additive = false});  // the game's; a later Add replaces it
//   engine::FrameDrawer drawer(renderer, fonts, dataDir, looks);
//
// painter.h has the painter and the signed-distance shapes the engine's looks are made with.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How the particles of a look move on screen, beyond their position.
enum class ParticleMotion : std::uint8_t {
    Plain,   // upright, square
    Streak,  // turned along their flight and stretched with their speed (up to 2.5 times)
    Tumble,  // turning as they fly and fluttering (squashed across, at a rhythm of their own)
};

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
    // How particles showing this look move (sprites and interface images ignore it).
    ParticleMotion particles = ParticleMotion::Plain;
    // > 0: a round look, everything it shows within this fraction of its half-size from its
    // middle (at most 1). The world draws it as a twelve-sided polygon round that circle instead
    // of its whole square: the same pixels on screen, a fifth fewer filled.
    float inkRadius = 0.0f;
    // > 0: within this fraction of its half-size from its middle the picture is wholly opaque. A
    // world sprite of such a look in a fully opaque colour hides the backdrop under that disc,
    // which the frame then does not copy there.
    float opaqueRadius = 0.0f;
};

// A picture: straight (not premultiplied) RGBA bytes, rows top first.
struct LookPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    // The 8-bit RGBA at pixel (x, y); (x, y) must lie inside the picture.
    [[nodiscard]] const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
};

// Makes a look's picture. A drawer calls every look's painter once, on the drawing thread or on
// its painter thread, possibly at the same time as another's: a painter must not touch state
// another painter writes.
using LookPainter = std::function<LookPicture()>;

// Names the drawing layer itself draws with; a LookRegistry holds a look for each from the start.
inline constexpr std::string_view kDotLook = "dot";            // a particle without a sprite
inline constexpr std::string_view kGlowLook = "glow";          // lights, the flares at a beam's ends
inline constexpr std::string_view kBeamLook = "beam";          // the cross-section of a beam line
inline constexpr std::string_view kBeamGlowLook = "beam_glow";  // ... and of its glow
inline constexpr std::string_view kCircleLook = "circle";      // a world sprite without a picture
inline constexpr std::string_view kPanelLook = "rounded";      // the overlay's boxes; a name without a look

// Every look by name: its painter and its style. Copying a registry copies its painters.
class LookRegistry {
public:
    // A registry holding the engine's own looks: the names above and the generic "pill",
    // "spark", "confetti" and "ring" (docs/rendering.md shows them all).
    LookRegistry();

    // Adds the look `name`, painted by `paint` and drawn with `style`. A name added before is
    // replaced (its painter and style; it keeps its place in Names()). `paint` must not be empty.
    void Add(std::string name, LookPainter paint, LookStyle style = {});

    // True when `name` has a look.
    [[nodiscard]] bool Has(std::string_view name) const;
    // The style of `name`; the default style for a name without a look.
    [[nodiscard]] LookStyle StyleOf(std::string_view name) const;
    // Paints the picture of `name` now (the caller owns it), or nothing for a name without a look.
    [[nodiscard]] std::optional<LookPicture> Paint(std::string_view name) const;
    // Every name with a look, in the order they were first added (the engine's own first).
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    struct Entry {
        std::string name;
        LookPainter paint;
        LookStyle style;
    };
    [[nodiscard]] const Entry* Find(std::string_view name) const;

    std::vector<Entry> entries_;  // a few dozen: a linear search is fast enough and keeps the order
};

}  // namespace engine
