#include "effects/destroy_effect.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/visual/particle_system.h"

namespace {

// The seconds the effect on `object` runs, or nothing when it has no particle system.
std::optional<float> EffectDuration(const engine::GameObject& object) {
    if (const auto* own = object.GetComponent<engine::ParticleSystem>()) return own->settings.duration;
    std::optional<float> longest;
    for (const engine::ParticleSystem* system : engine::ParticleSystem::InChildren(object, true)) {
        const float d = system->settings.duration;
        // A NaN never wins a comparison; keep it so the caller can warn about it.
        if (!longest || std::isnan(d) || d > *longest) longest = d;
        if (std::isnan(d)) break;
    }
    return longest;
}

}  // namespace

void DestroyEffect::Done() { Destroy(Object()); }

void DestroyEffect::OnStart() {
    const std::optional<float> duration = EffectDuration(Object());
    float delay = 0.0f;
    if (!duration) {
        spdlog::warn("[effects] DestroyEffect on '{}' finds no particle system; removing it now", Object().Path());
    } else if (!std::isfinite(*duration)) {
        spdlog::warn("[effects] DestroyEffect on '{}' reads duration {}; removing it now", Object().Path(), *duration);
    } else {
        delay = *duration;
    }
    Invoke(&DestroyEffect::Done, delay);
}
