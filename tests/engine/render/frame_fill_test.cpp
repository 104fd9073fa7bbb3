// The overdraw meter: what a polygon covers of the output, and what each layer of a frame counts
// (the backdrop once, a picture its drawn area, a round look its polygon, hidden things nothing).

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/frame_fill.h"
#include "engine/render/painter.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "frame_fixture.h"

namespace {

using engine::FillLayer;
using engine::Vec2;
using engine::Vec3;

TEST(CoveredPixels, CountsTheAreaCutToTheOutput) {
    struct Case {
        const char* name;
        std::vector<SDL_FPoint> corners;
        double pixels;
    };
    // On a 100 x 50 output.
    const std::vector<Case> cases = {
        {"a square inside", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}, 400},
        {"the same square the other way round", {{10, 30}, {30, 30}, {30, 10}, {10, 10}}, 400},
        {"half past the left edge", {{-10, 10}, {10, 10}, {10, 30}, {-10, 30}}, 200},
        {"over a corner: the quarter inside", {{90, 40}, {110, 40}, {110, 60}, {90, 60}}, 100},
        {"larger than the output: the output", {{-50, -50}, {150, -50}, {150, 100}, {-50, 100}}, 5000},
        {"wholly outside", {{120, 10}, {140, 10}, {140, 30}, {120, 30}}, 0},
        {"a triangle", {{0, 0}, {40, 0}, {0, 20}}, 400},
        {"a diamond over the top edge: its lower half", {{50, -10}, {60, 0}, {50, 10}, {40, 0}}, 100},
        {"too few corners", {{0, 0}, {40, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(engine::CoveredPixels(c.corners, 100, 50), c.pixels, 1e-3);
    }
}

class FrameFillTest : public frame_test::FrameTest {
protected:
    engine::SpriteRenderer& AddSprite(const std::string& sprite, Vec3 position, Vec2 size) {
        engine::GameObject& object = engine_.CreateObject(sprite);
        object.SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = engine::Sprite{sprite};
        renderer.size = size;
        renderer.color = {1, 0, 0, 1};
        return renderer;
    }
    // Output pixels of a world square `side` units wide, seen face on at the plane.
    [[nodiscard]] double SquarePixels(float side) const {
        const Vec2 a = ToScreen({0, 0, 0}), b = ToScreen({side, 0, 0});
        return std::pow(static_cast<double>(b.x - a.x), 2.0);
    }
    static engine::LookPainter Solid(float radius) {
        return [radius] {
            engine::paint::Painter paint(128, 128);
            paint.Fill([radius](engine::paint::Point p) { return engine::paint::Circle(p, {0, 0}, radius); },
                       engine::paint::Rgba{1, 1, 1, 1});
            return paint.Finish();
        };
    }
};

TEST_F(FrameFillTest, EachLayerCountsWhatItsDrawsCover) {
    looks_.Add("tile", Solid(2.0f));                         // fills its square
    looks_.Add("disc", Solid(1.0f), {.inkRadius = 1.0f});    // shows nothing outside its circle
    AddCamera();
    Draw();
    const double output = static_cast<double>(kWidth) * kHeight;
    EXPECT_DOUBLE_EQ(Drawer().LastFill().Of(FillLayer::Backdrop), output);
    EXPECT_DOUBLE_EQ(Drawer().LastFill().Total(), output) << "the backdrop alone";

    AddSprite("tile", {-1.5f, 0, 0}, {2, 2});
    Draw();
    const double tile = SquarePixels(2);
    EXPECT_NEAR(Drawer().LastFill().Of(FillLayer::Sprites), tile, tile * 1e-3);

    // The round look: the twelve-sided polygon round its circle, 12 tan(15 degrees) / 4 of its
    // square. Its middle shows, the corners of its square are never drawn.
    engine::SpriteRenderer& disc = AddSprite("disc", {1.5f, 0, 0}, {2, 2});
    Draw();
    const double polygon = tile * 12.0 * std::tan(3.14159265358979 / 12.0) / 4.0;
    EXPECT_NEAR(Drawer().LastFill().Of(FillLayer::Sprites), tile + polygon, tile * 1e-3);
    EXPECT_TRUE(AtWorld({1.5f, 0, 0}).Reddish());
    EXPECT_FALSE(AtWorld({1.5f + 0.9f, 0.9f, 0}).Reddish()) << "a corner of the disc's square";

    // Hidden: neither drawn nor counted.
    disc.enabled = false;
    Draw();
    EXPECT_NEAR(Drawer().LastFill().Of(FillLayer::Sprites), tile, tile * 1e-3);
    EXPECT_FALSE(AtWorld({1.5f, 0, 0}).Reddish());

    // A world text counts under its own layer, as much as its glyphs' pictures cover.
    EXPECT_EQ(Drawer().LastFill().Of(FillLayer::WorldTexts), 0.0);
    engine::GameObject& label = engine_.CreateObject("Label");
    auto& text = label.AddComponent<engine::TextMesh>();
    text.text = "88";
    text.fontSize = 30;
    text.worldUnitsPerPixel = 0.02f;
    Draw();
    EXPECT_GT(Drawer().LastFill().Of(FillLayer::WorldTexts), 0.0);
    EXPECT_LT(Drawer().LastFill().Of(FillLayer::WorldTexts), output * 0.1);
    EXPECT_NEAR(Drawer().LastFill().Of(FillLayer::Sprites), tile, tile * 1e-3) << "a new frame counts afresh";
}

TEST_F(FrameFillTest, AnOpaqueDiscHidesTheBackdropOnlyWhereItCovers) {
    looks_.Add("opaque", Solid(1.0f), {.inkRadius = 1.0f, .opaqueRadius = 0.95f});
    AddCamera();
    Draw();
    std::vector<frame_test::Rgb> bare;  // the backdrop alone, every pixel
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) bare.push_back(At(x, y));

    engine::SpriteRenderer& disc = AddSprite("opaque", {0, 0, 0}, {3, 3});
    Draw();
    const double output = static_cast<double>(kWidth) * kHeight;
    const double area = 3.14159265358979 * std::pow(0.95 * std::sqrt(SquarePixels(1.5f)), 2.0);
    const double backdrop = Drawer().LastFill().Of(FillLayer::Backdrop);
    EXPECT_LT(backdrop, output - 0.7 * area) << "most of the disc is not copied under it";
    EXPECT_GT(backdrop, output - area) << "nothing past the disc is left out";
    // The frame is the one the whole backdrop would give: the disc where it is, the backdrop
    // pixel for pixel everywhere else.
    const Vec2 centre = ToScreen({0, 0, 0});
    const float radius = std::sqrt(static_cast<float>(SquarePixels(1.5f)));
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y);
            if (d <= radius + 3.0f) continue;  // the disc's own soft edge, a texel wide
            const frame_test::Rgb now = At(x, y), was = bare[static_cast<std::size_t>(y) * kWidth + x];
            if (now.r != was.r || now.g != was.g || now.b != was.b) ++differing;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(AtWorld({0, 0, 0}).Reddish());
    EXPECT_TRUE(AtWorld({0.65f * 1.5f, 0.65f * 1.5f, 0}).Reddish()) << "inside its rim";

    // A disc that lets anything through hides nothing.
    disc.color.a = 0.9f;
    Draw();
    EXPECT_DOUBLE_EQ(Drawer().LastFill().Of(FillLayer::Backdrop), output);
}

}  // namespace
