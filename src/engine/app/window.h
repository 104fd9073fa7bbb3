#pragma once
// The game's SDL window: opening it (portrait 9:16 that fits the screen, or where the player last
// left it), its sizes, and what the window's events mean for the ad card on top of the game.

#include <optional>
#include <string>

#include <SDL2/SDL.h>

#include "engine/app/window_place.h"
#include "engine/core/math.h"

namespace engine {

class AdCardInput;
class Engine;
class SdlPointerFeed;

// The window and its renderer; destroying it closes both and SDL's video, events and controllers.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window();
};

// Opens `w`: titled `title`, a portrait 9:16 window that fits the screen, or the place the
// player last left it (`saved`), brought whole onto a display that exists. False, with the
// reason on stderr (naming `program`'s headless run as the way without a window), when SDL
// cannot open the window or draw in it.
bool OpenWindow(Window& w, const std::optional<WindowPlace>& saved, const std::string& title, const std::string& program);

// Where `w` stands now, or nothing when it is no ordinary place to remember: maximised,
// full-screen, minimised or hidden.
std::optional<WindowPlace> OrdinaryPlace(const Window& w);

struct WindowSizes {
    Vec2 window{1, 1};  // SDL's window coordinates
    Vec2 pixels{1, 1};  // the renderer's output
};

// Makes the engine's screen the renderer's output in pixels and has `feed` map window
// coordinates onto it; returns the sizes, or `last` while the window is minimised (a 0 x 0
// screen would be no screen).
WindowSizes FollowWindowSize(const Window& w, Engine& engine, SdlPointerFeed& feed, WindowSizes last);

// The ad card's share of SDL's pointer events, mapped onto screen pixels as SdlPointerFeed maps
// them; true when the card took the event (the game must not see it).
bool CardTakes(AdCardInput& card, const SDL_Event& event, const WindowSizes& sizes);

}  // namespace engine
