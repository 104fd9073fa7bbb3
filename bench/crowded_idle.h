#pragma once
// The whole "Idle" scene of a headless game on a planted stage, as the game builds it (the scene's
// own templates, field and interface), with a field the benchmark crowds with balls of the
// spawner's own template: what the idle field's and the drawing's benchmarks measure.

#include <initializer_list>

#include "engine/core/engine.h"
#include "engine/services/random.h"
#include "field/spawner.h"
#include "support/game_fixture.h"

namespace bench_support {

struct CrowdedIdle : test_support::GameFixture {
    engine::SeededRandom seeded{7};

    // Loads "Idle" on stage `stage` with the laser kinds `kinds` owned beside the regular one.
    explicit CrowdedIdle(int stage, std::initializer_list<const char*> kinds = {"blaster", "charger", "splash"})
        : GameFixture(scenes::IdleContent::Full) {
        engine.GetServices().random = &seeded;
        store.SetInt("globalStage", stage);
        store.SetInt("globalMaxStage", stage);
        for (const char* kind : kinds) store.SetInt(kind, 1);
        store.SetInt("SwipeLaserGuide", 1);
        store.Flush();
        StartIdle();
    }

    // Drops `count` balls of base size in rows of nine over the field.
    void Crowd(int count) {
        const Spawner* spawner = engine.FindObjectOfType<Spawner>();
        for (int i = 0; i < count; ++i) {
            const float x = -3.8f + 0.95f * static_cast<float>(i % 9);
            const float y = -3.5f + 1.0f * static_cast<float>(i / 9);
            engine.Instantiate(*spawner->rock, nullptr, engine::Vec3{x, y, 0.0f});
        }
    }
};

}  // namespace bench_support
