/*
 * Copies the renderer's current pixels into an RGB surface and encodes them as a PNG through a
 * replacement file that takes its place only once encoding has succeeded. SaveScreenshot does the
 * reading and words the errors, and WritePng does the writing for any surface.
 */
#include "engine/render/png.h"

#include <SDL_image.h>

#include <memory>

#include "engine/files/file_target.h"
#include "engine/files/output_file.h"

namespace engine {

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    if (renderer == nullptr) {
        error = "cannot write the screenshot " + name + ": there is no renderer";
        return false;
    }
    // Checked before any pixels are read, so an unusable target costs no surface.
    if (auto problem = OutputTargetProblem(file, "PNG file")) {
        error = "cannot write the screenshot " + name + ": " + *problem;
        return false;
    }

    int width = 0, height = 0;
    // A bound render target is what SDL_RenderReadPixels reads, so its size counts then, not the
    // window's.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
        SDL_QueryTexture(target, nullptr, nullptr, &width, &height);
    } else if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        error = std::string("cannot read the picture for the screenshot: ") + SDL_GetError();
        return false;
    }
    // RGB without alpha: what is on screen is opaque, whatever a target's alpha channel holds.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        error = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        return false;
    }
    // The pitch is passed because rows may be padded: 5 pixels take 15 bytes but can occupy 16.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0) {
        error = std::string("cannot read the picture for the screenshot: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    std::string why;
    const bool saved = WritePng(surface, file, why);
    SDL_FreeSurface(surface);
    if (!saved) error = "cannot write the screenshot " + name + ": " + why;
    return saved;
}

bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<FileReplacement> replacement = FileReplacement::Begin(file, error);
    if (!replacement) return false;
    // SDL_FALSE leaves the file open when the stream is closed, since the replacement still needs
    // it for Commit.
    SDL_RWops* stream = SDL_RWFromFP(replacement->Stream(), SDL_FALSE);
    if (stream == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const bool encoded = IMG_SavePNG_RW(surface, stream, 0) == 0;
    // Read before SDL_RWclose, which could set another error.
    if (!encoded) error = IMG_GetError();
    SDL_RWclose(stream);
    return encoded && replacement->Commit(error);
}

}  // namespace engine
