// The interface and the overlay: images (fill, slices, tints), texts, canvases over the world,
// overlay boxes at the safe area.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/text_cache.h"
#include "engine/render/text_draw.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/overlay.h"
#include "engine/visual/sprite_renderer.h"
#include "frame_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectDef;
using engine::Vec2;
using frame_test::Rgb;

// On the 360 x 640 test screen a canvas unit is a third of a pixel.
constexpr float kUnitsPerPixel = 3.0f;

// Builds small interfaces on the 360 x 640 test screen, draws them through the real FrameDrawer
// and checks single pixels or the extent of a colour. The helpers take pixel rectangles and turn
// them into canvas units, so a test can lay out and sample in the same coordinates. Most tests
// draw, change one property and draw again, which also shows that the drawer follows the live
// objects from frame to frame. The drawer is made at the first Draw and kept for the rest of the
// test.
class FrameInterfaceTest : public frame_test::FrameTest {
protected:
    GameObject& AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& object = engine_.CreateObject(name);
        // Returns the object and not the Canvas, because elements are attached to objects. The
        // sorting order ranks whole canvases against each other.
        object.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
        return object;
    }
    // An image whose rectangle is `pixels` on the test screen.
    Image& AddImage(GameObject& parent, const std::string& name, engine::Rect pixels, Color color, std::string sprite = "") {
        // Pixels times three give canvas units: {100, 200, 200, 100} becomes a box at {300, 600}
        // of size {600, 300}. The position counts from the parent's top left corner, so it equals
        // the screen position only directly under a canvas.
        GameObject& element = engine::CreateElement(
            parent, name,
            RectDef::Box({pixels.x * kUnitsPerPixel, pixels.y * kUnitsPerPixel},
                         {pixels.width * kUnitsPerPixel, pixels.height * kUnitsPerPixel}));
        Image& image = element.AddComponent<Image>();
        image.color = color;
        image.sprite = engine::Sprite{std::move(sprite)};
        return image;
    }
    [[nodiscard]] static bool White(Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }
};

