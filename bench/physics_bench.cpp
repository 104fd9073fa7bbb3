// The physics layer against raw Box2D: the same bouncing circles in the same box, stepped the same
// way (0.02 s, 8 velocity and 3 position iterations), 100 steps per run from a fresh world, so
// both sides simulate the same motion (the bodies end where raw Box2D's do). The layer's step
// adds the contact gathering and delivery (every ball counts its OnCollisionEnter), the write-back
// of awake bodies to their objects and the per-step bookkeeping. A second group times one frame's
// queries (5 ray casts and 10 circle sweeps) against the step of 200 circles.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"

namespace {

constexpr int kStepsPerRun = 100;
constexpr float kStep = 0.02f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kRadius = 0.25f;
constexpr float kBounce = 0.8f;
constexpr float kFriction = 0.4f;
constexpr float kWall = 0.5f;  // wall thickness

// The scene, shared by both sides: a square box and a grid of balls with scattered velocities.
struct Scene {
    float half = 0;  // half the inner width of the box
    struct Ball {
        b2Vec2 position;
        b2Vec2 velocity;
    };
    std::vector<Ball> balls;
    struct Wall {
        b2Vec2 center;
        b2Vec2 size;
    };
    std::vector<Wall> walls;
};

Scene MakeScene(int count) {
    Scene scene;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float spacing = 1.2f;
    scene.half = 0.5f * spacing * static_cast<float>(side) + 2.0f;
    const float h = scene.half;
    scene.walls = {{{0, -h - kWall / 2}, {2 * h + 2 * kWall, kWall}},
                   {{0, h + kWall / 2}, {2 * h + 2 * kWall, kWall}},
                   {{-h - kWall / 2, 0}, {kWall, 2 * h}},
                   {{h + kWall / 2, 0}, {kWall, 2 * h}}};
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    };
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % side) - 0.5f * static_cast<float>(side - 1)) * spacing;
        const float y = (static_cast<float>(i / side) - 0.5f * static_cast<float>(side - 1)) * spacing;
        scene.balls.push_back({{x, y}, {6.0f * next(), 6.0f * next()}});
    }
    return scene;
}

// ---- raw Box2D ----

std::unique_ptr<b2World> BuildRaw(const Scene& scene) {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
    for (const Scene::Wall& wall : scene.walls) {
        b2BodyDef def;
        def.position = wall.center;
        b2Body* body = world->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(wall.size.x / 2, wall.size.y / 2);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = kFriction;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
    }
    for (const Scene::Ball& ball : scene.balls) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = ball.position;
        def.linearVelocity = ball.velocity;
        def.angularDamping = 0.05f;
        b2Body* body = world->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = kFriction;
        fixture.restitution = kBounce;
        fixture.density = 1.0f;
        body->CreateFixture(&fixture);
    }
    return world;
}

void BM_RawBox2DStep(benchmark::State& state) {
    const Scene scene = MakeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = BuildRaw(scene);
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerRun; ++i) world->Step(kStep, kVelocityIterations, kPositionIterations);
        benchmark::DoNotOptimize(world->GetBodyList()->GetPosition());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerRun);  // items = steps
}
BENCHMARK(BM_RawBox2DStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// ---- the engine's layer ----

class Bounces : public engine::Component {
public:
    std::int64_t count = 0;
    void OnCollisionEnter(const engine::Collision& /*collision*/) override { ++count; }
};

struct EngineScene {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    engine::PhysicsWorld* world = nullptr;
    std::vector<Bounces*> counters;
};

EngineScene BuildEngine(const Scene& scene) {
    EngineScene out;
    engine::Engine& eng = *out.engine;
    out.world = &engine::PhysicsWorld::Of(eng);
    eng.Batch([&] {
        for (const Scene::Wall& wall : scene.walls) {
            engine::GameObject& object = eng.CreateObject("Wall");
            object.SetPosition(engine::Vec3{wall.center.x, wall.center.y, 0.0f});
            object.AddComponent<engine::BoxCollider2D>(engine::Vec2{wall.size.x, wall.size.y}).SetFriction(kFriction);
        }
        for (const Scene::Ball& ball : scene.balls) {
            engine::GameObject& object = eng.CreateObject("Ball");
            object.SetPosition(engine::Vec3{ball.position.x, ball.position.y, 0.0f});
            object.AddComponent<engine::Rigidbody2D>(
                engine::Rigidbody2DDef{.velocity = engine::Vec2{ball.velocity.x, ball.velocity.y}});
            auto& collider = object.AddComponent<engine::CircleCollider2D>(kRadius);
            collider.SetFriction(kFriction);
            collider.SetBounciness(kBounce);
            out.counters.push_back(&object.AddComponent<Bounces>());
        }
    });
    return out;
}

void BM_EnginePhysicsStep(benchmark::State& state) {
    const Scene scene = MakeScene(static_cast<int>(state.range(0)));
    std::int64_t delivered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EngineScene built = BuildEngine(scene);
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerRun; ++i) built.world->OnPhysicsStep(*built.engine);
        state.PauseTiming();
        for (const Bounces* counter : built.counters) delivered += counter->count;
        built = EngineScene{};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerRun);
    state.counters["collisions_per_step"] =
        benchmark::Counter(static_cast<double>(delivered) / static_cast<double>(state.iterations() * kStepsPerRun));
}
BENCHMARK(BM_EnginePhysicsStep)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// ---- one frame's queries at 200 circles ----

