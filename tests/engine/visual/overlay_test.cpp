// The immediate-mode overlay: a frame-rate readout, boxes stacking down one column from the
// safe area, style reset between components, and which components take part.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/visual/overlay.h"
#include "engine/visual/screen.h"

namespace {

using engine::CollectOverlay;
using engine::OverlayBox;
using engine::OverlayBuilder;
using engine::Rect;
using engine::Vec2;

// The readout the game shows: a 50-pixel gap, then "FPS: n" at font size 30.
class FrameRateReadout : public engine::OverlayComponent {
public:
    void OnOverlay(OverlayBuilder& builder) override {
        const long fps = std::lround(1.0f / GetTime().DeltaTime());
        builder.Space(50);
        builder.SetFontSize(30);
        builder.Box("FPS: " + std::to_string(fps));
    }
};

// Two plain boxes at the default style.
class TwoLines : public engine::OverlayComponent {
public:
    void OnOverlay(OverlayBuilder& builder) override {
        builder.Box("one");
        builder.Box("two");
    }
};

// Every character 10 pixels wide, every line 20 tall.
Vec2 FixedMeasure(std::string_view text, int) { return {10.0f * static_cast<float>(text.size()), 20.0f}; }

constexpr float kPad = OverlayBuilder::kPadding;

TEST(Overlay, TheFrameRateReadoutIsOneBoxBelowAGap) {
    engine::Engine eng;
    eng.CreateObject("FPS").AddComponent<FrameRateReadout>();
    eng.RunFrame();
    const std::vector<OverlayBox> boxes = CollectOverlay(eng, FixedMeasure);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "FPS: 60");
    EXPECT_EQ(boxes[0].fontSize, 30);
    EXPECT_EQ(boxes[0].rect, (Rect{0, 50, 70 + 2 * kPad, 20 + 2 * kPad}));
}

TEST(Overlay, ComponentsStackDownTheSafeAreaWithTheirOwnStyle) {
    engine::Engine eng;
    eng.Extension<engine::Screen>().SetSafeArea({30, 80, 1020, 1800});
    eng.CreateObject("FPS").AddComponent<FrameRateReadout>();
    eng.CreateObject("Lines").AddComponent<TwoLines>();
    eng.RunFrame();
    const std::vector<OverlayBox> boxes = CollectOverlay(eng, FixedMeasure);
    ASSERT_EQ(boxes.size(), 3u);
    const float boxHeight = 20 + 2 * kPad;
    EXPECT_EQ(boxes[0].rect.x, 30.0f);
    EXPECT_EQ(boxes[0].rect.y, 80.0f + 50.0f);
    EXPECT_EQ(boxes[1].rect.y, boxes[0].rect.y + boxHeight + OverlayBuilder::kSpacing);
    EXPECT_EQ(boxes[2].rect.y, boxes[1].rect.y + boxHeight + OverlayBuilder::kSpacing);
    EXPECT_EQ(boxes[1].fontSize, OverlayBuilder::kDefaultFontSize);  // the readout's 30 did not leak
    EXPECT_EQ(boxes[2].text, "two");
}

TEST(Overlay, OnlyShownLiveComponentsTakePart) {
    engine::Engine eng;
    engine::GameObject& hidden = eng.CreateObject("Hidden");
    hidden.AddComponent<TwoLines>();
    hidden.SetActive(false);
    engine::GameObject& going = eng.CreateObject("Going");
    going.AddComponent<TwoLines>();
    eng.CreateObject("FPS").AddComponent<FrameRateReadout>();
    eng.RunFrame();
    eng.Destroy(going);
    const std::vector<OverlayBox> boxes = CollectOverlay(eng);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "FPS: 60");
    // The estimate sizes a box without a font: 7 characters of 0.6 em, one line of 1.2 em.
    EXPECT_FLOAT_EQ(boxes[0].rect.width, 7 * 0.6f * 30 + 2 * kPad);
    EXPECT_FLOAT_EQ(boxes[0].rect.height, 1.2f * 30 + 2 * kPad);
}

TEST(Overlay, EstimateCountsCharactersAndLines) {
    EXPECT_EQ(engine::EstimateTextSize("", 10), (Vec2{0, 12}));
    EXPECT_EQ(engine::EstimateTextSize("ab\nabcd", 10), (Vec2{24, 24}));
    EXPECT_EQ(engine::EstimateTextSize("\xC3\xA9t\xC3\xA9", 10), (Vec2{18, 12}));  // "été": three characters
}

TEST(Overlay, ExplicitBoxesLeaveTheColumnAlone) {
    OverlayBuilder builder({0, 0}, FixedMeasure);
    builder.Box(Rect{500, 900, 80, 40}, "centre");
    const Rect first = builder.Box("col");
    EXPECT_EQ(first, (Rect{0, 0, 30 + 2 * kPad, 20 + 2 * kPad}));
    EXPECT_EQ(builder.Boxes()[0].rect, (Rect{500, 900, 80, 40}));
    EXPECT_EQ(builder.Cursor(), (Vec2{0, 20 + 2 * kPad}));
}

}  // namespace
