// Looks registered by name: the registry's own rules (adding, replacing, the order of names),
// and what the drawer makes of them: a registered name is drawn in its style, a file of the
// same name replaces its picture only, and particles move as their look's style says.

#include <array>
#include <atomic>
#include <fstream>
#include <string>

#include "engine/render/looks.h"
#include "engine/render/painter.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "frame_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::LookPicture;
using engine::LookRegistry;
using engine::LookStyle;
using engine::ParticleMotion;
using frame_test::Rgb;

// A square picture of `size` pixels in one colour, with soft edges.
engine::LookPainter SolidSquare(engine::paint::Rgba color, int size = 32) {
    // Captures by value because the painter is kept in the registry and runs long after this call
    // has returned. The box reaches 0.9 of the way from the centre to the picture's edge, leaving
    // a clear margin; the tests below count on that 0.9.
    return [color, size] {
        engine::paint::Painter paint(size, size);
        paint.Fill([](engine::paint::Point p) { return engine::paint::Box(p, {0, 0}, {0.9f, 0.9f}); }, color);
        return paint.Finish();
    };
}

constexpr engine::paint::Rgba kGreen{0, 1, 0, 1};
constexpr engine::paint::Rgba kRed{1, 0, 0, 1};
constexpr engine::paint::Rgba kWhite{1, 1, 1, 1};

// Gives each painter a different picture size, so that the width of a painted picture tells which
// registration is in force.
TEST(LookRegistry, AddsANameAfterTheEnginesOwnAndALaterAddReplacesItInPlace) {
    LookRegistry looks;
    // Taken before anything is added, as the order that the final comparison builds on.
    const std::vector<std::string> own = looks.Names();
    ASSERT_FALSE(own.empty());
    EXPECT_FALSE(looks.Has("gem"));
    EXPECT_FALSE(looks.Paint("gem").has_value());
    // Asking for the style of an unknown name is allowed and gives the default, while its picture
    // is an empty optional.
    EXPECT_EQ(looks.StyleOf("gem").additive, LookStyle{}.additive);

    looks.Add("gem", SolidSquare(kGreen, 32), {.additive = true, .particles = ParticleMotion::Streak});
    looks.Add("shard", SolidSquare(kRed, 48));
    ASSERT_TRUE(looks.Has("gem"));
    EXPECT_EQ(looks.Paint("gem")->width, 32);
    EXPECT_TRUE(looks.StyleOf("gem").additive);
    EXPECT_EQ(looks.StyleOf("gem").particles, ParticleMotion::Streak);

    // Leaving out the style does not keep the earlier one: the additive flag and the streak both
    // fall back to their defaults.
    looks.Add("gem", SolidSquare(kGreen, 64));  // its painter and style both replaced
    EXPECT_EQ(looks.Paint("gem")->width, 64);
    EXPECT_FALSE(looks.StyleOf("gem").additive);
    EXPECT_EQ(looks.StyleOf("gem").particles, ParticleMotion::Plain);

    looks.Add(std::string(engine::kGlowLook), SolidSquare(kRed, 40));  // the engine's own are replaceable too
    EXPECT_EQ(looks.Paint(engine::kGlowLook)->width, 40);

    // "gem" comes before "shard" although it was added again later, and the glow look stays among
    // the engine's own names without appearing twice.
    std::vector<std::string> expected = own;
    expected.push_back("gem");
    expected.push_back("shard");
    EXPECT_EQ(looks.Names(), expected) << "a replaced name keeps its place";
}

class LookDrawTest : public frame_test::FrameTest {
protected:
    // An empty sprite name is passed on unchanged to the renderer, and only the object gets
    // another name. The tests use it to draw the engine's circle look.
    engine::SpriteRenderer& AddSprite(const std::string& sprite, engine::Vec3 position, engine::Color color,
                                      int sortingOrder = 0) {
        engine::GameObject& object = engine_.CreateObject(sprite.empty() ? "Empty" : sprite);
        object.SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = engine::Sprite{sprite};
        renderer.size = {2, 2};
        renderer.color = color;
        renderer.sortingOrder = sortingOrder;
        return renderer;
    }
};

