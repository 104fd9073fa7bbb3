#pragma once
// What the effect templates share: the settings of a one-shot burst.

#include "engine/visual/particle_system.h"
#include "scenes/build_parts.h"

namespace scenes {

// A burst's look: `count` particles at once from a disc of `shapeRadius`, flying out at `speed`,
// `size` across and shrinking to `sizeAtDeath` of it, fading out over `lifetime` seconds.
struct Burst {
    int count = 0;
    float speed = 0.0f;
    float size = 0.0f;
    float lifetime = 0.0f;
    Color color{1, 1, 1, 1};
    const char* sprite = "";
    float gravity = 0.3f;
    float sizeAtDeath = 0.1f;
    float shapeRadius = 0.25f;
};

// The particle settings of `burst`: it plays once and emits nothing more.
inline engine::ParticleSettings BurstSettings(const Burst& burst) {
    engine::ParticleSettings settings;
    settings.duration = burst.lifetime;
    settings.looping = false;
    settings.emissionRate = 0.0f;
    settings.burstCount = burst.count;
    settings.startLifetime = burst.lifetime;
    settings.startSpeed = burst.speed;
    settings.startSize = burst.size;
    settings.startColor = burst.color;
    settings.sizeAtDeath = burst.sizeAtDeath;
    settings.colorOverLifetime = engine::Gradient::Between(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    settings.gravityModifier = burst.gravity;
    settings.shapeRadius = burst.shapeRadius;
    settings.sprite = engine::Sprite{burst.sprite};
    return settings;
}

}  // namespace scenes
