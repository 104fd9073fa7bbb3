#pragma once
// The frame the app shows (the drawer's frame with the shown ad's card over it), and frames drawn
// without a window for headless screenshots.
//
// Headless runs draw nothing until a screenshot is due: only then is an OffscreenFrames made
// (fonts found, looks painted, a software renderer over a surface of the screen's size), and it
// is kept for the run's later shots. No video driver is needed.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/font_library.h"
#include "engine/render/frame_drawer.h"

namespace engine {

class Engine;
class LookRegistry;

// Draws the engine's frame with `drawer` into the renderer's target and, while the engine's ad
// network shows an ad, the ad's card over it (ad_card.h). Does not present.
void DrawAppFrame(SDL_Renderer* renderer, FrameDrawer& drawer, Engine& engine);

class OffscreenFrames {
public:
    // A software renderer over a `width` x `height` surface with its own fonts and frame drawer
    // (`dataDir`: the game's data folder; `looks`: every look by name, read only here). Nothing,
    // with a sentence in `error`, when the fonts cannot be found or the surface or renderer
    // cannot be made.
    static std::unique_ptr<OffscreenFrames> Open(int width, int height, const std::filesystem::path& dataDir,
                                                 const LookRegistry& looks, std::string& error);
    ~OffscreenFrames();
    OffscreenFrames(const OffscreenFrames&) = delete;
    OffscreenFrames& operator=(const OffscreenFrames&) = delete;

    // The renderer whose output the frames are drawn to (read it with SaveScreenshot).
    [[nodiscard]] SDL_Renderer* Renderer() const { return renderer_; }
    [[nodiscard]] FrameDrawer& Drawer() { return *drawer_; }
    // Draws the engine's frame as the app shows it (DrawAppFrame).
    void Draw(Engine& engine) { DrawAppFrame(renderer_, *drawer_, engine); }

private:
    explicit OffscreenFrames(FontLibrary fonts) : fonts_(std::move(fonts)) {}

    FontLibrary fonts_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameDrawer> drawer_;  // destroyed before the renderer it draws with
};

}  // namespace engine