TEST_F(FrameInterfaceTest, AFilledImageShowsOnlyItsFilledPart) {
    struct Case {
        const char* name;
        engine::FillMethod method;
        engine::FillOrigin origin;
        float amount;
        bool leftShows, rightShows;
    };
    // The "no fill" row keeps an amount of 0.5 on purpose: without a fill method the amount must
    // have no effect.
    const std::vector<Case> cases = {
        {"no fill", engine::FillMethod::None, engine::FillOrigin::Left, 0.5f, true, true},
        {"half from the left", engine::FillMethod::Horizontal, engine::FillOrigin::Left, 0.5f, true, false},
        {"half from the right", engine::FillMethod::Horizontal, engine::FillOrigin::Right, 0.5f, false, true},
        {"full", engine::FillMethod::Horizontal, engine::FillOrigin::Left, 1.0f, true, true},
        {"empty", engine::FillMethod::Horizontal, engine::FillOrigin::Left, 0.0f, false, false},
    };
    GameObject& canvas = AddCanvas();
    // The bar spans x 100 to 300, so its middle is 200. The samples at 150 and 250 sit inside the
    // halves, 197 and 203 are three pixels either side of the split, and 305 is just past the
    // right end.
    Image& image = AddImage(canvas, "Bar", {100, 200, 200, 100}, {1, 1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        Draw();
        EXPECT_EQ(White(At(150, 250)), c.leftShows);
        EXPECT_EQ(White(At(250, 250)), c.rightShows);
        EXPECT_EQ(White(At(197, 250)), c.leftShows) << "the left half reaches the middle";
        EXPECT_EQ(White(At(203, 250)), c.rightShows);
        EXPECT_FALSE(White(At(305, 250))) << "nothing past the element";
    }
}

TEST_F(FrameInterfaceTest, ADisabledButtonShowsItsDisabledTint) {
    GameObject& canvas = AddCanvas();
    // This frame has no image yet, so it gives the colour that the half-transparent tint will
    // later be blended over.
    Draw();
    const Rgb backdrop = At(180, 320);
    Image& image = AddImage(canvas, "Button", {80, 270, 200, 100}, {1, 1, 1, 1});
    auto& button = image.Object().AddComponent<engine::Button>();
    Draw();
    EXPECT_TRUE(White(At(180, 320))) << "interactable: the normal (white) tint";
    button.SetInteractable(false);
    Draw();
    // White times the disabled colour (0.6 grey at half alpha) over the backdrop.
    const Rgb shown = At(180, 320);
    // 0.6 of 255 is 153, and half alpha keeps half of it: over a backdrop value of 20 the result
    // is 76.5 + 10 = 86.5. The tolerance of 3 absorbs rounding.
    EXPECT_NEAR(shown.r, 0.5 * 153 + 0.5 * backdrop.r, 3.0);
    EXPECT_NEAR(shown.g, 0.5 * 153 + 0.5 * backdrop.g, 3.0);
    EXPECT_NEAR(shown.b, 0.5 * 153 + 0.5 * backdrop.b, 3.0);
}

TEST_F(FrameInterfaceTest, CanvasesDrawOverTheWorldAndHigherCanvasesOverLower) {
    AddCamera();
    auto& sprite = engine_.CreateObject("Ball").AddComponent<engine::SpriteRenderer>();
    sprite.size = {2, 2};
    sprite.color = {1, 0, 0, 1};
    sprite.sortingOrder = 1000;  // a world sorting order never lifts it over the interface
    // The higher canvas is created first, so drawing in creation order would put it underneath and
    // fail the last check; the sorting order has to decide.
    GameObject& top = AddCanvas("Popups", 5);
    GameObject& bottom = AddCanvas("Main", 0);
    AddImage(bottom, "Panel", {150, 290, 60, 60}, {0, 1, 0, 1});
    Draw();
    EXPECT_TRUE(At(180, 320).Greenish());
    // At about 55.4 pixels a unit the 2 x 2 ball reaches 55 pixels from the centre, up to y 265,
    // and the panel starts at y 290. World height 0.8 lands near y 276, in the strip of ball above
    // the panel.
    EXPECT_TRUE(AtWorld({0, 0.8f, 0}).Reddish()) << "the world shows where the panel does not reach";
    AddImage(top, "Dim", {0, 0, 360, 640}, {0, 0, 1, 1});
    Draw();
    EXPECT_GT(At(180, 320).b, 240) << "the popup canvas covers the main one";
}

TEST_F(FrameInterfaceTest, ElementsDrawInTreeOrderAndHiddenOnesNotAtAll) {
    GameObject& canvas = AddCanvas();
    Image& parent = AddImage(canvas, "Panel", {50, 50, 200, 200}, {1, 0, 0, 1});
    // The badge's position is relative to the panel at {50, 50}, so it covers 70 to 120 on both
    // axes and 95, 95 is its centre. The point 200, 200 is on the panel alone.
    Image& child = AddImage(parent.Object(), "Badge", {20, 20, 50, 50}, {0, 1, 0, 1});
    Draw();
    EXPECT_TRUE(At(95, 95).Greenish()) << "a child over its parent";
    EXPECT_TRUE(At(200, 200).Reddish());
    child.Object().SetActive(false);
    Draw();
    EXPECT_TRUE(At(95, 95).Reddish());
    parent.Object().SetActive(false);
    Draw();
    EXPECT_FALSE(At(200, 200).Reddish());
}

TEST_F(FrameInterfaceTest, ARoundedPanelKeepsItsCornersHoweverWideItIs) {
    GameObject& canvas = AddCanvas();
    Image& image = AddImage(canvas, "Panel", {20, 100, 100, 60}, {1, 1, 1, 1}, "rounded");
    // Walks right along the second pixel row and returns how far in the first white pixel lies,
    // which measures the corner's inset. It gives -1 if none turns up within 60 pixels, and that
    // fails the check on `narrow`.
    auto firstWhiteOnTopRow = [&](int left, int top) {
        for (int x = left; x < left + 60; ++x)
            if (White(At(x, top + 1))) return x - left;
        return -1;
    };
    Draw();
    const int narrow = firstWhiteOnTopRow(20, 100);
    EXPECT_TRUE(White(At(70, 130))) << "the middle is filled";
    // Only the width changes, from 100 to 320 pixels. Stretching the picture as a whole would
    // widen the corner 3.2 times, an inset of 10 becoming 32, and the one pixel tolerance below
    // would catch it.
    image.Object().GetComponent<engine::RectTransform>()->sizeDelta = {320 * kUnitsPerPixel, 60 * kUnitsPerPixel};
    Draw();
    const int wide = firstWhiteOnTopRow(20, 100);
    EXPECT_GE(narrow, 2) << "the corner is round, not square";
    EXPECT_NEAR(wide, narrow, 1) << "the corner does not stretch with the panel";
    EXPECT_TRUE(White(At(330, 130)));
}

TEST_F(FrameInterfaceTest, TextsShowTheirRichTextColours) {
    GameObject& canvas = AddCanvas();
    // This box is given in canvas units directly: on screen it runs from 20, 200 to 340, 280, and
    // the font size of 120 is 40 pixels. The checks on minY and maxY use those same edges.
    GameObject& element = engine::CreateElement(canvas, "Label", RectDef::Box({60, 600}, {960, 240}));
    auto& text = element.AddComponent<engine::Text>("<color=#FF0000>RED</color> <color=#00FF00>GREEN</color>");
    text.fontSize = 120;
    Draw();
    const frame_test::Ink red = Find([](Rgb c) { return c.Reddish(); });
    const frame_test::Ink green = Find([](Rgb c) { return c.Greenish(); });
    ASSERT_GT(red.count, 100);
    ASSERT_GT(green.count, 100);
    // Comparing the extremes proves that the two words do not mix: the last red pixel must lie
    // left of the first green one.
    EXPECT_LT(red.maxX, green.minX) << "red first, then green";
    EXPECT_GE(red.minY, 200);
    EXPECT_LE(green.maxY, 280);
}

class Readout final : public engine::OverlayComponent {
public:
    // Adds one line of fixed text, so the test expects exactly one box.
    void OnOverlay(engine::OverlayBuilder& builder) override { builder.Box("FPS: 60"); }
};

TEST_F(FrameInterfaceTest, OverlayBoxesStartAtTheSafeAreaTopLeftOverEverything) {
    engine_.Extension<engine::Screen>().SetSafeArea({24, 48, 312, 560});
    GameObject& canvas = AddCanvas();
    AddImage(canvas, "Cover", {0, 0, 360, 640}, {0.5f, 0.5f, 0.5f, 1});
    Draw();
    // Sampled before the readout exists, at a point the box may later cover, so it is the plain
    // cover colour for the comparisons below.
    const Rgb cover = At(30, 54);
    engine_.CreateObject("Debug").AddComponent<Readout>();
    Draw();
    // Lays the boxes out again outside the drawer, measuring with the drawer's own text cache, so
    // that the rectangle found here matches the one it drew.
    const std::vector<engine::OverlayBox> boxes = engine::CollectOverlay(engine_, engine::OverlayMeasure(Drawer().Texts()));
    ASSERT_EQ(boxes.size(), 1u);
    const engine::Rect box = boxes[0].rect;
    EXPECT_EQ(box.x, 24);
    EXPECT_EQ(box.y, 48);
    // The box is a dark card over the interface, its text light on it.
    const Rgb inside = At(static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + 2));
    // The sample is two pixels below the box's top edge, above the letters, so it reads the card
    // itself.
    EXPECT_LT(inside.Brightness(), cover.Brightness() - 50);
    // The cover is mid grey and the card darker still, so a search of the whole screen for bright
    // pixels finds the text alone.
    const frame_test::Ink text = Find([](Rgb c) { return c.Brightness() > 200; });
    ASSERT_GT(text.count, 20);
    EXPECT_GE(text.minX, box.x);
    EXPECT_GE(text.minY, box.y);
    EXPECT_LE(text.maxX, box.x + box.width);
    EXPECT_LE(text.maxY, box.y + box.height);
    // Four pixels left of and above the safe area's corner at 24, 48, the cover must be unchanged.
    EXPECT_EQ(At(20, 44).r, cover.r) << "nothing left of or above the safe area";
}

}  // namespace