TEST_F(LookDrawTest, ANameTheGameRegistersIsDrawnWithItsPicture) {
    // Starts before the first draw, so that a warning about the new name would be caught.
    test_support::LogCapture log;
    looks_.Add("emerald", SolidSquare(kGreen));
    AddCamera();
    AddSprite("emerald", {0, 0, 0}, {1, 1, 1, 1});
    Draw();
    EXPECT_TRUE(AtWorld({0, 0, 0}).Greenish());
    // The sprite is 2 units wide and the painted box fills 0.9 of it, reaching 0.9 from the
    // centre, so 0.8 on both axes is just inside the corner.
    EXPECT_TRUE(AtWorld({0.8f, 0.8f, 0}).Greenish()) << "its own square, not the fallback's rounded corner";
    EXPECT_EQ(log.Count("warning", {"emerald"}), 0) << log.All();
}

TEST_F(LookDrawTest, ALaterRegistrationReplacesALookTheEnginesOwnToo) {
    looks_.Add("emerald", SolidSquare(kGreen));
    looks_.Add("emerald", SolidSquare(kRed));
    // Painted white, so the red seen below is the renderer's colour and the shape alone tells that
    // the look was replaced.
    looks_.Add(std::string(engine::kCircleLook), SolidSquare(kWhite));  // what an empty sprite draws
    AddCamera();
    AddSprite("emerald", {-1.5f, 0, 0}, {1, 1, 1, 1});
    AddSprite("", {1.5f, 0, 0}, {1, 0, 0, 1});
    Draw();
    EXPECT_TRUE(AtWorld({-1.5f, 0, 0}).Reddish());
    // 0.8 on both axes is about 1.13 from the centre, outside a disc of radius 1 but inside the
    // square.
    EXPECT_TRUE(AtWorld({1.5f + 0.8f, 0.8f, 0}).Reddish()) << "the empty sprite's disc became a square";
}

// The file's grey adds onto a red sprite below only if the look's additive style stays with it.
TEST_F(LookDrawTest, AFileReplacesAPaintedPictureAndKeepsTheLooksStyle) {
    looks_.Add("flash", SolidSquare(kGreen), {.additive = true});
    WriteSprite("flash", 4, 4, [](int, int) { return SDL_Color{128, 128, 128, 255}; });
    AddCamera();
    AddSprite("", {0, 0, 0}, {1, 0, 0, 1});
    // Sorting order 1 puts the flash over the red disc, so there is something beneath it to add
    // onto.
    AddSprite("flash", {0, 0, 0}, {1, 1, 1, 1}, 1);
    Draw();
    const Rgb drawn = AtWorld({0, 0, 0});
    // Adding gives 255 + 128 in red, which stops at 255, and 0 + 128 in green and blue. An opaque
    // grey drawn over the disc would leave red at 128.
    EXPECT_GT(drawn.r, 240) << "added onto the red, not covering it";
    EXPECT_NEAR(drawn.g, 128, 12) << "the file's grey, not the painted green";
    EXPECT_NEAR(drawn.b, 128, 12);
}

TEST_F(LookDrawTest, AFileThatDoesNotLoadLeavesThePaintedLookWithOneWarning) {
    looks_.Add("emerald", SolidSquare(kGreen));
    // The text has a picture's file name but cannot be decoded. It is written before the first
    // draw, so the drawer finds it when it looks the name up.
    std::ofstream(dataDir_ / "sprites" / "emerald.png") << "not a picture";
    test_support::LogCapture log;
    AddCamera();
    AddSprite("emerald", {0, 0, 0}, {1, 1, 1, 1});
    Draw();
    // The sprite must fall back to the painter registered under the name, not to the square drawn
    // for unknown names.
    EXPECT_TRUE(AtWorld({0, 0, 0}).Greenish());
    EXPECT_EQ(log.Count("warning", {"emerald.png"}), 1) << log.All();
}

