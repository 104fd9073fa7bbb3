// Interface motion: the pulse of a pressable button (1 -> 0.95 -> 1 every 0.8 s, frozen while the
// button is not interactable and resumed from where it stood) and a popup's grow-in from 0 to its
// resting scale on every switch-on.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "screen/scale_button_tween.h"
#include "screen/scale_popup_tween.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

// Drives the two scale tweens one frame at a time on bare objects and compares the scale they
// leave with values worked out from the frame count. The button tests and the popup tests each
// have a fixture that builds the object, and each test gets its own engine through `fx`.
// Everything is counted in frames of 1/60 s, so one 0.4 s leg is 24 frames. The helpers read only
// the x scale; tests where the axes could differ compare the whole vector. A tween moves only
// while frames run, so the order of switching, scaling and running frames is what each test is
// about.
class ButtonPulseTest : public ::testing::Test {
protected:
    engine::GameObject& MakeButton(const char* name) {
        engine::GameObject& object = fx.engine.CreateObject(name);
        object.AddComponent<engine::Button>();
        object.AddComponent<ScaleButtonTween>();
        return object;
    }
    static float Scale(const engine::GameObject& object) { return object.LocalScale().x; }

    test_support::GameFixture fx;
};

TEST_F(ButtonPulseTest, BreathesBetweenFullAndNinetyFivePercentEveryPointEightSeconds) {
    engine::GameObject& button = MakeButton("Buy");
    std::vector<float> scales;
    for (int frame = 0; frame < 240; ++frame) {
        fx.engine.RunFrame();
        scales.push_back(Scale(button));
        EXPECT_EQ(button.LocalScale().x, button.LocalScale().y);
        EXPECT_EQ(button.LocalScale().x, button.LocalScale().z);
    }
    EXPECT_FLOAT_EQ(*std::max_element(scales.begin(), scales.end()), 1.0f);
    EXPECT_FLOAT_EQ(*std::min_element(scales.begin(), scales.end()), 0.95f);
    // The first leg goes to 1 from 1; then down 0.05 in 0.4 s, linearly.
    EXPECT_FLOAT_EQ(scales[24], 1.0f);
    // Index 36 is the 37th frame: one to start, 24 for the flat first leg and 12 of the 24 going
    // down, so 1 - 0.05 * 12 / 24 = 0.975.
    EXPECT_NEAR(scales[36], 0.975f, 1e-5f);
    EXPECT_NEAR(scales[48], 0.95f, 1e-5f);
    // Starts past the flat first leg, which never comes back: index 12 is still 1, while index 60
    // is halfway up at 0.975.
    for (std::size_t f = 60; f + 48 < scales.size(); ++f)
        EXPECT_NEAR(scales[f], scales[f + 48], 1e-5f) << "the pulse repeats every 48 frames, frame " << f;
}

TEST_F(ButtonPulseTest, ANonInteractableButtonFreezesMidPulseAndResumesFromThere) {
    engine::GameObject& held = MakeButton("Held");
    engine::GameObject& free = MakeButton("Free");  // the same pulse, never held, as the reference
    std::vector<float> reference;
    // Both buttons advance in the same engine frame, so `reference` gains exactly one sample for
    // each frame the held button lived through.
    const auto frame = [&] {
        fx.engine.RunFrame();
        reference.push_back(Scale(free));
    };
    for (int f = 0; f < 37; ++f) frame();  // halfway down the second leg
    const float at = Scale(held);
    EXPECT_NEAR(at, 0.975f, 1e-3f);

    held.GetComponent<engine::Button>()->SetInteractable(false);
    constexpr int kHeldFrames = 100;
    for (int f = 0; f < kHeldFrames; ++f) {
        frame();
        ASSERT_EQ(Scale(held), at) << "frozen, frame " << f;
    }

    held.GetComponent<engine::Button>()->SetInteractable(true);
    // On the first pass `reference` has 37 + 100 + 1 = 138 samples, so the index is 137 - 100 =
    // 37, the sample right after the one the button froze on.
    for (int f = 0; f < 120; ++f) {
        frame();
        // From where it stood: exactly the reference pulse, late by the frames it was held.
        EXPECT_NEAR(Scale(held), reference[reference.size() - 1 - kHeldFrames], 1e-6f) << "frame " << f << " after release";
    }
}

TEST_F(ButtonPulseTest, AButtonDisabledFromTheStartStaysAtRest) {
    engine::GameObject& object = fx.engine.CreateObject("Locked");
    // Disabled before the tween is added, so the pulse has no frame in which to start moving.
    object.AddComponent<engine::Button>().SetInteractable(false);
    object.AddComponent<ScaleButtonTween>();
    // A pulse left running would stand near 0.956 after 100 frames, so a scale of exactly 1 can't
    // be a lucky moment in the cycle.
    fx.engine.RunFrames(100);
    EXPECT_EQ(Scale(object), 1.0f);
    EXPECT_TRUE(fx.engine.IsTweening(object)) << "held, not ended";
}

