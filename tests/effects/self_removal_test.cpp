// Self-removing objects: DestroyAfter after its timeout, DestroyEffect after its particle effect's
// duration, both counted in game time from the component's start, removed on exactly that frame
// and not before; bad or missing durations remove the object at once instead of leaving it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "effects/destroy_after.h"
#include "effects/destroy_effect.h"
#include "engine/core/engine.h"
#include "engine/visual/particle_system.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class SelfRemovalTest : public ::testing::Test {
protected:
    // Instantiates a template built by `build` and counts the frames, from the next one on, until
    // its object is gone (its start step runs in the first of them). Gives up after `limit`.
    int FramesUntilGone(const std::function<void(engine::GameObject&)>& build, int limit = 1000) {
        const engine::Template effect{"Effect", build};
        const engine::ObjectHandle handle = fx.engine.Instantiate(effect, nullptr, {0.0f, 0.0f, 0.0f}).Handle();
        int frames = 0;
        while (handle.IsAlive() && frames < limit) {
            fx.engine.RunFrame();
            ++frames;
        }
        return frames;
    }

    test_support::GameFixture fx;
};

TEST_F(SelfRemovalTest, DestroyAfterRemovesItsObjectWhenTheTimeoutHasPassed) {
    struct Case {
        float timeout;
        int frames;  // the frame (counted from its first) at whose end the object is gone
    };
    // A frame is 1/60 s; the start step runs in the first frame, so the timeout counts from there.
    const Case cases[] = {{3.0f, 181}, {0.5f, 31}, {0.01f, 2}, {1.0f / 60.0f, 2}, {0.0f, 1}, {-2.0f, 1}};
    fx.engine.RunFrames(7);  // not at the start of the game: the timeout counts from the component's start
    for (const Case& c : cases) {
        EXPECT_EQ(FramesUntilGone([&](engine::GameObject& root) { root.AddComponent<DestroyAfter>().timeout = c.timeout; }),
                  c.frames)
            << "timeout " << c.timeout;
    }
}

TEST_F(SelfRemovalTest, DestroyAfterDefaultsToThreeSeconds) {
    EXPECT_EQ(DestroyAfter{}.timeout, 3.0f);
    EXPECT_EQ(FramesUntilGone([](engine::GameObject& root) { root.AddComponent<DestroyAfter>(); }), 181);
}

TEST_F(SelfRemovalTest, AnUnusableTimeoutWarnsAndRemovesTheObjectAtOnce) {
    for (float timeout : {kNaN, kInfinity, -kInfinity}) {
        test_support::LogCapture log;
        EXPECT_EQ(FramesUntilGone([&](engine::GameObject& root) {
                      root.SetName("Sparkle");
                      root.AddComponent<DestroyAfter>().timeout = timeout;
                  }),
                  1)
            << "timeout " << timeout;
        EXPECT_EQ(log.Count("warning", {"Sparkle", "timeout"}), 1) << log.All();
    }
}

TEST_F(SelfRemovalTest, TheWaitStandsStillWhileGameTimeDoes) {
    const engine::Template effect{"Effect", [](engine::GameObject& root) { root.AddComponent<DestroyAfter>().timeout = 0.5f; }};
    const engine::ObjectHandle handle = fx.engine.Instantiate(effect, nullptr, {0.0f, 0.0f, 0.0f}).Handle();
    fx.engine.RunFrames(20);
    fx.engine.GetTime().SetTimeScale(0.0f);  // the boss fight's pause
    fx.engine.RunFrames(600);
    EXPECT_TRUE(handle.IsAlive());
    fx.engine.GetTime().SetTimeScale(1.0f);
    fx.engine.RunFrames(10);
    EXPECT_TRUE(handle.IsAlive()) << "one frame of the half second is still to go";
    fx.engine.RunFrame();
    EXPECT_FALSE(handle.IsAlive());
}

// Adds a particle system of `duration` seconds to `object`.
void AddSystem(engine::GameObject& object, float duration, bool looping = false) {
    object.AddComponent<engine::ParticleSystem>(
        engine::ParticleSettings{.duration = duration, .looping = looping, .burstCount = 5, .startLifetime = 0.3f});
}

