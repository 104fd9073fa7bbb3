/*
 * Scales a light's intensity and colour by a wave of engine time. OnCreate finds the light,
 * OnStart records its colour and intensity, and OnUpdate multiplies those records by EvalWave each
 * frame. The records must be taken before the first update, because they stay the base for every
 * later frame.
 */
#include "effects/flickering_lights_dimer.h"

#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/services/random.h"
#include "engine/visual/light.h"

float FlickeringLightsDimer::EvalWave() {
    // In double: engine time keeps growing, and a float product of it loses the fraction that is
    // the wave's whole position after a few hours of play.
    double x = (GetTime().TimeSinceStart() + static_cast<double>(phase)) * static_cast<double>(frequency);
    // Keeps the fraction of a period, also for negative products, since floor rounds down: -0.25
    // becomes 0.75. At 3.5 s with phase 0 and frequency 0.5, 1.75 becomes 0.75, where sinus gives
    // -1 and triangle 0.
    x -= std::floor(x);
    double y = 1.0;
    switch (waveFunction) {
        case enWaveFunctions::sinus: y = std::sin(2.0 * std::numbers::pi * x); break;
        case enWaveFunctions::triangle: y = x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x; break;
        case enWaveFunctions::square: y = x < 0.5 ? 1.0 : -1.0; break;
        case enWaveFunctions::sawtooth: y = x; break;
        case enWaveFunctions::inverted_saw: y = 1.0 - x; break;
        case enWaveFunctions::noise: y = 1.0 - 2.0 * static_cast<double>(GetServices().random->Value()); break;
    }
    return static_cast<float>(y) * amplitude + offset;
}

void FlickeringLightsDimer::OnCreate() {
    if (engine::Light* own = Object().GetComponent<engine::Light>()) {
        light_ = engine::RefTo(*own);
    } else {
        spdlog::warn("[effects] FlickeringLightsDimer on '{}' has no light to dim", Object().Path());
    }
}

void FlickeringLightsDimer::OnStart() {
    if (const engine::Light* light = light_.Get()) {
        originalColor = light->color;
        originalIntensity = light->intensity;
    }
}

void FlickeringLightsDimer::OnUpdate() {
    engine::Light* light = light_.Get();
    if (light == nullptr) return;
    // Starts from the recorded value, not the current one, so the scaling does not compound from
    // frame to frame. With noise, this call and the colour's below draw separately, so intensity
    // and colour get different factors.
    if (affectsIntensity) light->intensity = originalIntensity * EvalWave();
    switch (colorChannel) {
        case enColorchannels::all: light->color = originalColor * EvalWave(); break;
        case enColorchannels::red: light->color.r = originalColor.r * EvalWave(); break;
        case enColorchannels::blue: light->color.b = originalColor.b * EvalWave(); break;
        case enColorchannels::green: light->color.g = originalColor.g * EvalWave(); break;
    }
}
