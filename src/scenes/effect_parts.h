#pragma once
// What the effect templates share: the settings of a one-shot burst, the shock ring, and adding
// either to an object.

#include "engine/core/game_object.h"
#include "engine/visual/particle_system.h"
#include "scenes/build_parts.h"
#include "scenes/field_measures.h"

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

// A shock ring: one "ring" particle growing from `from` to `to` across over `lifetime` seconds
// while it fades, in place.
inline Burst Ring(float from, float to, float lifetime, Color color) {
    return Burst{1, 0.0f, from, lifetime, color, "ring", 0.0f, to / from, 0.0f};
}

// Adds `settings` to `object` as a particle system drawn at `order` (effects by default).
inline engine::ParticleSystem& AddParticles(GameObject& object, const engine::ParticleSettings& settings,
                                            int order = kOrderEffect) {
    engine::ParticleSystem& system = object.AddComponent<engine::ParticleSystem>(settings);
    system.sortingOrder = order;
    return system;
}

// Adds the one-shot `burst` to `object`, drawn at `order` (effects by default).
inline engine::ParticleSystem& AddBurst(GameObject& object, const Burst& burst, int order = kOrderEffect) {
    return AddParticles(object, BurstSettings(burst), order);
}

}  // namespace scenes
