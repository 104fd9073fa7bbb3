// Element rectangles: anchors, pivots, sizes, the canvas scale on other screens, and object scale.

#include <gtest/gtest.h>

#include <optional>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui_test_support.h"

namespace {

using engine::Rect;
using engine::RectDef;
using engine::Vec2;

// Checks where elements land on the screen and in which order canvases and their elements are
// walked. Most tests place elements with anchors, pivot, position and size, then compare the
// computed screen rectangle with pixels worked out by hand, through this shared check with a small
// tolerance for float rounding. Later tests change parents, scales, activity or sorting order and
// ask again, so they also show that results follow the current tree.
void ExpectRect(const std::optional<Rect>& actual, const Rect& expected, const std::string& what) {
    // A fatal assertion returns from this helper only, so the reads below never touch an empty
    // optional, while the calling test carries on with its next check.
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(actual->x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual->y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual->width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual->height, expected.height, 1e-3) << what;
}

TEST(RectTransform, RectangleFromAnchorsPivotPositionAndSize) {
    struct Case {
        const char* what;
        RectDef def;
        Rect expected;  // screen pixels on the 1080 x 1920 screen (one pixel per canvas unit)
    };
    // Each definition lists the minimum anchor, maximum anchor, pivot, position and size. Size is
    // added to the span between the anchors: with the 20-unit margin, 1080 - 40 = 1040 wide, and
    // the centred pivot leaves 20 on each side. For the bottom-right box the pivot point is (1080
    // - 10, 1920 - 10) = (1070, 1910), and a pivot of (1, 1) puts its top-left corner a full size
    // back, at (970, 1810).
    const Case cases[] = {
        {"centred box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {440, 910, 200, 100}},
        {"offset from the centre, y grows down", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}}, {540, 960, 200, 100}},
        {"top-left corner, pivot top-left", {{0, 0}, {0, 0}, {0, 0}, {20, 30}, {300, 80}}, {20, 30, 300, 80}},
        {"bottom-right corner, pivot bottom-right", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}}, {970, 1810, 100, 100}},
        {"full stretch", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 1080, 1920}},
        {"stretch with a 20-unit margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}}, {20, 20, 1040, 1880}},
        {"bottom band, 300 high", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}}, {0, 1620, 1080, 300}},
        {"top band moved down by its pivot", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {-100, 200}}, {50, 100, 980, 200}},
        {"left half", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0, 540, 1920}},
    };
    for (const Case& c : cases) {
        ui_test::CanvasFixture ui;
        ExpectRect(ui.Element("E", c.def).GetComponent<engine::RectTransform>()->ScreenRect(), c.expected, c.what);
    }
}

TEST(RectTransform, ChildrenPlaceInsideTheirParentsRectangle) {
    ui_test::CanvasFixture ui;
    engine::GameObject& panel = ui.Box("Panel", 100, 200, 600, 400);
    engine::GameObject& button = ui.Element("Button", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {120, 60}}, &panel);
    engine::GameObject& label = ui.Element("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, &button);
    // The panel's bottom-right corner is (700, 600). Less 10 that gives (690, 590), and less the
    // size of 120 by 60 gives (570, 530). The label then stretches over the button with 20 taken
    // off each dimension, which is 10 per side.
    ExpectRect(engine::ScreenRectOf(button), {570, 530, 120, 60}, "button at the panel's bottom-right");
    ExpectRect(engine::ScreenRectOf(label), {580, 540, 100, 40}, "label fills the button less 10");
    // An object without a RectTransform fills its parent.
    engine::GameObject& plain = ui.engine.CreateObject("Plain", &panel);
    ExpectRect(engine::ScreenRectOf(plain), {100, 200, 600, 400}, "plain object");
    // Changing a field moves the element at once; nothing to refresh.
    panel.GetComponent<engine::RectTransform>()->anchoredPosition = {0, 0};
    // The panel moved by (-100, -200), and the label two levels below moves by the same amount,
    // from (580, 540) to (480, 340), with its size unchanged.
    ExpectRect(engine::ScreenRectOf(label), {480, 340, 100, 40}, "after moving the panel");
}

TEST(RectTransform, CanvasKeepsTheWidthOnOtherScreens) {
    struct Case {
        int width, height;
        float scale;
        Vec2 canvasSize;
    };
    // The scale is the screen width over 1080, and the canvas height is the screen height divided
    // by that scale. For the tablet, 2048 / (1536 / 1080) = 1440 units, while the width stays
    // 1080.
    const Case cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}},
        {540, 960, 0.5f, {1080, 1920}},
        {1080, 2340, 1.0f, {1080, 2340}},   // tall phone: more canvas height
        {1536, 2048, 1536.0f / 1080.0f, {1080, 1440}},  // tablet: less
    };
    for (const Case& c : cases) {
        ui_test::CanvasFixture ui;
        ui.engine.Extension<engine::Screen>().SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(ui.canvas.ScaleFactor(), c.scale) << c.width << "x" << c.height;
        EXPECT_NEAR(ui.canvas.Size().x, c.canvasSize.x, 1e-2);
        EXPECT_NEAR(ui.canvas.Size().y, c.canvasSize.y, 1e-2);
        // A bar anchored to the bottom with a fixed height stays on the bottom edge, scaled.
        engine::GameObject& bar = ui.Element("Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});
        // Sizes in canvas units become pixels through the scale: on the 540 x 960 screen the bar
        // is 200 x 0.5 = 100 pixels high, so its top is at 960 - 100 = 860.
        const float h = 200 * c.scale;
        ExpectRect(engine::ScreenRectOf(bar), {0, c.height - h, static_cast<float>(c.width), h}, "bottom bar");
    }
    ui_test::CanvasFixture ui;
    // A match of 1 takes the scale from the height instead of the width, so the same tablet screen
    // gives 2048 / 1920 and no longer 1536 / 1080.
    ui.canvas.match = 1.0f;
    ui.engine.Extension<engine::Screen>().SetSize(1536, 2048);
    EXPECT_FLOAT_EQ(ui.canvas.ScaleFactor(), 2048.0f / 1920.0f) << "matching the height";
}

