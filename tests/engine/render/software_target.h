#pragma once
// What the drawing tests share: a software renderer drawing into a surface of its own (no video
// driver needed), the game's fonts, and ways to say where something was drawn.

#include <SDL.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/render/font_library.h"

namespace render_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    [[nodiscard]] bool Reddish() const { return r > 150 && g < 90 && b < 90; }
    [[nodiscard]] bool Greenish() const { return g > 150 && r < 90 && b < 90; }
    [[nodiscard]] int Brightness() const { return (r + g + b) / 3; }
};

// Where something was drawn: how many pixels a predicate picked, and their bounding box.
struct Ink {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    void Add(int x, int y) {
        ++count;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    [[nodiscard]] float CenterX() const { return (static_cast<float>(minX) + static_cast<float>(maxX) + 1) * 0.5f; }
    [[nodiscard]] float CenterY() const { return (static_cast<float>(minY) + static_cast<float>(maxY) + 1) * 0.5f; }
    [[nodiscard]] int Width() const { return maxX - minX + 1; }
    [[nodiscard]] int Height() const { return maxY - minY + 1; }
};

class SoftwareTarget {
public:
    SoftwareTarget() = default;
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    ~SoftwareTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Makes the surface, its renderer and finds the fonts; false with `error` set when one fails.
    bool Open(int width, int height, std::string& error) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (renderer == nullptr) {
            error = SDL_GetError();
            return false;
        }
        fonts = engine::FontLibrary::Find(error);
        return fonts.has_value();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::optional<engine::FontLibrary> fonts;
};

}  // namespace render_test
