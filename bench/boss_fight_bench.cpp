// The boss fight at full load: one whole frame of the "Boss" scene (the boss wandering and spinning
// with its bar, the hero after its finger with its beam and damage numbers, 30 thrown balls pushed
// down and showing their hit points) against the raw Box2D step of the same bodies in the same run.
// The goal is the idle field's: a frame at most twice the raw step.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <memory>

#include "boss/boss1.h"
#include "boss/boss_fight_game.h"
#include "boss/rock_for_boss.h"
#include "engine/physics/physics_world.h"

namespace {

constexpr int kBalls = 30;

// An Orange fight in its sixth second with 30 balls in the air, in six columns either side of the
// hero's line (its beam meets the boss, not them, so none is lost), held up against gravity, so
// the count stays put however long the benchmark runs. The boss throws no more and outlives
// every hit.
std::unique_ptr<boss_fight::BossFight> CrowdedFight() {
    auto fight = std::make_unique<boss_fight::BossFight>(7);
    fight->Start({.boss = "Orange", .laser = "regular", .laserLevel = 20});
    fight->General()->Object().GetComponent<Boss1>()->rock = nullptr;
    fight->General()->hpAll = fight->General()->hp = BigInteger("1000000000000000");
    for (int i = 0; i < kBalls; ++i) {
        const float column = static_cast<float>(i % 6);
        const float x = column < 3 ? -3.5f + column : 1.5f + (column - 3);
        const float y = -3.0f + 1.0f * static_cast<float>(i / 6);
        fight->DropBall({x, y});
    }
    fight->FingerDown({0.0f, -5.4f});
    fight->RunSeconds(5.0);
    return fight;
}

// One raw step of `world` as the fight steps its bodies: every ball gets its push down first (so,
// as in the fight, none ever falls asleep), then Box2D steps.
void RawStep(b2World& world) {
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        if (body->GetType() == b2_dynamicBody) body->ApplyForceToCenter(b2Vec2(0.0f, -RockForBoss::kDownForce), true);
    world.Step(0.02f, 8, 3);
}

// Raw Box2D: a bare copy of the fight's own world (boss, hero, balls, walls, zones, with the same
// layer filtering), stepped with no game code around it.
void BM_RawBox2DStepOfTheSameBodies(benchmark::State& state) {
    const auto fight = CrowdedFight();
    const std::unique_ptr<b2World> raw = engine::PhysicsWorld::Of(fight->Engine()).CloneBareWorld();
    for (auto _ : state) RawStep(*raw);
    state.counters["balls"] = static_cast<double>(fight->Balls().size());
    state.counters["bodies"] = static_cast<double>(raw->GetBodyCount());
}
BENCHMARK(BM_RawBox2DStepOfTheSameBodies);

// One whole frame, timed frame by frame, with one step of the bare copy of the same world run
// after each frame: both see the same machine load, so their ratio holds on a busy machine.
void BM_BossFrameThirtyBalls(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto fight = CrowdedFight();
    engine::Engine& engine = fight->Engine();
    const std::unique_ptr<b2World> raw = engine::PhysicsWorld::Of(engine).CloneBareWorld();
    double physics = 0, update = 0, frameTotal = 0, rawTotal = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        engine.RunFrame();
        const auto between = Clock::now();
        RawStep(*raw);
        const auto end = Clock::now();
        const double frame = std::chrono::duration<double>(between - begin).count();
        state.SetIterationTime(frame);
        frameTotal += frame;
        rawTotal += std::chrono::duration<double>(end - between).count();
        const engine::FrameStats& f = engine.LastFrameStats();
        physics += static_cast<double>(f.physics.count());
        update += static_cast<double>(f.update.count());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["physics_ns"] = physics / frames;
    state.counters["update_ns"] = update / frames;
    state.counters["raw_step_ns"] = 1e9 * rawTotal / frames;
    state.counters["frame_per_raw_step"] = rawTotal > 0 ? frameTotal / rawTotal : 0.0;  // goal: at most 2
    state.counters["balls"] = static_cast<double>(fight->Balls().size());
}
BENCHMARK(BM_BossFrameThirtyBalls)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