TEST(RectTransform, ObjectScaleShrinksTheElementAndItsChildrenAboutThePivot) {
    ui_test::CanvasFixture ui;
    engine::GameObject& popup = ui.Element("Popup", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}});
    engine::GameObject& close = ui.Box("Close", 300, 0, 100, 100, &popup);
    popup.SetLocalScale(0.5f);
    ExpectRect(engine::ScreenRectOf(popup), {440, 910, 200, 100}, "popup at half size about its centre");
    // The child shrinks about the popup's pivot at (540, 960), not its own. Unscaled, its corner
    // is at (640, 860); halving the distance to that pivot gives 540 + 50 = 590 and 960 - 50 =
    // 910.
    ExpectRect(engine::ScreenRectOf(close), {590, 910, 50, 50}, "its close button shrinks with it");
    EXPECT_EQ(*close.GetComponent<engine::RectTransform>()->LayoutRect(), (Rect{640, 860, 100, 100}))
        << "the layout rectangle ignores scales";
    popup.SetLocalScale(0.0f);
    // A scale of zero still yields a rectangle, only with no width, unlike an element off any
    // canvas, which yields none.
    EXPECT_EQ(engine::ScreenRectOf(close)->width, 0.0f) << "a popup growing in from nothing";
}

TEST(RectTransform, NoRectangleOffCanvasAndHiddenElementsAreNotVisited) {
    ui_test::CanvasFixture ui;
    engine::GameObject& loose = ui.engine.CreateObject("World");
    EXPECT_FALSE(engine::ScreenRectOf(loose).has_value());
    // Adding a RectTransform does not make a canvas: with none above the object, the lookup gives
    // null.
    EXPECT_EQ(loose.AddComponent<engine::RectTransform>().GetCanvas(), nullptr);

    engine::GameObject& a = ui.Box("A", 0, 0, 10, 10);
    engine::GameObject& b = ui.Box("B", 0, 0, 10, 10);
    // The child of B is made before the child of A, so creation order (A, B, B1, A1) differs from
    // the expected tree order, and a walk by creation would fail.
    ui.Box("B1", 0, 0, 5, 5, &b);
    ui.Box("A1", 0, 0, 5, 5, &a);
    std::vector<std::string> order;
    ui.canvas.ForEachShown([&order](engine::GameObject& o, const Rect&) { order.push_back(o.Name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "A", "A1", "B", "B1"})) << "tree order: parents first";
    // Hiding A must also drop A1, which is itself still active. The list is cleared first because
    // the callback only appends.
    a.SetActive(false);
    order.clear();
    ui.canvas.ForEachShown([&order](engine::GameObject& o, const Rect&) { order.push_back(o.Name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "B", "B1"}));
}

TEST(Canvas, DrawOrderBySortingOrderThenCreation) {
    // A bare engine replaces the canvas fixture here, since the fixture's own canvas would
    // otherwise appear in the compared lists.
    engine::Engine engine;
    auto& low = engine.CreateObject("Low").AddComponent<engine::Canvas>();
    auto& popups = engine.CreateObject("Popups").AddComponent<engine::Canvas>();
    auto& main = engine.CreateObject("Main").AddComponent<engine::Canvas>();
    popups.sortingOrder = 10;
    low.sortingOrder = -1;
    // The main canvas keeps its default order, which falls between -1 and 10, so it moves ahead of
    // the popups although it was created after them.
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&low, &main, &popups}));
    popups.Object().SetActive(false);
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&low, &main}));
}

TEST(Canvas, EqualOrdersDrawInTheWorldsOrderThroughNestingMovesAndDestruction) {
    engine::Engine engine;
    engine::GameObject& first = engine.CreateObject("First");
    engine::GameObject& second = engine.CreateObject("Second");
    auto& top = second.AddComponent<engine::Canvas>();
    // Made last, but under the first root: the world's walk reaches it before the second root.
    auto& nested = engine.CreateObject("Nested", &first).AddComponent<engine::Canvas>();
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&nested, &top}));
    // The sorting orders stay equal, so only the position in the tree decides. Moving the nested
    // canvas under the second root must change the result, even though no canvas was added or
    // removed.
    nested.Object().SetParent(&second);
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&top, &nested}))
        << "a child comes after its parent";
    engine::GameObject& hidden = engine.CreateObject("Hidden");
    hidden.SetActive(false);
    // The canvas is added while its object is hidden, so it must stay out of the list now and
    // still be found once the object is shown.
    auto& late = hidden.AddComponent<engine::Canvas>();
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&top, &nested}));
    hidden.SetActive(true);
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&top, &nested, &late}))
        << "a canvas shown for the first time joins";
    // Destroying the second root takes its own canvas and the one nested under it out at once,
    // before the frame frees them. Asking again after RunFrame checks that the list holds no
    // pointer to either once they are gone.
    engine.Destroy(second);
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&late})) << "gone as soon as destroyed";
    engine.RunFrame();
    EXPECT_EQ(engine::Canvas::InDrawOrder(engine), (std::vector<engine::Canvas*>{&late}));
}

}  // namespace
