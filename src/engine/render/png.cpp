#include "engine/render/png.h"

#include <SDL_image.h>

#include <system_error>

namespace engine {

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    if (renderer == nullptr) {
        error = "cannot write the screenshot " + name + ": there is no renderer";
        return false;
    }
    std::error_code fsError;
    const std::filesystem::path folder = file.parent_path();
    if (file.empty() || std::filesystem::is_directory(file, fsError)) {
        error = "cannot write the screenshot '" + name + "': name a PNG file to write";
        return false;
    }
    if (!folder.empty() && !std::filesystem::is_directory(folder, fsError)) {
        error = "cannot write the screenshot " + name + ": " + folder.string() +
                (std::filesystem::exists(folder, fsError) ? " is not a folder" : " does not exist");
        return false;
    }

    int width = 0, height = 0;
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
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) != 0) {
        error = std::string("cannot read the picture for the screenshot: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    // Written beside the target and moved over it, so a failed write never leaves half a file
    // where an earlier screenshot was.
    std::filesystem::path partial = file;
    partial += ".part";
    const bool saved = IMG_SavePNG(surface, partial.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        error = "cannot write the screenshot " + name + ": " + IMG_GetError();
        std::filesystem::remove(partial, fsError);
        return false;
    }
    std::filesystem::rename(partial, file, fsError);
    if (fsError) {
        error = "cannot write the screenshot " + name + ": " + fsError.message();
        std::filesystem::remove(partial, fsError);
        return false;
    }
    return true;
}

}  // namespace engine
