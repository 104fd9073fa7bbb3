// Flickering lights: the random switch (on exactly when the draw is at most `speed`) and the
// wave-driven dimmer (EvalWave's shapes, its frequency-0 and out-of-range cases, and which parts of
// the light each channel setting drives).

#include <gtest/gtest.h>

#include <cmath>

#include "effects/flickering_lights.h"
#include "effects/flickering_lights_dimer.h"
#include "engine/core/engine.h"
#include "engine/visual/light.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

class FlickeringLightsTest : public ::testing::Test {
protected:
    // A light on its own object with a FlickeringLights of `speed`.
    FlickeringLights& MakeFlicker(float speed) {
        engine::GameObject& object = fx.engine.CreateObject("Lamp");
        light = &object.AddComponent<engine::Light>();
        FlickeringLights& flicker = object.AddComponent<FlickeringLights>();
        flicker.speed = speed;
        return flicker;
    }

    test_support::GameFixture fx;
    engine::Light* light = nullptr;
};

TEST_F(FlickeringLightsTest, TheLightIsOnExactlyWhenTheDrawIsAtMostSpeed) {
    struct Case {
        float speed;
        float draw;
        bool on;
    };
    const Case cases[] = {
        {1.0f, 0.0f, true},  {1.0f, 0.5f, true},  {1.0f, 1.0f, true},          // speed 1: always on
        {0.0f, 0.0f, true},  {0.0f, 1e-6f, false}, {0.0f, 1.0f, false},        // speed 0: only a draw of exactly 0
        {0.95f, 0.95f, true}, {0.95f, 0.9500001f, false}, {0.95f, 0.2f, true},  // the boundary belongs to "on"
    };
    for (const Case& c : cases) {
        FlickeringLights& flicker = MakeFlicker(c.speed);
        fx.random.Push(c.draw);
        fx.engine.RunFrame();
        EXPECT_EQ(light->enabled, c.on) << "speed " << c.speed << ", draw " << c.draw;
        EXPECT_FLOAT_EQ(flicker.randomNumber, c.draw);
        fx.engine.Destroy(flicker.Object());
        fx.engine.RunFrame();  // the lamp goes at the end of this frame, without drawing again
    }
}

TEST_F(FlickeringLightsTest, DrawsOncePerFrameAndFollowsEveryDraw) {
    FlickeringLights& flicker = MakeFlicker(0.5f);
    const float draws[] = {0.1f, 0.9f, 0.5f, 0.51f, 0.0f};
    for (float d : draws) fx.random.Push(d);
    for (float d : draws) {
        fx.engine.RunFrame();
        EXPECT_EQ(light->enabled, d <= 0.5f) << "draw " << d;
        EXPECT_FLOAT_EQ(flicker.randomNumber, d);
    }
}

TEST_F(FlickeringLightsTest, AnAuthoredLightOnAnotherObjectIsSwitchedAndItsLossIsHarmless) {
    engine::GameObject& lamp = fx.engine.CreateObject("Lamp");
    engine::Light& other = lamp.AddComponent<engine::Light>();
    engine::GameObject& driver = fx.engine.CreateObject("Driver");
    fx.engine.Batch([&] { driver.AddComponent<FlickeringLights>().flashingLight = engine::RefTo(other); });
    fx.random.Push(0.99f);
    fx.engine.RunFrame();
    EXPECT_FALSE(other.enabled);

    fx.engine.Destroy(lamp);
    fx.engine.RunFrame();  // the lamp goes at the end of this frame
    fx.random.Push(0.25f);
    fx.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(fx.random.Value(), 0.25f) << "no draws are taken for a light that is gone";
}

TEST_F(FlickeringLightsTest, WithoutALightItWarnsAndDrawsNothing) {
    test_support::LogCapture log;
    fx.engine.CreateObject("Dark").AddComponent<FlickeringLights>();
    EXPECT_TRUE(log.HasWarningWith("Dark")) << log.All();
    fx.random.Push(0.75f);
    fx.engine.RunFrames(2);
    EXPECT_FLOAT_EQ(fx.random.Value(), 0.75f);
}

class DimerTest : public ::testing::Test {
protected:
    // A light of colour kColor and intensity 2 with a dimmer set by `setup` before its creation.
    template <class Setup>
    FlickeringLightsDimer& MakeDimer(Setup setup) {
        engine::GameObject& object = fx.engine.CreateObject("Glow");
        FlickeringLightsDimer* dimer = nullptr;
        fx.engine.Batch([&] {
            light = &object.AddComponent<engine::Light>();
            light->color = kColor;
            light->intensity = 2.0f;
            dimer = &object.AddComponent<FlickeringLightsDimer>();
            setup(*dimer);
        });
        return *dimer;
    }

    static constexpr engine::Color kColor{0.8f, 0.6f, 0.4f, 1.0f};
    test_support::GameFixture fx;
    engine::Light* light = nullptr;
};

