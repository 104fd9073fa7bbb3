// SDL's key events as the windowed loop feeds them: only a first press of Escape (or a phone's
// back button) becomes a key, seen by the game in the next frame.

#include "engine/input/sdl_key_feed.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace engine {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
}

TEST(SdlKeyFeed, OnlyAFirstPressOfEscapeOrBackIsAKey) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool taken;
    };
    const Case cases[] = {
        {"Escape pressed", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 0), true},
        {"the back button", KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK, 0), true},
        {"Escape held (a repeat)", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, 1), false},
        {"Escape released", KeyEvent(SDL_KEYUP, SDLK_ESCAPE, 0), false},
        {"another key", KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        InputSystem input;
        engine.AddSystem(&input);
        EXPECT_EQ(FeedSdlKey(c.event, input), c.taken);
        engine.RunFrame();
        EXPECT_EQ(engine.Extension<Input>().GetKeyDown(Key::Escape), c.taken);
        engine.RunFrame();
        EXPECT_FALSE(engine.Extension<Input>().GetKeyDown(Key::Escape)) << "down for one frame only";
        engine.RemoveSystem(&input);
    }
}

}  // namespace
}  // namespace engine
