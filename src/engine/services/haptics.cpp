#include "engine/services/haptics.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

Uint16 MotorLevel(float level01) {
    return static_cast<Uint16>(std::lround(std::clamp(level01, 0.0f, 1.0f) * 65535.0f));
}

float Clamp01(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

SdlRumbleHaptics::SdlRumbleHaptics() {
    // SDL counts subsystem references, so this coexists with the app's own SDL_Init; the
    // game-controller subsystem pulls in joystick and events only, never video.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        spdlog::debug("[haptics] no game-controller subsystem ({}); pulses do nothing", SDL_GetError());
        return;
    }
    subsystemReady_ = true;
    SDL_AddEventWatch(&SdlRumbleHaptics::WatchEvents, this);
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    if (!subsystemReady_) {
        return;
    }
    SDL_DelEventWatch(&SdlRumbleHaptics::WatchEvents, this);
    CloseController();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlRumbleHaptics::WatchEvents(void* self, SDL_Event* event) {
    switch (event->type) {
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            static_cast<SdlRumbleHaptics*>(self)->devicesChanged_.store(true);
            break;
        default:
            break;
    }
    return 0;
}

void SdlRumbleHaptics::OpenFirstController() {
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (!SDL_IsGameController(index)) {
            continue;
        }
        controller_ = SDL_GameControllerOpen(index);
        if (controller_ != nullptr) {
            const char* name = SDL_GameControllerName(controller_);
            spdlog::debug("[haptics] rumbling {}", name != nullptr ? name : "an unnamed controller");
            return;
        }
    }
}

void SdlRumbleHaptics::CloseController() {
    if (controller_ != nullptr) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
}

void SdlRumbleHaptics::Pulse(float intensity, float sharpness) {
    if (!subsystemReady_) {
        return;
    }
    // Walking the device list on every pulse would cost a look at every joystick per hit;
    // device events and a lost controller tell us when a look is worth it.
    bool look = devicesChanged_.exchange(false);
    if (controller_ != nullptr && !SDL_GameControllerGetAttached(controller_)) {
        CloseController();
        look = true;
    }
    if (controller_ == nullptr && look) {
        OpenFirstController();
    }
    if (controller_ == nullptr) {
        return;
    }
    const float strength = Clamp01(intensity);
    const Uint16 low = MotorLevel(strength);
    const Uint16 high = MotorLevel(strength * Clamp01(sharpness));
    if (SDL_GameControllerRumble(controller_, low, high, kPulseMilliseconds) != 0) {
        // Controllers without motors answer every pulse this way; not worth more than debug.
        spdlog::debug("[haptics] rumble refused: {}", SDL_GetError());
    }
}

}  // namespace engine
