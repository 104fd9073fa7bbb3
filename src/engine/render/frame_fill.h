#pragma once
// What a frame's draws cover, in output pixels, by layer: the drawer's overdraw meter. A pixel
// drawn twice (a ball over the backdrop, a glow over the ball) counts twice, so the total over the
// output's own area is how many times each pixel is filled on average, which is what a frame costs
// on a fill-bound renderer (the software one, a phone's GPU). Counted from the geometry each draw
// hands the renderer, cut to the output; a picture's transparent margins count, as the renderer
// fills them too.

#include <array>
#include <cstddef>
#include <span>

#include <SDL.h>

namespace engine {

// The layers of a frame, in drawing order.
enum class FillLayer : std::size_t {
    Backdrop,        // the sky picture
    Lights,          // the lights' glows
    Sprites,         // the world's pictures (balls, coins, heroes, the field's fixtures)
    Lines,           // lines and beams with their glows and flares
    Particles,       // particles
    WorldTexts,      // the numbers on balls and the floating amounts
    Interface,       // the canvases' pictures and panels
    InterfaceTexts,  // the canvases' texts, their shadows included
    Overlay,         // the overlay's cards and texts
};
inline constexpr std::size_t kFillLayerCount = 9;

struct FrameFill {
    std::array<double, kFillLayerCount> pixels{};  // by FillLayer

    // Pixels `layer` covered.
    [[nodiscard]] double Of(FillLayer layer) const { return pixels[static_cast<std::size_t>(layer)]; }
    // Pixels every layer covered together.
    [[nodiscard]] double Total() const;
    // The layer's name as the benchmarks print it ("backdrop", "world_texts", ...).
    static const char* Name(FillLayer layer);
};

// Output pixels the convex polygon `corners` (in order around it) covers inside an output of
// `width` x `height` pixels: its area cut to the output rectangle, 0 when it lies outside.
double CoveredPixels(std::span<const SDL_FPoint> corners, float width, float height);

}  // namespace engine
