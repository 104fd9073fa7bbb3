#pragma once
// Screenshots: the renderer's current output written as a PNG file.

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// Reads the renderer's current output (what Draw put there; call before SDL_RenderPresent on an
// accelerated renderer) and writes it to `file` as a PNG: to `file`.part first, made new (never
// through a link), then moved over `file`. Only a regular file is ever replaced. Returns false
// with a message in `error` when the pixels cannot be read or the file cannot be written (a
// missing folder, no permission, a full disk, a `file` that is a link, a device or a pipe, a
// `file`.part that is not a regular file); the file is then left as it was.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace engine
