#include "engine/services/clipboard.h"

#include <SDL2/SDL.h>

namespace engine {

std::optional<std::string> SdlClipboard::Text() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() == SDL_FALSE) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string copy(text);
    SDL_free(text);
    return copy;
}

bool SdlClipboard::SetText(std::string_view text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // SDL takes a C string: a save text never holds a NUL, and anything after one would be lost.
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

}  // namespace engine