// Five beams up the whole field; five projectiles sweeping a step ahead; five blasts collecting
// every ball around them. Returns the hits found.
int FrameQueries(const engine::PhysicsWorld& world, float half, std::vector<engine::PhysicsHit>& blast) {
    int hits = 0;
    for (int i = 0; i < 5; ++i) {
        const float x = -half + (2.0f * half) * (static_cast<float>(i) + 0.5f) / 5.0f;
        hits += world.Raycast(engine::Vec2{x, -half}, engine::Vec2{0, 1}, 2.0f * half).has_value();
    }
    for (int i = 0; i < 5; ++i) {
        const float x = -half + (2.0f * half) * (static_cast<float>(i) + 0.5f) / 5.0f;
        const engine::Vec2 at{x, -half + 0.3f * half * static_cast<float>(i + 1)};
        hits += world.CircleCast(at, 0.5f, engine::Vec2{0, 1}, 10.0f * kStep).has_value();
        hits += static_cast<int>(world.CircleCastAll(at, 2.0f, engine::Vec2{0, 1}, 10.0f * kStep, blast));
    }
    return hits;
}

// The same 100-step runs as BM_EnginePhysicsStep/200, with one frame's queries after every step:
// the difference between the two is what the queries cost against a field of moving balls.
void BM_EngineStepWithFrameQueries(benchmark::State& state) {
    const Scene scene = MakeScene(static_cast<int>(state.range(0)));
    std::vector<engine::PhysicsHit> blast;
    std::int64_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EngineScene built = BuildEngine(scene);
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerRun; ++i) {
            built.world->OnPhysicsStep(*built.engine);
            hits += FrameQueries(*built.world, scene.half, blast);
        }
        state.PauseTiming();
        built = EngineScene{};
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerRun);
    state.counters["hits_per_frame"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations() * kStepsPerRun));
}
BENCHMARK(BM_EngineStepWithFrameQueries)->Arg(200)->Unit(benchmark::kMillisecond);

// One frame's queries alone, and one step alone, on the same 200 balls once they have settled
// (most bodies asleep: the cheapest step, so the harshest comparison).
void BM_FrameQueriesSettled200(benchmark::State& state) {
    const Scene scene = MakeScene(200);
    EngineScene built = BuildEngine(scene);
    for (int i = 0; i < 10 * kStepsPerRun; ++i) built.world->OnPhysicsStep(*built.engine);
    std::vector<engine::PhysicsHit> blast;
    int hits = 0;
    for (auto _ : state) hits += FrameQueries(*built.world, scene.half, blast);
    state.counters["hits_per_frame"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameQueriesSettled200)->Unit(benchmark::kMicrosecond);

void BM_EngineStepSettled200(benchmark::State& state) {
    const Scene scene = MakeScene(200);
    EngineScene built = BuildEngine(scene);
    for (int i = 0; i < 10 * kStepsPerRun; ++i) built.world->OnPhysicsStep(*built.engine);
    for (auto _ : state) built.world->OnPhysicsStep(*built.engine);
}
BENCHMARK(BM_EngineStepSettled200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
