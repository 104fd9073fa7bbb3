#pragma once
// A PNG read back for tests that look at what the game drew (screenshots), and SDL mouse clicks
// pushed into the event queue for tests that drive a real window.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace test_support {

struct Picture {
    int width = 0, height = 0;
    std::vector<SDL_Color> pixels;
    [[nodiscard]] SDL_Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The PNG at `file` as RGBA pixels, or nothing when it does not load.
inline std::optional<Picture> LoadPicture(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) return std::nullopt;
    Picture picture{rgba->w, rgba->h, {}};
    picture.pixels.resize(static_cast<std::size_t>(rgba->w * rgba->h));
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            picture.pixels[static_cast<std::size_t>(y * rgba->w + x)] =
                SDL_Color{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
    }
    SDL_FreeSurface(rgba);
    return picture;
}

// A left click (button down, then up) at window point `at`, queued for the app's event loop.
inline void PushClick(engine::Vec2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
}

}  // namespace test_support
