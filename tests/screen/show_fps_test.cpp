// The frame-rate readout: "FPS: " and the loop's rate, rounded, in a 30-pixel box 50 pixels down
// the overlay column; unchanged by the game's time scale; 0 before the first frame.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/visual/overlay.h"
#include "engine/visual/screen.h"
#include "screen/show_fps.h"
#include "support/game_fixture.h"

namespace {

class ShowFpsTest : public ::testing::Test {
protected:
    test_support::GameFixture fx;
};

TEST_F(ShowFpsTest, ReadsTheLoopsFrameRate) {
    struct Case {
        const char* what;
        int frameRate;
        float timeScale;
        const char* text;
    };
    const Case cases[] = {
        {"60 Hz (1 / 0.0166666675 s truncates to 59)", 60, 1.0f, "FPS: 60"},
        {"30 Hz", 30, 1.0f, "FPS: 30"},
        {"the boss fight's pause", 60, 0.0f, "FPS: 60"},
        {"slow motion", 60, 0.25f, "FPS: 60"},
    };
    fx.engine.CreateObject("Debug").AddComponent<ShowFPS>();
    for (const Case& c : cases) {
        fx.engine.GetTime().SetTargetFrameRate(c.frameRate);
        fx.engine.GetTime().SetTimeScale(c.timeScale);
        fx.engine.RunFrame();
        const std::vector<engine::OverlayBox> boxes = engine::CollectOverlay(fx.engine);
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_EQ(boxes[0].text, c.text) << c.what;
        EXPECT_NEAR(ShowFPS::fps, static_cast<float>(c.frameRate), 1e-3f) << c.what;
    }
}

TEST_F(ShowFpsTest, BeforeTheFirstFrameItReadsZero) {
    fx.engine.CreateObject("Debug").AddComponent<ShowFPS>();
    const std::vector<engine::OverlayBox> boxes = engine::CollectOverlay(fx.engine);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "FPS: 0");
    EXPECT_EQ(ShowFPS::fps, 0.0f);
}

TEST_F(ShowFpsTest, ABoxInThirtyPixelType50PixelsDownTheColumn) {
    engine::Screen& screen = fx.engine.Extension<engine::Screen>();
    screen.SetSafeArea({0, 120, 1080, 1700});  // the column starts below the notch
    fx.engine.CreateObject("Debug").AddComponent<ShowFPS>();
    fx.engine.CreateObject("More").AddComponent<ShowFPS>();
    fx.engine.RunFrame();
    const std::vector<engine::OverlayBox> boxes = engine::CollectOverlay(fx.engine);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].fontSize, 30);
    EXPECT_FLOAT_EQ(boxes[0].rect.x, 0.0f);
    EXPECT_FLOAT_EQ(boxes[0].rect.y, 170.0f);
    const engine::Vec2 text = engine::EstimateTextSize("FPS: 60", 30);
    EXPECT_FLOAT_EQ(boxes[0].rect.height, text.y + 2 * engine::OverlayBuilder::kPadding);
    // A second readout stacks below the first, 50 pixels further down, never over it.
    EXPECT_FLOAT_EQ(boxes[1].rect.y, boxes[0].rect.y + boxes[0].rect.height + 50.0f);
}

}  // namespace
