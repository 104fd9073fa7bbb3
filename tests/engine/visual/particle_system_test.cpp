// Particle systems in game time: cycles, bursts and streams, Play/Stop/Clear, freezing at time
// scale 0, motion in world and local space, looks over a life, determinism, and the lookup of
// every system of an effect.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/visual/particle_system.h"

namespace {

using engine::Engine;
using engine::EulerDegrees;
using engine::GameObject;
using engine::Particle;
using engine::ParticleSettings;
using engine::ParticleSpace;
using engine::ParticleSystem;
using engine::Ticks;
using engine::Vec3;

// One frame at 60 Hz.
constexpr Ticks kFrame = engine::kTicksPerSecond / 60;

ParticleSystem& AddSystem(Engine& eng, ParticleSettings settings, const std::string& name = "Effect") {
    return eng.CreateObject(name).AddComponent<ParticleSystem>(std::move(settings));
}

// A single particle going straight along the object's local +y at 2 units per second.
ParticleSettings OneStraightParticle() {
    return ParticleSettings{.duration = 1.0f,
                            .looping = false,
                            .emissionRate = 0.0f,
                            .burstCount = 1,
                            .startLifetime = 10.0f,
                            .startSpeed = 2.0f,
                            .shapeRadius = 0.0f,
                            .spreadDegrees = 0.0f};
}

TEST(ParticleSystem, ANonLoopingStreamEndsAfterItsDurationAndStopsWithItsLastParticle) {
    Engine eng;
    // 10 particles a second for 1 s, each living 0.5 s: emitted at 0.1, 0.2, ... 1.0 s.
    ParticleSystem& system = AddSystem(eng, {.duration = 1.0f, .looping = false, .emissionRate = 10.0f,
                                             .startLifetime = 0.5f});
    struct Step {
        int frame;  // frames run so far; frame n ends at n / 60 s
        std::size_t live;
        bool emitting;
        bool playing;
    };
    const std::vector<Step> steps = {
        {0, 0, true, true},     // played on creation; nothing made yet
        {6, 1, true, true},     // 0.1 s: the first particle
        {30, 5, true, true},    // 0.5 s: 0.1 .. 0.5, the first is 0.4 s old
        {36, 5, true, true},    // 0.6 s: the first died at 0.5 s of age
        {60, 5, false, true},   // 1.0 s: the tenth and last is made, emission is over
        {89, 1, false, true},   // the last lives until 1.5 s
        {90, 0, false, false},  // ... and with it the system stops playing
        {200, 0, false, false},
    };
    int frame = 0;
    for (const Step& step : steps) {
        eng.RunFrames(step.frame - frame);
        frame = step.frame;
        EXPECT_EQ(system.ParticleCount(), step.live) << "frame " << frame;
        EXPECT_EQ(system.IsEmitting(), step.emitting) << "frame " << frame;
        EXPECT_EQ(system.IsPlaying(), step.playing) << "frame " << frame;
    }
}

TEST(ParticleSystem, ALoopingSystemBurstsEveryCycleUntilStopped) {
    Engine eng;
    ParticleSystem& system = AddSystem(eng, {.duration = 0.5f, .looping = true, .emissionRate = 0.0f,
                                             .burstCount = 3, .startLifetime = 0.2f});
    EXPECT_EQ(system.ParticleCount(), 3u);  // the first burst is out at once
    eng.RunFrames(12);                       // 0.2 s: that burst has died
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_TRUE(system.IsPlaying());
    eng.RunFrames(18);  // 0.5 s: the second cycle
    EXPECT_EQ(system.ParticleCount(), 3u);
    eng.RunFrames(6);
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());  // stopping lets the particles out live on
    eng.RunFrames(6);
    EXPECT_EQ(system.ParticleCount(), 0u);
    eng.RunFrames(60);  // no more cycles
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, PlayRestartsOnlyAStoppedSystemAndClearEmptiesIt) {
    Engine eng;
    ParticleSystem& system = AddSystem(eng, {.looping = true, .emissionRate = 0.0f, .burstCount = 4,
                                             .startLifetime = 10.0f, .playOnAwake = false});
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0u);
    system.Play();
    system.Play();  // already playing: no second burst
    EXPECT_EQ(system.ParticleCount(), 4u);
    eng.RunFrames(30);
    EXPECT_FLOAT_EQ(system.EmissionTime(), 0.5f);
    system.Stop();
    system.Play();  // a new cycle from the start, next to the old particles
    EXPECT_EQ(system.ParticleCount(), 8u);
    EXPECT_FLOAT_EQ(system.EmissionTime(), 0.0f);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_TRUE(system.IsPlaying());  // still emitting
    system.Stop();
    system.Play();
    system.Stop();
    system.Clear();
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, TimeScaleZeroFreezesEverything) {
    Engine eng;
    ParticleSystem& system = AddSystem(eng, {.duration = 1.0f, .looping = false, .emissionRate = 20.0f,
                                             .startLifetime = 0.3f, .gravityModifier = 1.0f});
    eng.RunFrames(20);
    const std::vector<Particle> before = system.Particles();
    ASSERT_FALSE(before.empty());
    eng.GetTime().SetTimeScale(0.0f);
    eng.RunFrames(600);
    ASSERT_EQ(system.ParticleCount(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(system.Particles()[i].age, before[i].age);
        EXPECT_EQ(system.Particles()[i].position, before[i].position);
    }
    EXPECT_TRUE(system.IsEmitting());
    eng.GetTime().SetTimeScale(1.0f);
    eng.RunFrames(80);  // 20 + 80 frames of game time: 1 s of emission plus the 0.3 s tail
    EXPECT_FALSE(system.IsPlaying());
}

TEST(ParticleSystem, AStreamStaysEvenlySpacedWithinAFrame) {
    Engine eng;
    // 120 a second at 60 frames a second: two per frame, half a frame apart in age.
    ParticleSystem& system = AddSystem(eng, {.emissionRate = 120.0f, .startLifetime = 10.0f});
    eng.RunFrames(3);
    ASSERT_EQ(system.ParticleCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(system.Particles()[i].age, kFrame * 3 - kFrame / 2 * (i + 1)) << i;
}

TEST(ParticleSystem, AFullSystemDropsNewParticles) {
    Engine eng;
    ParticleSystem& system = AddSystem(eng, {.emissionRate = 600.0f, .startLifetime = 10.0f, .maxParticles = 25});
    eng.RunFrames(10);  // 100 would have been made
    EXPECT_EQ(system.ParticleCount(), 25u);
}

TEST(ParticleSystem, ParticlesMoveInTheirSpace) {
    struct Case {
        std::string name;
        ParticleSpace space;
        Vec3 rotationDegrees;
        Vec3 moveAfterEmission;  // where the object goes once the particle is out
        Vec3 expected;           // the particle's world position after 0.5 s
    };
    const std::vector<Case> cases = {
        {"world, upright", ParticleSpace::World, {0, 0, 0}, {0, 0, 0}, {1, 3, 0}},
        {"world, turned a quarter left", ParticleSpace::World, {0, 0, 90}, {0, 0, 0}, {0, 2, 0}},
        {"world particles stay behind", ParticleSpace::World, {0, 0, 0}, {5, 0, 0}, {1, 3, 0}},
        {"local particles follow", ParticleSpace::Local, {0, 0, 0}, {5, 0, 0}, {6, 3, 0}},
        {"local particles turn along", ParticleSpace::Local, {0, 0, 90}, {0, 0, 0}, {0, 2, 0}},
    };
    for (const Case& c : cases) {
        Engine eng;
        ParticleSettings settings = OneStraightParticle();
        settings.space = c.space;
        GameObject& object = eng.CreateObject("Effect");
        object.SetPosition({1, 2, 0});
        object.SetRotation(EulerDegrees(c.rotationDegrees));
        ParticleSystem& system = object.AddComponent<ParticleSystem>(settings);
        object.Translate(c.moveAfterEmission);
        eng.RunFrames(30);
        ASSERT_EQ(system.ParticleCount(), 1u) << c.name;
        const Vec3 at = system.WorldPosition(system.Particles()[0]);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.name;
    }
}

TEST(ParticleSystem, GravityPullsDownWhateverTheObjectsTurn) {
    Engine eng;
    ParticleSettings settings = OneStraightParticle();
    settings.gravityModifier = 1.0f;
    settings.space = ParticleSpace::Local;
    GameObject& object = eng.CreateObject("Effect");
    object.SetRotation(EulerDegrees({0, 0, 90}));  // shoots along world -x
    ParticleSystem& system = object.AddComponent<ParticleSystem>(settings);
    eng.RunFrames(60);
    const Vec3 worldVelocity = object.Rotation() * system.Particles()[0].velocity;
    EXPECT_NEAR(worldVelocity.x, -2.0f, 1e-4f);
    EXPECT_NEAR(worldVelocity.y, -engine::kParticleGravity, 1e-3f);
}

TEST(ParticleSystem, SizeAndColourChangeOverALife) {
    Engine eng;
    ParticleSettings settings = OneStraightParticle();
    settings.startLifetime = 1.0f;
    settings.startSize = 0.4f;
    settings.sizeAtDeath = 0.0f;
    settings.startColor = {1, 0.5f, 0, 1};
    settings.colorOverLifetime = engine::Gradient::Between({1, 1, 1, 1}, {0, 1, 1, 0});
    ParticleSystem& system = AddSystem(eng, settings);
    const Particle& born = system.Particles()[0];
    EXPECT_FLOAT_EQ(born.size, 0.4f);
    EXPECT_EQ(born.color, (engine::Color{1, 0.5f, 0, 1}));
    eng.RunFrames(30);
    const Particle& half = system.Particles()[0];
    EXPECT_FLOAT_EQ(half.Progress(), 0.5f);
    EXPECT_NEAR(half.size, 0.2f, 1e-6f);
    EXPECT_NEAR(half.color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(half.color.g, 0.5f, 1e-6f);
    EXPECT_NEAR(half.color.a, 0.5f, 1e-6f);
}

// Positions of every particle of a busy system after a second.
std::vector<Vec3> RunBusySystem(std::uint32_t seed) {
    Engine eng;
    eng.CreateObject("Other").AddComponent<ParticleSystem>();  // takes the first automatic seed
    ParticleSystem& system = AddSystem(eng, {.emissionRate = 50.0f, .burstCount = 5, .startLifetime = 2.0f,
                                             .gravityModifier = 0.5f, .randomSeed = seed});
    eng.RunFrames(60);
    std::vector<Vec3> out;
    for (const Particle& particle : system.Particles()) out.push_back(particle.position);
    return out;
}

TEST(ParticleSystem, SameSeedSameParticles) {
    const std::vector<Vec3> first = RunBusySystem(0);
    EXPECT_EQ(first.size(), 55u);
    EXPECT_EQ(RunBusySystem(0), first);
    EXPECT_EQ(RunBusySystem(7), RunBusySystem(7));
    EXPECT_NE(RunBusySystem(7), first);
}

TEST(ParticleSystem, InChildrenFindsEverySystemOfAnEffect) {
    Engine eng;
    GameObject& root = eng.CreateObject("Explosion");
    root.AddComponent<ParticleSystem>().sortingOrder = 1;
    GameObject& sparks = eng.CreateObject("Sparks", &root);
    sparks.AddComponent<ParticleSystem>().sortingOrder = 2;
    sparks.AddComponent<ParticleSystem>().sortingOrder = 3;
    GameObject& smoke = eng.CreateObject("Smoke", &root);
    eng.CreateObject("Puff", &smoke).AddComponent<ParticleSystem>().sortingOrder = 4;
    smoke.SetActive(false);
    eng.CreateObject("Elsewhere").AddComponent<ParticleSystem>();

    const auto orders = [](const std::vector<ParticleSystem*>& systems) {
        std::vector<int> out;
        for (const ParticleSystem* system : systems) out.push_back(system->sortingOrder);
        return out;
    };
    EXPECT_EQ(orders(ParticleSystem::InChildren(root)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(orders(ParticleSystem::InChildren(root, true)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(orders(ParticleSystem::InChildren(sparks)), (std::vector<int>{2, 3}));
}

}  // namespace