TEST_F(ButtonPulseTest, WithoutAButtonItWarnsAndPulsesAnyway) {
    // Created before the component, so the warning is caught whether it is logged on adding or on
    // a later frame.
    test_support::LogCapture log;
    engine::GameObject& object = fx.engine.CreateObject("Badge");
    object.AddComponent<ScaleButtonTween>();
    fx.engine.RunFrames(37);
    EXPECT_NEAR(Scale(object), 0.975f, 1e-3f);
    EXPECT_TRUE(log.HasWarningWith("Badge")) << log.All();
}

class PopupGrowTest : public ::testing::Test {
protected:
    // A hidden popup at its resting scale `scale`, with a grow-in.
    engine::GameObject& MakePopup(float scale) {
        engine::GameObject& popup = fx.engine.CreateObject("Popup");
        // Hidden before the tween is added, so the first switch-on is the test's own and finds the
        // resting scale already set.
        popup.SetActive(false);
        popup.SetLocalScale(scale);
        popup.AddComponent<ScalePopupTween>();
        return popup;
    }
    static float Scale(const engine::GameObject& object) { return object.LocalScale().x; }

    test_support::GameFixture fx;
};

TEST_F(PopupGrowTest, GrowsFromZeroToItsRestingScaleOnEverySwitchOn) {
    engine::GameObject& popup = MakePopup(2.0f);
    for (int shown = 1; shown <= 3; ++shown) {
        popup.SetActive(true);
        EXPECT_EQ(popup.LocalScale(), (engine::Vec3{0, 0, 0})) << "at once, switch-on " << shown;
        fx.engine.RunFrames(12);
        EXPECT_NEAR(Scale(popup), 1.0f, 1e-5f) << "halfway (linear), switch-on " << shown;
        fx.engine.RunFrames(12);
        EXPECT_EQ(popup.LocalScale(), (engine::Vec3{2, 2, 2})) << "switch-on " << shown;
        // The resting scale must survive each round: if it were read while the popup was still
        // shrunk, later rounds would grow to a wrong size.
        EXPECT_EQ(popup.GetComponent<ScalePopupTween>()->defScale, (engine::Vec3{2, 2, 2}));
        fx.engine.RunFrames(10);
        popup.SetActive(false);
        fx.engine.RunFrames(5);
    }
}

TEST_F(PopupGrowTest, ASwitchOnTakesTheScaleTheObjectHasThen) {
    engine::GameObject& popup = MakePopup(1.0f);
    popup.SetActive(true);
    fx.engine.RunFrames(30);
    popup.SetActive(false);
    popup.SetLocalScale(engine::Vec3{1.5f, 0.5f, 1.0f});  // re-laid out while hidden
    popup.SetActive(true);
    fx.engine.RunFrames(24);
    EXPECT_EQ(popup.LocalScale(), (engine::Vec3{1.5f, 0.5f, 1.0f}));
}

TEST_F(PopupGrowTest, APopupClosedWhileGrowingGrowsToItsFullScaleNextTime) {
    engine::GameObject& popup = MakePopup(1.0f);
    popup.SetActive(true);
    fx.engine.RunFrames(6);  // a quarter grown
    popup.SetActive(false);
    // Without this, the next switch-on would take the quarter-grown 0.25 as the resting scale.
    EXPECT_EQ(popup.LocalScale(), (engine::Vec3{1, 1, 1})) << "put back at rest when it hides";
    fx.engine.RunFrames(30);
    popup.SetActive(true);
    EXPECT_EQ(popup.GetComponent<ScalePopupTween>()->defScale, (engine::Vec3{1, 1, 1}));
    fx.engine.RunFrames(24);
    EXPECT_EQ(popup.LocalScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(PopupGrowTest, ScaleUpAloneGrowsAgainAndReplacesARunningGrowIn) {
    engine::GameObject& popup = MakePopup(1.0f);
    ScalePopupTween& grow = *popup.GetComponent<ScalePopupTween>();
    popup.SetActive(true);
    fx.engine.RunFrames(30);
    grow.ScaleUp();
    EXPECT_EQ(Scale(popup), 0.0f);
    fx.engine.RunFrames(12);
    grow.ScaleUp();  // again, halfway: one grow-in, from 0, not two fighting
    EXPECT_EQ(Scale(popup), 0.0f);
    fx.engine.RunFrames(6);
    // 6 of 24 frames from the restart gives 0.25; the replaced grow-in, had it gone on, would be
    // at 18 / 24 = 0.75.
    EXPECT_NEAR(Scale(popup), 0.25f, 1e-5f);
    fx.engine.RunFrames(18);
    EXPECT_EQ(Scale(popup), 1.0f);
    EXPECT_FALSE(fx.engine.IsTweening(popup));
}

}  // namespace
