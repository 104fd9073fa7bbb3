/*
 * Opens and closes the SDL window and its renderer, and translates between window coordinates and
 * output pixels. OpenWindow fills a Window whose destructor also cleans up after a half-finished
 * opening. FollowWindowSize then supplies the WindowSizes that CardTakes needs to place events, so
 * it should run before events are handed on. OrdinaryPlace reads back a position that OpenWindow
 * can be given at a later start.
 */
#include "engine/app/window.h"

#include <algorithm>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/app/leak_check.h"
#include "engine/app/program_name.h"
#include "engine/core/engine.h"
#include "engine/input/sdl_pointer_feed.h"
#include "engine/render/ad_card.h"
#include "engine/visual/screen.h"

namespace engine {

namespace {

// The usable area of every display SDL knows.
std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect usable;
        // A display whose bounds SDL cannot tell is left out, so the list may be shorter than the
        // count, or empty.
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0) displays.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    return displays;
}

void TellNoWindow(const std::string& program) {
    TellProblem(std::string("cannot open a window (") + SDL_GetError() + "); to play without one, run: " + program +
                " --headless");
}

}  // namespace

Window::~Window() {
    // The renderer draws into the window, so it goes first. Either may be null when OpenWindow
    // failed partway.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

bool OpenWindow(Window& w, const std::optional<WindowPlace>& saved, const std::string& title, const std::string& program) {
    [[maybe_unused]] const IgnoreLeaksInScope driverAllocations;
    // Set before the init below, because SDL looks at this hint when it starts its event handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM stay ours
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        TellNoWindow(program);
        return false;
    }
    int height = 960;
    SDL_Rect usable;
    // At most nine tenths of the usable height: 800 gives 720 and a width of 405, while 1080 would
    // give 972 and stays at 960, with a width of 540. The floor of 320 below wins on a tiny
    // display.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) height = std::min(height, usable.h * 9 / 10);
    height = std::max(height, 320);
    int width = height * 9 / 16;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (saved) {
        // When no display can hold the saved place, the centred default size stands.
        if (const std::optional<WindowPlace> fitted = FitWindowPlace(*saved, Displays())) {
            x = fitted->x;
            y = fitted->y;
            width = fitted->width;
            height = fitted->height;
        }
    }
    w.window = SDL_CreateWindow(title.c_str(), x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window == nullptr) {
        TellNoWindow(program);
        return false;
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the game still runs, on SDL's software one and without
    // asking for vsync.
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer == nullptr) {
        TellProblem(std::string("cannot draw in the window (") + SDL_GetError() + ")");
        return false;
    }
    // Zeroed first, so the name is null and logged as unknown if the query fails.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w.renderer, &info);
    spdlog::info("[app] window open, {}x{}, {} renderer", width, height, info.name ? info.name : "unknown");
    return true;
}

std::optional<WindowPlace> OrdinaryPlace(const Window& w) {
    if (w.window == nullptr) return std::nullopt;
    constexpr Uint32 kNotOrdinary = SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN |
                                    SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN;
    if ((SDL_GetWindowFlags(w.window) & kNotOrdinary) != 0) return std::nullopt;
    WindowPlace place;
    SDL_GetWindowPosition(w.window, &place.x, &place.y);
    SDL_GetWindowSize(w.window, &place.width, &place.height);
    return place;
}

WindowSizes FollowWindowSize(const Window& w, Engine& engine, SdlPointerFeed& feed, WindowSizes last) {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(w.renderer, &pixelWidth, &pixelHeight) != 0 || pixelWidth < 1 || pixelHeight < 1 ||
        windowWidth < 1 || windowHeight < 1)
        return last;  // minimised: keep the last size rather than a 0 x 0 screen
    const WindowSizes sizes{Vec2{static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                            Vec2{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)}};
    feed.SetSizes(sizes.window, sizes.pixels);
    Screen& screen = engine.Extension<Screen>();
    // The screen is told only of a real change, as this runs on every pass of the loop.
    if (screen.Width() != pixelWidth || screen.Height() != pixelHeight) screen.SetSize(pixelWidth, pixelHeight);
    return sizes;
}

bool CardTakes(AdCardInput& card, const SDL_Event& event, const WindowSizes& sizes) {
    constexpr int kMouse = 0;
    // With a 540x960 window drawn at 1080x1920 pixels this is 2 by 2, so a click at (100, 50)
    // lands on pixel (200, 100). The division needs window sizes above zero, which the 1 x 1
    // default and the checks in FollowWindowSize provide.
    const Vec2 perWindowUnit = sizes.pixels / sizes.window;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse event; the finger cases below handle that
            // touch, so taking it here would count it twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            const Vec2 at = Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)} * perWindowUnit;
            return event.type == SDL_MOUSEBUTTONDOWN ? card.Down(kMouse, at) : card.Up(kMouse, at);
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            return card.Move(kMouse, Vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)} * perWindowUnit);
        // SDL's finger ids are signed, and the doubled remainder keeps negative ones in range: -1
        // becomes 998, so the id is 999.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers get ids of their own from 1 up, apart from the mouse's and the scripts' (1000 up).
            const int id = 1 + static_cast<int>((event.tfinger.fingerId % 999 + 999) % 999);
            // SDL gives finger positions as fractions of the window, so they scale by the whole
            // output: 0.5 across 1080 pixels is 540.
            const Vec2 at = Vec2{event.tfinger.x, event.tfinger.y} * sizes.pixels;
            if (event.type == SDL_FINGERDOWN) return card.Down(id, at);
            if (event.type == SDL_FINGERMOTION) return card.Move(id, at);
            return card.Up(id, at);
        }
        default: return false;
    }
}

}  // namespace engine
