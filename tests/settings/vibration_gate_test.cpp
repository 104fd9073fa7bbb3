// Haptics: every pulse of the game goes through the engine's haptics service and only while
// Global::vibrationEnabled is on. The pulse sites are the ball deaths (field/rock.cpp): a
// normal or key ball, a diamond ball, a boom ball's blast.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global.h"
#include "engine/physics/physics_world.h"
#include "engine/services/haptics.h"
#include "field/rock.h"
#include "scenes/templates.h"
#include "support/game_fixture.h"

namespace {

using Pulse = engine::RecordingHaptics::PulseRecord;

enum class Site { Normal, Key, Diamond, Boom };

class VibrationGate : public ::testing::Test, protected test_support::GameFixture {
protected:
    void SetUp() override {
        StartIdle();
        engine::PhysicsWorld::Of(engine).SetGravity({0.0f, 0.0f});
    }
    // A ball of the game's own template, of the kind of `site`, killed before its first frame.
    void Kill(Site site) {
        Rock& ball = *engine.Instantiate(scenes::templates::Ball(), nullptr, engine::Vec3{0, 0, 0}).GetComponent<Rock>();
        if (site == Site::Key) ball.SetKey();
        if (site == Site::Diamond) ball.SetDiamonds();
        if (site == Site::Boom) ball.SetBoom();
        ball.InstantDeath();
        engine.RunFrames(2);
    }
};

TEST_F(VibrationGate, EveryPulseSitePulsesWithVibrationOnAndNeverWithItOff) {
    struct Case {
        const char* site;
        Site kind;
        bool vibration;
        std::vector<Pulse> pulses;
    };
    const Case cases[] = {
        {"normal ball", Site::Normal, true, {{0.05f, 1.0f}}},  {"normal ball", Site::Normal, false, {}},
        {"key ball", Site::Key, true, {{0.05f, 1.0f}}},        {"key ball", Site::Key, false, {}},
        {"diamond ball", Site::Diamond, true, {{0.2f, 2.0f}}}, {"diamond ball", Site::Diamond, false, {}},
        {"boom blast", Site::Boom, true, {{0.2f, 2.0f}}},      {"boom blast", Site::Boom, false, {}},
    };
    for (const Case& c : cases) {
        Global::instance->vibrationEnabled = c.vibration;
        engine::RecordingHaptics fresh;
        engine.GetServices().haptics = &fresh;
        Kill(c.kind);
        EXPECT_EQ(fresh.Pulses(), c.pulses) << c.site << (c.vibration ? ", vibration on" : ", vibration off");
        engine.GetServices().haptics = &haptics;
    }
    EXPECT_TRUE(haptics.Pulses().empty()) << "no pulse went anywhere but the service the game was given";
}

TEST_F(VibrationGate, WithoutAHapticsServiceBallsStillDie) {
    engine.GetServices().haptics = nullptr;
    Kill(Site::Boom);
    Kill(Site::Normal);
    EXPECT_TRUE(engine.FindObjectsOfType<Rock>().empty());
}

}  // namespace
