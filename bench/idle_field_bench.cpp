// The idle field at full load: one whole frame (physics, component updates, beams, hit-point
// texts) with 100 balls of stage 100,001 on the field, against the raw Box2D step of the same
// bodies in the same run; and how many seconds of game time a headless run plays per second.
//
// The stage is no mini-boss stage and the spawner is stopped once the crowd is down, so the field
// keeps the same 100 balls for the whole run, as the bare copy does: on stage 100,000 (a mini-boss
// stage) the mini-boss timed out during the run and sent the field a stage back, its balls gone,
// while the copy still stepped 100, and the ratio read 0.12. Each benchmark counts the balls at
// its start and its end.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

#include "core/global.h"
#include "crowded_idle.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"
#include "field/rock.h"
#include "field/spawner.h"

namespace {

constexpr int kBalls = 100;
constexpr int kStage = 100'001;  // 14,615-digit hit points, and no mini-boss

using Game = bench_support::CrowdedIdle;

double BallsOn(Game& game) { return static_cast<double>(game.engine.FindObjectsOfType<Rock>().size()); }

// 100 balls of stage 100,001 dropped in rows over the field, two seconds after, with no more to
// come: the spawner is gone (its waves would grow the field past the bare copy's bodies).
std::unique_ptr<Game> SettledCrowd() {
    auto game = std::make_unique<Game>(kStage);
    if (Spawner* spawner = game->engine.FindObjectOfType<Spawner>()) {
        game->Crowd(kBalls);
        game->engine.Destroy(*spawner);
    }
    game->engine.RunFrames(120);
    return game;
}

// Raw Box2D: a bare copy of the game's own world (every ball, hero, coin, projectile, wall and
// zone, with the same layer filtering), stepped with no game code around it.
void BM_RawBox2DStepOfTheSameBodies(benchmark::State& state) {
    const auto crowd = SettledCrowd();
    Game& game = *crowd;
    const engine::PhysicsWorld& world = engine::PhysicsWorld::Of(game.engine);
    const std::unique_ptr<b2World> raw = world.CloneBareWorld();
    for (auto _ : state) raw->Step(0.02f, 8, 3);
    state.counters["balls"] = BallsOn(game);
    state.counters["bodies"] = static_cast<double>(raw->GetBodyCount());
}
BENCHMARK(BM_RawBox2DStepOfTheSameBodies);

// One whole frame, timed frame by frame, with one step of the bare copy of the same world run
// after each frame: both see the same machine load, so their ratio holds on a busy machine.
void BM_IdleFrameCrowdedStage100001(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto crowd = SettledCrowd();
    Game& game = *crowd;
    const std::unique_ptr<b2World> raw = engine::PhysicsWorld::Of(game.engine).CloneBareWorld();
    const double ballsAtStart = BallsOn(game);
    double physics = 0, update = 0, routines = 0, frameTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        game.engine.RunFrame();
        const auto between = Clock::now();
        raw->Step(0.02f, 8, 3);
        const auto end = Clock::now();
        const double frame = std::chrono::duration<double>(between - begin).count();
        state.SetIterationTime(frame);
        frameTotal += frame;
        rawTotal += std::chrono::duration<double>(end - between).count();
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
    state.counters["raw_step_ns"] = 1e9 * rawTotal / frames;
    state.counters["frame_per_raw_step"] = rawTotal > 0 ? frameTotal / rawTotal : 0.0;  // goal: at most 2
    // The same at both ends, or the ratio compares fields of different sizes.
    state.counters["balls_at_start"] = ballsAtStart;
    state.counters["balls_at_end"] = BallsOn(game);
}
BENCHMARK(BM_IdleFrameCrowdedStage100001)->UseManualTime();

// One query at a time from the hero line, stepping across the settled crowd.
template <class Query>
void QueryFromTheHeroLine(benchmark::State& state, Query query) {
    const auto crowd = SettledCrowd();
    const engine::PhysicsWorld& world = engine::PhysicsWorld::Of(crowd->engine);
    float x = -3.0f;
    for (auto _ : state) {
        x = x > 3.0f ? -3.0f : x + 0.37f;
        auto found = query(world, engine::Vec2{x, -5.1f});
        benchmark::DoNotOptimize(found);
    }
}

// One beam's ray up the crowded field, and the point query every ray starts with.
void BM_BeamRayCrowded(benchmark::State& state) {
    QueryFromTheHeroLine(state, [](const engine::PhysicsWorld& world, engine::Vec2 origin) {
        return world.Raycast(origin, engine::Vec2{0, 1}, 18.0f, engine::MaskOf(engine::kEnemiesLayer));
    });
}
BENCHMARK(BM_BeamRayCrowded);

void BM_PointQueryCrowded(benchmark::State& state) {
    QueryFromTheHeroLine(state, [](const engine::PhysicsWorld& world, engine::Vec2 origin) {
        return world.OverlapPoint(origin, engine::MaskOf(engine::kEnemiesLayer));
    });
}
BENCHMARK(BM_PointQueryCrowded);

// Ten seconds of game time on a field the spawner keeps full.
void BM_HeadlessTenGameSecondsCrowded(benchmark::State& state) {
    double wall = 0.0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(kStage);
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
