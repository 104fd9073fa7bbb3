// The idle field at full load: one whole frame (physics, component updates, beams, hit-point
// texts) with 100 balls of stage 100,000 on the field, against the raw Box2D step of the same
// bodies in the same run; and how many seconds of game time a headless run plays per second.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/services/random.h"
#include "field/rock.h"
#include "field/spawner.h"
#include "support/game_fixture.h"

namespace {

constexpr int kBalls = 100;
constexpr int kStage = 100'000;

// A headless game of the whole field on stage `stage`, with four laser kinds owned.
struct Game : test_support::GameFixture {
    engine::SeededRandom seeded{7};

    explicit Game(int stage) : GameFixture(scenes::IdleContent::Full) {
        engine.GetServices().random = &seeded;
        store.SetInt("globalStage", stage);
        store.SetInt("globalMaxStage", stage);
        for (const char* kind : {"blaster", "charger", "splash"}) store.SetInt(kind, 1);
        store.SetInt("SwipeLaserGuide", 1);
        store.Flush();
        StartIdle();
    }

    // Drops `count` balls of base size in rows over the field.
    void Crowd(int count) {
        const Spawner* spawner = engine.FindObjectOfType<Spawner>();
        for (int i = 0; i < count; ++i) {
            const float x = -3.8f + 0.95f * static_cast<float>(i % 9);
            const float y = -3.5f + 1.0f * static_cast<float>(i / 9);
            engine.Instantiate(*spawner->rock, nullptr, engine::Vec3{x, y, 0.0f});
        }
    }
};

// Raw Box2D: the same balls (position, velocity, radius) and the same walls and floor.
struct RawWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};

    explicit RawWorld(engine::Engine& e) {
        auto box = [this](float x, float y, float hw, float hh) {
            b2BodyDef def;
            def.position.Set(x, y);
            b2PolygonShape shape;
            shape.SetAsBox(hw, hh);
            world.CreateBody(&def)->CreateFixture(&shape, 0.0f);
        };
        box(-4.75f, 2.0f, 0.25f, 12.0f);
        box(4.75f, 2.0f, 0.25f, 12.0f);
        box(0.0f, -4.45f, 4.5f, 0.15f);
        for (Rock* rock : e.FindObjectsOfType<Rock>()) {
            const engine::GameObject& o = rock->Object();
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(o.Position().x, o.Position().y);
            if (const auto* body = o.GetComponent<engine::Rigidbody2D>())
                def.linearVelocity.Set(body->Velocity().x, body->Velocity().y);
            b2CircleShape circle;
            circle.m_radius = 0.005f * o.LossyScale().x;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.density = 1.0f;
            fixture.restitution = 0.45f;
            world.CreateBody(&def)->CreateFixture(&fixture);
        }
    }
};

void BM_RawBox2DStepOfTheSameBalls(benchmark::State& state) {
    Game game(kStage);
    game.Crowd(kBalls);
    game.engine.RunFrames(120);
    RawWorld raw(game.engine);
    for (int i = 0; i < 100; ++i) raw.world.Step(0.02f, 8, 3);  // settle like the game's field
    for (auto _ : state) raw.world.Step(0.02f, 8, 3);
    state.counters["balls"] = static_cast<double>(game.engine.FindObjectsOfType<Rock>().size());
}
BENCHMARK(BM_RawBox2DStepOfTheSameBalls);

void BM_IdleFrameCrowdedStage100000(benchmark::State& state) {
    Game game(kStage);
    game.Crowd(kBalls);
    game.engine.RunFrames(120);
    double physics = 0, update = 0, routines = 0;
    for (auto _ : state) {
        game.engine.RunFrame();
        const engine::FrameStats& f = game.engine.LastFrameStats();
        physics += static_cast<double>(f.physics.count());
        update += static_cast<double>(f.update.count());
        routines += static_cast<double>(f.routines.count());
    }
    // Where a frame's time goes (ns per frame): the physics phase includes the contacts and the
    // projectiles' sweeps; the update phase the beams' ray casts and the hit-point texts.
    const double frames = static_cast<double>(state.iterations());
    state.counters["physics_ns"] = physics / frames;
    state.counters["update_ns"] = update / frames;
    state.counters["routines_ns"] = routines / frames;
    state.counters["balls"] = static_cast<double>(game.engine.FindObjectsOfType<Rock>().size());
}
BENCHMARK(BM_IdleFrameCrowdedStage100000);

// Ten seconds of game time on a field the spawner keeps full (stage 100,001 is no mini-boss stage).
void BM_HeadlessTenGameSecondsCrowded(benchmark::State& state) {
    double wall = 0.0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(kStage + 1);
        game->Crowd(kBalls / 2);
        game->engine.RunFrames(600);  // the spawner fills the field
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        game->engine.RunFrames(600);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++runs;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = wall > 0 ? 10.0 * static_cast<double>(runs) / wall : 0.0;
}
BENCHMARK(BM_HeadlessTenGameSecondsCrowded)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