TEST_F(SelfRemovalTest, DestroyEffectWaitsForTheDurationOfItsParticleEffect) {
    struct Case {
        const char* what;
        std::function<void(engine::GameObject&)> systems;
        int frames;
    };
    const Case cases[] = {
        {"a system on the object", [](engine::GameObject& root) { AddSystem(root, 1.5f); }, 91},
        {"a looping system: one cycle", [](engine::GameObject& root) { AddSystem(root, 1.0f, true); }, 61},
        {"the object's own system wins over its children's",
         [](engine::GameObject& root) {
             AddSystem(root, 0.5f);
             AddSystem(root.GetEngine().CreateObject("Sparks", &root), 2.0f);
         },
         31},
        {"no system on the object: the longest below it",
         [](engine::GameObject& root) {
             AddSystem(root.GetEngine().CreateObject("Flash", &root), 0.5f);
             engine::GameObject& smoke = root.GetEngine().CreateObject("Smoke", &root);
             AddSystem(root.GetEngine().CreateObject("Puff", &smoke), 2.0f);
         },
         121},
        {"a hidden child counts (it may be shown later)",
         [](engine::GameObject& root) {
             AddSystem(root.GetEngine().CreateObject("Flash", &root), 0.5f);
             engine::GameObject& late = root.GetEngine().CreateObject("Late", &root);
             late.SetActive(false);
             AddSystem(late, 1.0f);
         },
         61},
        {"a duration of 0", [](engine::GameObject& root) { AddSystem(root, 0.0f); }, 1},
    };
    fx.engine.RunFrames(3);
    for (const Case& c : cases) {
        EXPECT_EQ(FramesUntilGone([&](engine::GameObject& root) {
                      c.systems(root);
                      root.AddComponent<DestroyEffect>();
                  }),
                  c.frames)
            << c.what;
    }
}

TEST_F(SelfRemovalTest, DestroyEffectWithoutAUsableDurationWarnsAndRemovesTheObjectAtOnce) {
    struct Case {
        const char* what;
        std::function<void(engine::GameObject&)> systems;
    };
    const Case cases[] = {
        {"no particle system anywhere", [](engine::GameObject& root) { root.GetEngine().CreateObject("Empty", &root); }},
        {"a duration that is not a number", [](engine::GameObject& root) { AddSystem(root, kNaN); }},
        {"an infinite duration", [](engine::GameObject& root) { AddSystem(root, kInfinity); }},
        {"a child's duration that is not a number",
         [](engine::GameObject& root) {
             AddSystem(root.GetEngine().CreateObject("A", &root), 1.0f);
             AddSystem(root.GetEngine().CreateObject("B", &root), kNaN);
             AddSystem(root.GetEngine().CreateObject("C", &root), 2.0f);
         }},
    };
    for (const Case& c : cases) {
        test_support::LogCapture log;
        EXPECT_EQ(FramesUntilGone([&](engine::GameObject& root) {
                      root.SetName("Boom");
                      c.systems(root);
                      root.AddComponent<DestroyEffect>();
                  }),
                  1)
            << c.what;
        EXPECT_EQ(log.Count("warning", {"Boom"}), 1) << c.what << "\n" << log.All();
    }
}

TEST_F(SelfRemovalTest, AnEffectRemovedEarlierByOthersLeavesNoCallBehind) {
    const engine::Template effect{"Effect", [](engine::GameObject& root) {
        AddSystem(root, 0.5f);
        root.AddComponent<DestroyEffect>();
    }};
    engine::GameObject& object = fx.engine.Instantiate(effect, nullptr, {0.0f, 0.0f, 0.0f});
    const engine::ObjectHandle handle = object.Handle();
    fx.engine.RunFrames(5);
    fx.engine.Destroy(object);
    fx.engine.RunFrame();
    EXPECT_FALSE(handle.IsAlive());
    fx.engine.RunFrames(60);  // the scheduled Done belonged to the component and went with it
    EXPECT_EQ(fx.engine.ObjectCount(), 0u);
}

}  // namespace
