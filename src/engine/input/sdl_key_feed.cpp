/*
 * Queues Key::Escape for a first press of Escape or AC Back; releases, repeats and other keys
 * return false and leave the input untouched.
 */
#include "engine/input/sdl_key_feed.h"

#include <SDL2/SDL.h>

#include "engine/input/input_system.h"

namespace engine {

bool FeedSdlKey(const SDL_Event& event, InputSystem& input) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) return false;
    const SDL_Keycode code = event.key.keysym.sym;
    if (code != SDLK_ESCAPE && code != SDLK_AC_BACK) return false;
    input.KeyDown(Key::Escape);
    return true;
}

}  // namespace engine