// A look is painted once, by whichever comes first: the frame that first draws it, or the
// painting ahead after a shown frame. A first frame paints only what it shows.
TEST_F(LookDrawTest, AFramePaintsOnlyWhatItShowsAndTheRestIsPaintedAheadOnce) {
    struct Counted {
        const char* name;
        engine::paint::Rgba color;
        std::atomic<int> painted{0};
    };
    std::array<Counted, 3> counted{{{"emerald", kGreen}, {"ruby", kRed}, {"pearl", kWhite}}};
    for (Counted& look : counted)
        looks_.Add(look.name, [&look, paint = SolidSquare(look.color)] {
            ++look.painted;
            return paint();
        });
    AddCamera();
    AddSprite("emerald", {0, 0, 0}, {1, 1, 1, 1});
    Draw();
    EXPECT_TRUE(AtWorld({0, 0, 0}).Greenish());
    EXPECT_EQ(counted[0].painted, 1);
    EXPECT_EQ(counted[1].painted, 0) << "not shown, so not painted before the frame";
    EXPECT_EQ(counted[2].painted, 0);

    // The painting ahead runs behind the frames (natively on a thread of its own): the ruby may be
    // drawn before or while it gets there, and is painted once either way.
    Drawer().PaintAhead();
    AddSprite("ruby", {-2.0f, 0, 0}, {1, 1, 1, 1});
    Draw();
    EXPECT_TRUE(AtWorld({-2.0f, 0, 0}).Reddish());
    for (int i = 0; i < 2000 && counted[2].painted == 0; ++i) {
        Drawer().PaintAhead();
        SDL_Delay(5);
    }
    Drawer().PaintAhead();
    AddSprite("pearl", {2.0f, 0, 0}, {1, 0, 0, 1});  // white, tinted red
    Draw();
    EXPECT_TRUE(AtWorld({2.0f, 0, 0}).Reddish());
    for (const Counted& look : counted) EXPECT_EQ(look.painted, 1) << look.name;
}

// One particle flying straight up the screen, fast: plain it stays square; streaking it stretches
// along its flight; tumbling it turns and squashes.
TEST_F(LookDrawTest, ParticlesMoveAsTheirLooksStyleSays) {
    struct Case {
        const char* name;
        ParticleMotion motion;
    };
    const Case cases[] = {
        {"chip_plain", ParticleMotion::Plain},
        {"chip_streak", ParticleMotion::Streak},
        {"chip_tumble", ParticleMotion::Tumble},
    };
    // The same white picture goes in under three names that differ only in motion, so a difference
    // in shape can come only from the style.
    for (const Case& c : cases) looks_.Add(c.name, SolidSquare(kWhite), {.particles = c.motion});
    AddCamera();
    // Filled by the plain case and read by the tumbling one, so the plain case has to stay first
    // in the table.
    frame_test::Ink plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = engine_.CreateObject("Burst");
        // A single particle with no spread and no radius flies the same way in each round, which
        // leaves its shape as the one thing to measure.
        object.AddComponent<engine::ParticleSystem>(engine::ParticleSettings{
            .looping = false, .emissionRate = 0, .burstCount = 1, .startLifetime = 5, .startSpeed = 20,
            .startSize = 1.2f, .startColor = {1, 0, 0, 1}, .shapeRadius = 0, .spreadDegrees = 0, .randomSeed = 3,
            .sprite = engine::Sprite{c.name}});
        Draw();
        const frame_test::Ink ink = Find([](Rgb p) { return p.Reddish(); });
        ASSERT_GT(ink.count, 100);
        // The particle is 1.2 units across and the painted box fills 0.9 of it, about 60 pixels.
        const float side = 1.2f * 0.9f * 55.4f;
        switch (c.motion) {
            case ParticleMotion::Plain:
                plain = ink;
                EXPECT_NEAR(static_cast<float>(ink.Width()), side, 4.0f);
                EXPECT_NEAR(static_cast<float>(ink.Height()), side, 4.0f);
                break;
            case ParticleMotion::Streak:
                EXPECT_NEAR(static_cast<float>(ink.Width()), side, 4.0f);
                // A streak at this speed is 2.5 times as long as it is wide, about 150 pixels, and
                // its width stays as it was.
                EXPECT_NEAR(static_cast<float>(ink.Height()), side * 2.5f, 8.0f);
                break;
            case ParticleMotion::Tumble:
                // The pixel count is compared, not the bounding box, because turning can widen the
                // box even while the chip is squashed. The plain chip covers about 3,600 pixels,
                // so this one must stay below roughly 2,900.
                EXPECT_LT(ink.count, plain.count * 0.8) << "squashed across";
                break;
        }
        // Clears the chip away, or the next round would measure two at once.
        engine_.Destroy(object);
        engine_.RunFrame();
    }
}

}  // namespace
