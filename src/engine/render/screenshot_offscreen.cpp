/*
 * Draws the app's frame, ad card on top, and builds a windowless setup for it: fonts, a surface, a
 * software renderer over it, then a frame drawer. Each step needs the one before, and teardown
 * runs in reverse.
 */
#include "engine/render/screenshot_offscreen.h"

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "engine/render/ad_card.h"

namespace engine {

void DrawAppFrame(SDL_Renderer* renderer, FrameDrawer& drawer, Engine& engine) {
    drawer.Draw(engine);
    if (AdNetwork* ads = engine.GetServices().ads)
        if (const std::optional<ShownAd> shown = ads->GetShownAd()) DrawAdCard(renderer, drawer.Texts(), *shown);
}

std::unique_ptr<OffscreenFrames> OffscreenFrames::Open(int width, int height, const std::filesystem::path& dataDir,
                                                       const LookRegistry& looks, std::string& error) {
    std::optional<FontLibrary> fonts = FontLibrary::Find(dataDir, error);
    if (!fonts) return nullptr;
    // From here on a failed step just returns, and the destructor frees whatever was already made.
    std::unique_ptr<OffscreenFrames> frames(new OffscreenFrames(std::move(*fonts)));
    frames->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (frames->surface_ == nullptr) {
        error = std::string("cannot make an offscreen picture to draw into (") + SDL_GetError() + ")";
        return nullptr;
    }
    frames->renderer_ = SDL_CreateSoftwareRenderer(frames->surface_);
    if (frames->renderer_ == nullptr) {
        error = std::string("cannot draw offscreen (") + SDL_GetError() + ")";
        return nullptr;
    }
    // Uses the fonts member, because the local one has been moved from.
    frames->drawer_ = std::make_unique<FrameDrawer>(frames->renderer_, frames->fonts_, dataDir, looks);
    return frames;
}

OffscreenFrames::~OffscreenFrames() {
    drawer_.reset();
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine
