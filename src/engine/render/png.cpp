#include "engine/render/png.h"

#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// Why `file` may not be replaced by a screenshot, or nothing: it is new or a regular file. Asked
// again right before the move, so that a link or a device put there during the run is kept too.
std::optional<std::string> NotARegularFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (std::filesystem::is_symlink(status)) return file.string() + " is a symbolic link, not a regular file";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return file.string() + " is not a regular file (a device, a pipe or a socket)";
    return std::nullopt;
}

// Makes `partial` as a new regular file, never through a link of that name, and returns it
// open for writing; nothing, with the reason in `why`, when it cannot. A regular file left there
// by an interrupted run is replaced; anything else in the way is refused.
std::FILE* CreatePartial(const std::filesystem::path& partial, std::string& why) {
    struct stat seen {};
    if (::lstat(partial.c_str(), &seen) == 0) {
        if (!S_ISREG(seen.st_mode)) {
            why = partial.string() + " is in the way (it is not a regular file)";
            return nullptr;
        }
        ::unlink(partial.c_str());
    }
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return nullptr;
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        why = std::strerror(errno);
        ::close(fd);
        ::unlink(partial.c_str());
    }
    return out;
}

}  // namespace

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
    if (auto problem = NotARegularFile(file)) {
        error = "cannot write the screenshot " + name + ": " + *problem;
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
    std::string why;
    std::FILE* out = CreatePartial(partial, why);
    if (out == nullptr) {
        error = "cannot write the screenshot " + name + ": " + why;
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
    bool saved = stream != nullptr && IMG_SavePNG_RW(surface, stream, 0) == 0;
    if (!saved) why = stream != nullptr ? IMG_GetError() : SDL_GetError();
    if (stream != nullptr) SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    // A full disk may show only when the last buffered bytes go out.
    if (std::fclose(out) != 0 && saved) {
        saved = false;
        why = std::strerror(errno);
    }
    if (!saved) {
        error = "cannot write the screenshot " + name + ": " + why;
        std::filesystem::remove(partial, fsError);
        return false;
    }
    if (auto problem = NotARegularFile(file)) {
        error = "cannot write the screenshot " + name + ": " + *problem;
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
