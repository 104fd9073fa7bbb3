#include "effects/flickering_lights.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/core/services.h"
#include "engine/services/random.h"
#include "engine/visual/light.h"

void FlickeringLights::OnCreate() {
    if (flashingLight.IsAlive()) return;
    if (engine::Light* own = Object().GetComponent<engine::Light>()) {
        flashingLight = engine::RefTo(*own);
    } else {
        spdlog::warn("[effects] FlickeringLights on '{}' has no light to switch", Object().Path());
    }
}

void FlickeringLights::OnStart() {
    if (engine::Light* light = flashingLight.Get()) light->enabled = false;
}

void FlickeringLights::OnUpdate() {
    engine::Light* light = flashingLight.Get();
    // No light (never set, or destroyed with its own object): nothing to switch, and no draw is
    // taken from the game's random numbers for it.
    if (light == nullptr) return;
    randomNumber = GetServices().random->Value();
    light->enabled = randomNumber <= speed;
}