TEST_F(DimerTest, ConstructionDefaults) {
    const FlickeringLightsDimer dimer;
    EXPECT_EQ(dimer.colorChannel, enColorchannels::all);
    EXPECT_EQ(dimer.waveFunction, enWaveFunctions::sinus);
    EXPECT_EQ(dimer.offset, 0.0f);
    EXPECT_EQ(dimer.amplitude, 1.0f);
    EXPECT_EQ(dimer.phase, 0.0f);
    EXPECT_EQ(dimer.frequency, 0.5f);
    EXPECT_TRUE(dimer.affectsIntensity);
    EXPECT_EQ(dimer.originalColor, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(dimer.originalIntensity, 0.0f);
    EXPECT_EQ(static_cast<int>(enColorchannels::green), 3);
    EXPECT_EQ(static_cast<int>(enWaveFunctions::inverted_saw), 4);
    EXPECT_EQ(static_cast<int>(enWaveFunctions::noise), 5);
}

TEST_F(DimerTest, EvalWaveByShapeAndPlaceInThePeriod) {
    // Evaluated 0.25 s into the game (15 frames); x = frac((0.25 + phase) * frequency).
    struct Case {
        int wave;
        float phase, frequency, amplitude, offset;
        float expected;
    };
    const Case cases[] = {
        {0, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},        // sinus, x = 0.25
        {0, 0.5f, 1.0f, 1.0f, 0.0f, -1.0f},       // sinus, x = 0.75
        {0, -0.5f, 1.0f, 1.0f, 0.0f, -1.0f},      // a negative phase wraps: x = frac(-0.25) = 0.75
        {0, 0.0f, 2.0f, 1.0f, 0.0f, 0.0f},        // sinus, x = frac(0.5) = 0.5
        {1, -0.25f, 1.0f, 1.0f, 0.0f, -1.0f},     // triangle, x = 0
        {1, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},        // triangle, x = 0.25
        {1, 0.25f, 1.0f, 1.0f, 0.0f, 1.0f},       // triangle, x = 0.5: the peak
        {1, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f},        // triangle, x = 0.75
        {2, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},        // square, x = 0.25
        {2, 0.25f, 1.0f, 1.0f, 0.0f, -1.0f},      // square, x = 0.5 is already the low half
        {3, 0.0f, 1.0f, 1.0f, 0.0f, 0.25f},       // sawtooth
        {3, 0.5f, 1.0f, 1.0f, 0.0f, 0.75f},
        {4, 0.0f, 1.0f, 1.0f, 0.0f, 0.75f},       // inverted saw
        {4, 0.5f, 1.0f, 1.0f, 0.0f, 0.25f},
        {0, 0.0f, 1.0f, 2.0f, 0.5f, 2.5f},        // amplitude scales, offset adds
        {3, 0.0f, 1.0f, -4.0f, 1.0f, 0.0f},
        {6, 0.3f, 1.0f, 2.0f, 0.5f, 2.5f},        // outside the shapes: y = 1, so amplitude + offset
        {-1, 0.0f, 1.0f, 3.0f, -1.0f, 2.0f},
        {100, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    fx.engine.RunFrames(15);
    for (const Case& c : cases) {
        FlickeringLightsDimer& dimer = MakeDimer([&](FlickeringLightsDimer& d) {
            d.waveFunction = static_cast<enWaveFunctions>(c.wave);
            d.phase = c.phase;
            d.frequency = c.frequency;
            d.amplitude = c.amplitude;
            d.offset = c.offset;
        });
        EXPECT_NEAR(dimer.EvalWave(), c.expected, 1e-5f)
            << "wave " << c.wave << ", phase " << c.phase << ", frequency " << c.frequency;
    }
}

TEST_F(DimerTest, FrequencyZeroHoldsTheValueAtXZeroOnEveryFrame) {
    struct Case {
        enWaveFunctions wave;
        float expected;
    };
    const Case cases[] = {{enWaveFunctions::sinus, 0.0f},    {enWaveFunctions::triangle, -1.0f},
                          {enWaveFunctions::square, 1.0f},   {enWaveFunctions::sawtooth, 0.0f},
                          {enWaveFunctions::inverted_saw, 1.0f}};
    for (const Case& c : cases) {
        FlickeringLightsDimer& dimer = MakeDimer([&](FlickeringLightsDimer& d) {
            d.waveFunction = c.wave;
            d.frequency = 0.0f;
            d.phase = 0.37f;  // no frequency, no phase: x stays 0
        });
        for (int frame = 0; frame < 4; ++frame) {
            EXPECT_NEAR(dimer.EvalWave(), c.expected, 1e-6f) << "wave " << static_cast<int>(c.wave) << ", frame " << frame;
            fx.engine.RunFrames(7);
        }
    }
}

TEST_F(DimerTest, NoiseTakesAFreshDrawForEveryEvaluation) {
    FlickeringLightsDimer& dimer = MakeDimer([](FlickeringLightsDimer& d) {
        d.waveFunction = enWaveFunctions::noise;
        d.amplitude = 2.0f;
        d.offset = 1.0f;
    });
    for (float draw : {0.0f, 1.0f, 0.25f}) fx.random.Push(draw);
    EXPECT_NEAR(dimer.EvalWave(), 3.0f, 1e-6f);   // 1 - 0    = 1
    EXPECT_NEAR(dimer.EvalWave(), -1.0f, 1e-6f);  // 1 - 2    = -1
    EXPECT_NEAR(dimer.EvalWave(), 2.0f, 1e-6f);   // 1 - 0.5  = 0.5
}

TEST_F(DimerTest, TheChannelSettingDecidesWhichPartsOfTheLightFollowTheWave) {
    // A constant wave of 0.5: a square at frequency 0 (y = 1) times amplitude 0.5.
    struct Case {
        int channel;
        bool affectsIntensity;
        engine::Color color;
        float intensity;
    };
    const Case cases[] = {
        {0, true, {0.4f, 0.3f, 0.2f, 0.5f}, 1.0f},  // all four components, alpha too
        {1, true, {0.4f, 0.6f, 0.4f, 1.0f}, 1.0f},  // red only
        {2, true, {0.8f, 0.6f, 0.2f, 1.0f}, 1.0f},  // blue only
        {3, true, {0.8f, 0.3f, 0.4f, 1.0f}, 1.0f},  // green only
        {0, false, {0.4f, 0.3f, 0.2f, 0.5f}, 2.0f},  // the intensity is left alone
        {9, true, {0.8f, 0.6f, 0.4f, 1.0f}, 1.0f},  // an unknown channel leaves the colour alone
    };
    for (const Case& c : cases) {
        FlickeringLightsDimer& dimer = MakeDimer([&](FlickeringLightsDimer& d) {
            d.colorChannel = static_cast<enColorchannels>(c.channel);
            d.affectsIntensity = c.affectsIntensity;
            d.waveFunction = enWaveFunctions::square;
            d.frequency = 0.0f;
            d.amplitude = 0.5f;
        });
        for (int frame = 0; frame < 3; ++frame) fx.engine.RunFrame();  // no compounding from frame to frame
        EXPECT_EQ(dimer.originalColor, kColor);
        EXPECT_FLOAT_EQ(dimer.originalIntensity, 2.0f);
        EXPECT_FLOAT_EQ(light->color.r, c.color.r) << "channel " << c.channel;
        EXPECT_FLOAT_EQ(light->color.g, c.color.g) << "channel " << c.channel;
        EXPECT_FLOAT_EQ(light->color.b, c.color.b) << "channel " << c.channel;
        EXPECT_FLOAT_EQ(light->color.a, c.color.a) << "channel " << c.channel;
        EXPECT_FLOAT_EQ(light->intensity, c.intensity) << "channel " << c.channel;
    }
}

TEST_F(DimerTest, ASingleChannelKeepsTheOtherChannelsAsTheLightHasThemNow) {
    MakeDimer([](FlickeringLightsDimer& d) {
        d.colorChannel = enColorchannels::red;
        d.waveFunction = enWaveFunctions::square;
        d.frequency = 0.0f;
        d.amplitude = 0.5f;
    });
    fx.engine.RunFrame();
    light->color.g = 0.1f;  // someone else changes the light
    light->color.a = 0.7f;
    fx.engine.RunFrame();
    EXPECT_FLOAT_EQ(light->color.r, 0.4f);
    EXPECT_FLOAT_EQ(light->color.g, 0.1f);
    EXPECT_FLOAT_EQ(light->color.a, 0.7f);
}

TEST_F(DimerTest, IntensityAndColourEachTakeTheirOwnEvaluation) {
    MakeDimer([](FlickeringLightsDimer& d) {
        d.colorChannel = enColorchannels::green;
        d.waveFunction = enWaveFunctions::noise;
    });
    fx.random.Push(0.0f);  // intensity: 1 - 0 = 1
    fx.random.Push(1.0f);  // colour:    1 - 2 = -1
    fx.engine.RunFrame();
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    EXPECT_FLOAT_EQ(light->color.g, -0.6f);
}

TEST_F(DimerTest, FollowsEngineTimeFrameByFrame) {
    // A sawtooth of 1 period per second on intensity 2: 2 x frac(t), t = frames / 60.
    MakeDimer([](FlickeringLightsDimer& d) {
        d.waveFunction = enWaveFunctions::sawtooth;
        d.frequency = 1.0f;
    });
    for (int frames : {1, 30, 59, 60, 75}) {
        while (fx.engine.GetTime().FrameCount() < frames) fx.engine.RunFrame();
        const double t = frames / 60.0;
        EXPECT_NEAR(light->intensity, 2.0 * (t - std::floor(t)), 1e-5) << "after " << frames << " frames";
    }
}

TEST_F(DimerTest, WithoutALightItWarnsAndTheFramesRunOn) {
    test_support::LogCapture log;
    fx.engine.CreateObject("Unlit").AddComponent<FlickeringLightsDimer>();
    fx.engine.RunFrames(3);
    EXPECT_TRUE(log.HasWarningWith("Unlit")) << log.All();
}

}  // namespace
