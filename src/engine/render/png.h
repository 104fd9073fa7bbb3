#pragma once
// Screenshots: the renderer's current output written as a PNG file.

#include <SDL.h>

#include <filesystem>
#include <string>

namespace engine {

// Reads the renderer's current output (what Draw put there; call before SDL_RenderPresent on an
// accelerated renderer) and writes it to `file` as a PNG (WritePng). Returns false with a message
// in `error` when the pixels cannot be read or the file cannot be written (a missing folder, no
// permission, a full disk, a `file` that is a link, a device or a pipe, a `file`.part that is not
// a regular file); the file is then left as it was.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

// Writes `surface` to `file` as a PNG, replacing only a regular file or nothing, whole or not at
// all (engine/files/output_file.h). False, with the reason in `error`, when it could not be written.
bool WritePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);

}  // namespace engine
