// The world through the main camera: sprites where the camera projects them, in sorting order,
// hidden things not at all; lines and beams, particles, world texts and lights.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/text_cache.h"
#include "engine/visual/light.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "frame_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using frame_test::Rgb;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

class FrameWorldTest : public frame_test::FrameTest {
protected:
    // Makes an object with one sprite renderer and hands the renderer back, so a test can change
    // it between two draws. The reference is good only while the object lives.
    SpriteRenderer& AddSprite(const std::string& name, Vec3 position, Vec2 size, Color color, std::string sprite = "circle") {
        GameObject& object = engine_.CreateObject(name);
        object.SetPosition(position);
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.sprite = engine::Sprite{std::move(sprite)};
        renderer.size = size;
        renderer.color = color;
        return renderer;
    }
    // Searches the whole frame, so red in an unexpected place counts too.
    [[nodiscard]] int RedPixels() const { return Find([](Rgb c) { return c.Reddish(); }).count; }
    // Sets the name and the beam flag independently, which lets a test pair a beam's name with a
    // plain strip.
    static engine::Material LineMaterial(std::string name, bool beam) {
        engine::Material material(std::move(name));
        material.beam = beam;
        return material;
    }
};

// A red square picture: its placement shows exactly where the quad lands.
struct PlacementCase {
    const char* name;
    // Runs once the sprite stands at (1, 1, 0) with size 2 by 2, and before the frame is drawn.
    std::function<void(SpriteRenderer&)> arrange;
    std::vector<Vec3> red;     // world points that must show red
    std::vector<Vec3> notRed;  // and points that must not
};

// Probes points just inside and just outside the quad. Upright, the sprite at (1, 1) with size 2
// covers 0 to 2 on both axes: (0.2, 0.2) must be red, while (2.4, 1) lies 0.4 past the edge.
TEST_F(FrameWorldTest, SpritesLandWhereTheCameraProjectsTheirTransform) {
    const std::vector<PlacementCase> cases = {
        {"upright", [](SpriteRenderer&) {}, {{1, 1, 0}, {0.2f, 0.2f, 0}, {1.8f, 1.8f, 0}}, {{-1, -1, 0}, {2.4f, 1, 0}, {1, 2.4f, 0}}},
        {"moved and scaled by its object",
         [](SpriteRenderer& s) {
             // At half scale the 2 by 2 quad is 1 by 1 and covers x from -2 to -1 and y from -2.5
             // to -1.5. So (-1.1, -1.6) is just inside and (-0.8, -2) just outside; (1, 1) is
             // where it stood before the move.
             s.Object().SetPosition({-1.5f, -2, 0});
             s.Object().SetLocalScale(0.5f);
         },
         {{-1.5f, -2, 0}, {-1.1f, -1.6f, 0}},
         {{1, 1, 0}, {-0.8f, -2, 0}}},
        {"turned 45 degrees in the plane: a bar along the diagonal",
         [](SpriteRenderer& s) {
             // The bar reaches 2 units from its centre, which is about 1.41 on each axis once
             // turned, so an offset of 1.2 is still on it. The points 1.7 to the side would be red
             // if the turn were ignored.
             s.size = {4.0f, 0.4f};
             s.Object().SetRotation(engine::EulerDegrees({0, 0, 45}));
         },
         {{1 + 1.2f, 1 + 1.2f, 0}, {1 - 1.2f, 1 - 1.2f, 0}},
         {{1 + 1.7f, 1, 0}, {1 - 1.7f, 1, 0}}},
        {"under a scaled parent", [](SpriteRenderer& s) {
             GameObject& parent = s.GetEngine().CreateObject("Parent");
             parent.SetPosition({-1, 0, 0});
             parent.SetLocalScale(2.0f);
             // The local position is set after the parent, so the sprite sits on the parent's
             // origin (-1, 0). Its 0.5 size doubles to 1 and covers x from -1.5 to -0.5. Without
             // the parent's scale (-1.4, 0.4) would miss.
             s.Object().SetParent(&parent, false);
             s.Object().SetLocalPosition({0, 0, 0});
             s.size = {0.5f, 0.5f};
         },
         {{-1, 0, 0}, {-1.4f, 0.4f, 0}},
         {{-1.7f, 0, 0}, {1, 1, 0}}},
    };
    // Solid to its corners, because a disc would not reach points such as (0.2, 0.2). The sprite's
    // tint is white, so the red comes from the file.
    WriteSprite("square", 8, 8, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the case before, its camera and any parent included, which is why the camera is
        // added again below. Destroy only marks an object, and the frame that follows lets the
        // engine finish the removal.
        for (GameObject* root : engine_.Roots()) engine_.Destroy(*root);
        engine_.RunFrame();
        AddCamera();
        SpriteRenderer& sprite = AddSprite("Sprite", {1, 1, 0}, {2, 2}, {1, 1, 1, 1}, "square");
        c.arrange(sprite);
        Draw();
        for (Vec3 p : c.red) EXPECT_TRUE(AtWorld(p).Reddish()) << "at " << p.x << ", " << p.y;
        for (Vec3 p : c.notRed) EXPECT_FALSE(AtWorld(p).Reddish()) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(FrameWorldTest, FlipXMirrorsThePicture) {
    // Left half red, right half green.
    WriteSprite("halves", 16, 16, [](int x, int) { return x < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 255, 0, 255}; });
    AddCamera();
    // Four units wide, the picture spans x from -2 to 2. The probes at -1 and 1 fall in the middle
    // of its halves, far from the seam where the colours could mix.
    SpriteRenderer& sprite = AddSprite("Sprite", {0, 0, 0}, {4, 2}, {1, 1, 1, 1}, "halves");
    Draw();
    EXPECT_TRUE(AtWorld({-1, 0, 0}).Reddish());
    EXPECT_TRUE(AtWorld({1, 0, 0}).Greenish());
    // Changed on a renderer that has already been drawn, so the flip has to take effect on the
    // next frame.
    sprite.flipX = true;
    Draw();
    EXPECT_TRUE(AtWorld({-1, 0, 0}).Greenish());
    EXPECT_TRUE(AtWorld({1, 0, 0}).Reddish());
}

// Red covers x from -1 to 1 and green from -0.5 to 1.5, so the probe at 0.2 lies in both and shows
// whichever is drawn last. The orders go 0 and 0, then 1 and 0, then 1 and 2, and the winner
// changes each time.
TEST_F(FrameWorldTest, HigherSortingOrderCoversLowerAndEqualOrdersKeepCreationOrder) {
    AddCamera();
    SpriteRenderer& red = AddSprite("Red", {0, 0, 0}, {2, 2}, kRed);
    SpriteRenderer& green = AddSprite("Green", {0.5f, 0, 0}, {2, 2}, kGreen);
    Draw();
    EXPECT_TRUE(AtWorld({0.2f, 0, 0}).Greenish()) << "equal orders: the later-made draws on top";
    red.sortingOrder = 1;
    Draw();
    EXPECT_TRUE(AtWorld({0.2f, 0, 0}).Reddish());
    green.sortingOrder = 2;
    Draw();
    EXPECT_TRUE(AtWorld({0.2f, 0, 0}).Greenish());
}

TEST_F(FrameWorldTest, NothingOfTheWorldShowsWhenHiddenOrWithoutACamera) {
    struct Case {
        const char* name;
        // Applied after the scene is built and before the draw; null leaves the sprite showing.
        std::function<void(engine::Engine&, SpriteRenderer&, engine::Camera&)> hide;
    };
    // The control case proves that the scene does show red, without which a count of zero in the
    // others would mean nothing.
    const std::vector<Case> cases = {
        {"shown (the control case)", nullptr},
        {"renderer disabled", [](engine::Engine&, SpriteRenderer& s, engine::Camera&) { s.enabled = false; }},
        {"object inactive", [](engine::Engine&, SpriteRenderer& s, engine::Camera&) { s.Object().SetActive(false); }},
        {"parent inactive",
         [](engine::Engine& e, SpriteRenderer& s, engine::Camera&) {
             GameObject& parent = e.CreateObject("Parent");
             s.Object().SetParent(&parent);
             parent.SetActive(false);
         }},
        {"object being destroyed", [](engine::Engine& e, SpriteRenderer& s, engine::Camera&) { e.Destroy(s.Object()); }},
        {"transparent colour", [](engine::Engine&, SpriteRenderer& s, engine::Camera&) { s.color.a = 0; }},
        {"no usable camera", [](engine::Engine&, SpriteRenderer&, engine::Camera& c) { c.enabled = false; }},
        {"behind the camera", [](engine::Engine&, SpriteRenderer& s, engine::Camera&) { s.Object().SetPosition({0, 0, -20}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an engine of its own, so a disabled camera or inactive parent cannot
        // carry over. The fixture's engine is not drawn here.
        engine::Engine engine;
        // A new engine knows nothing of the fixture's screen, so the size is given again to match
        // the pixels being read.
        engine.Extension<engine::Screen>().SetSize(kWidth, kHeight);
        GameObject& cameraObject = engine.CreateObject("Main Camera");
        // The camera looks from z -10 towards the origin, so the case that moves the sprite to z
        // -20 puts it behind.
        cameraObject.SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<engine::Camera>();
        GameObject& object = engine.CreateObject("Sprite");
        auto& sprite = object.AddComponent<SpriteRenderer>();
        sprite.size = {3, 3};
        sprite.color = kRed;
        // Calling an empty std::function throws, so the control case has to skip this.
        if (c.hide) c.hide(engine, sprite, camera);
        // No engine frame runs between hiding and drawing, so the destroyed object is still
        // pending and the drawer itself has to leave it out.
        Drawer().Draw(engine);
        if (c.hide) {
            EXPECT_EQ(RedPixels(), 0);
        } else {
            // A disc 3 units across is about 166 pixels wide at 55.4 pixels a unit, or some 21,700
            // pixels in area. The bound asks for nearly the whole disc, not just a trace of red.
            EXPECT_GT(RedPixels(), 20000);
        }
    }
}

// Runs the same line as a beam and as a plain strip, since both have to take their colour from the
// gradient along their length, red at the bottom and blue at the top.
TEST_F(FrameWorldTest, ABeamCarriesItsGradientAlongItsLine) {
    AddCamera();
    for (const bool beam : {true, false}) {
        SCOPED_TRACE(beam ? "a beam" : "a plain strip");
        GameObject& object = engine_.CreateObject("Beam");
        auto& line = object.AddComponent<engine::LineRenderer>();
        line.SetPosition(0, {0, -4, 0});
        line.SetPosition(1, {0, 4, 0});
        // The strip reaches 0.15 to either side of its middle, so the probes at x 0.1 are still on
        // it.
        line.widthMultiplier = 0.3f;
        line.colorGradient = engine::Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1});
        line.materials = {LineMaterial("red_to_blue", beam)};
        Draw();
        // Beside the middle line: a beam's core is white hot.
        const Rgb start = AtWorld({0.1f, -3.5f, 0}), end = AtWorld({0.1f, 3.5f, 0}), middle = AtWorld({0.1f, 0, 0});
        // The probe at y -3.5 is 0.5 along a line of 8 units, one sixteenth of the way, so the
        // gradient there is still about 94 percent red. The far end mirrors this in blue, and
        // halfway both channels must show.
        EXPECT_GT(start.r, 150);
        EXPECT_GT(start.r, start.b + 100);
        EXPECT_GT(end.b, 150);
        EXPECT_GT(end.b, end.r + 100);
        EXPECT_GT(middle.r, 60);
        EXPECT_GT(middle.b, 60);
        // Off the line (well outside its glow) only the backdrop shows.
        EXPECT_LT(AtWorld({1.5f, 0, 0}).r, 40);
        EXPECT_LT(AtWorld({-1.5f, 0, 0}).r, 40);
        // Removes the beam before the plain strip is drawn in the same place; otherwise the second
        // round would read both.
        engine_.Destroy(object);
        engine_.RunFrame();
    }
}

// The material's beam flag alone makes a beam: its name does not matter.
TEST_F(FrameWorldTest, ABeamGlowsWiderThanAPlainStrip) {
    AddCamera();
    Draw();
    // Read from a frame without a line, so that the search below counts only what the line adds.
    const Rgb backdrop = At(kWidth / 2, kHeight / 2);
    // Draws one horizontal line with the given material, measures its thickness in pixels at the
    // middle of the screen, and removes it so that the next measurement starts from an empty
    // scene.
    auto widthOf = [&](const engine::Material& material) {
        GameObject& object = engine_.CreateObject("Line");
        auto& line = object.AddComponent<engine::LineRenderer>();
        line.SetPosition(0, {-4, 0, 0});
        line.SetPosition(1, {4, 0, 0});
        line.widthMultiplier = 0.4f;
        line.colorGradient = engine::Gradient::Constant({0, 1, 0, 1});
        line.materials = {material};
        Draw();
        // The search is one pixel column wide over the full height, so the spread from the top to
        // the bottom lit row is the thickness, glow included.
        const frame_test::Ink ink = Find([&](Rgb c) { return c.g > backdrop.g + 30; }, kWidth / 2, 0, kWidth / 2 + 1, kHeight);
        engine_.Destroy(object);
        engine_.RunFrame();
        return static_cast<float>(ink.maxY - ink.minY + 1);
    };
    const float strip = 0.4f * 55.4f;
    struct Case {
        const char* name;
        engine::Material material;
        bool wide;
    };
    const Case cases[] = {
        {"plain", LineMaterial("plain", false), false},
        {"a beam", LineMaterial("plain", true), true},
        {"a beam's name without the flag", LineMaterial("laser_green", false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float width = widthOf(c.material);
        if (c.wide) {
            EXPECT_GT(width, strip * 1.3f);
        } else {
            EXPECT_NEAR(width, strip, 3.0f);
        }
    }
}

// Tries the empty sprite name and three looks in turn. With speed zero the particles stay where
// the burst put them, so they can be searched for around their system.
TEST_F(FrameWorldTest, ParticlesShowWhereTheyAreInTheirColour) {
    AddCamera();
    for (const char* sprite : {"", "confetti", "spark", "circle"}) {
        SCOPED_TRACE(std::string("sprite '") + sprite + "'");
        GameObject& object = engine_.CreateObject("Burst");
        object.SetPosition({1, -2, 0});
        auto& system = object.AddComponent<engine::ParticleSystem>(engine::ParticleSettings{
            .looping = false, .emissionRate = 0, .burstCount = 40, .startLifetime = 2, .startSpeed = 0,
            .startSize = 0.5f, .startColor = {1, 0.9f, 0.1f, 1}, .shapeRadius = 0.6f, .randomSeed = 7,
            .sprite = engine::Sprite{sprite}});
        // No frame has run yet: the burst is there as soon as the component is added.
        ASSERT_EQ(system.ParticleCount(), 40u);
        Draw();
        // The start colour comes to about 255, 230, 26. The lower bounds leave room for soft
        // edges, and the blue limit keeps out white and grey.
        auto yellow = [](Rgb c) { return c.r > 120 && c.g > 110 && c.b < 90; };
        const Vec2 centre = ToScreen({1, -2, 0});
        // A particle starts at most 0.6 from the centre and is 0.5 across, so an unstretched one
        // ends within 0.85 units. A reach of 1.2 units, 66 pixels, leaves some slack.
        const int reach = static_cast<int>(1.2f * 55.4f);
        const int near = Find(yellow, static_cast<int>(centre.x) - reach, static_cast<int>(centre.y) - reach,
                              static_cast<int>(centre.x) + reach, static_cast<int>(centre.y) + reach).count;
        EXPECT_GT(near, 150);
        // The whole frame is searched again: an equal count means that nothing yellow lies outside
        // the box.
        EXPECT_EQ(Find(yellow).count, near) << "no particle far from its system";
        // The particles still exist at this point, so the drawer has to look at the flag and not
        // only at the count.
        system.enabled = false;
        Draw();
        EXPECT_EQ(Find(yellow).count, 0) << "a disabled system hides its particles";
        engine_.Destroy(object);
        engine_.RunFrame();
    }
}

TEST_F(FrameWorldTest, AWorldTextShowsAtItsAnchorInItsColour) {
    AddCamera();
    GameObject& object = engine_.CreateObject("Number");
    object.SetPosition({-1, 2, 0});
    auto& text = object.AddComponent<engine::TextMesh>();
    // Three equal digits give ink that is even from left to right, so the middle of the ink can
    // stand for the middle of the text.
    text.text = "888";
    text.color = {0.2f, 1, 0.2f, 1};
    text.fontSize = 60;
    text.worldUnitsPerPixel = 0.01f;  // 0.6 units: about 33 px a line
    Draw();
    const frame_test::Ink ink = Find([](Rgb c) { return c.Greenish(); });
    // Without any ink the bounding box means nothing, so the test stops before using it.
    ASSERT_GT(ink.count, 50);
    const Vec2 anchor = ToScreen({-1, 2, 0});
    EXPECT_NEAR((ink.minX + ink.maxX) * 0.5f, anchor.x, 4.0f);
    EXPECT_NEAR((ink.minY + ink.maxY) * 0.5f, anchor.y, 6.0f);
    // The line is about 33 pixels tall and three quarters of it, about 25, is expected as ink. The
    // wide tolerance allows for the font's own proportions.
    EXPECT_NEAR(static_cast<float>(ink.maxY - ink.minY), 0.6f * 55.4f * 0.75f, 10.0f) << "digits fill most of a line";
}

TEST_F(FrameWorldTest, AWorldTextWithABoxFitsItAtItsObjectsScale) {
    // A ball's number: an object at scale 100 whose text line is 0.008 of its own units (0.8 world
    // units, 44 px) and whose box is 0.016 of them (1.6 world units, 89 px).
    AddCamera();
    auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // Puts a text on an object at scale 100. Dividing the line height by the font size of 28 makes
    // one line `lineUnits` tall in the object's own units, so 0.008 comes out as 0.8 in the world.
    auto textOn = [&](const std::string& shown, float lineUnits, float fitWidth, float minLineHeight) -> engine::TextMesh& {
        GameObject& object = engine_.CreateObject("Ball");
        object.SetLocalScale(100.0f);
        auto& text = object.AddComponent<engine::TextMesh>();
        text.text = shown;
        text.color = {1, 1, 1, 1};
        text.fontSize = 28;
        text.worldUnitsPerPixel = lineUnits / 28.0f;
        text.fitWidth = fitWidth;
        text.minLineHeight = minLineHeight;
        return text;
    };
    // Draws one text alone and returns the extent of its ink. The object is gone before the next
    // call, so two results can be compared without one text lying over the other.
    auto inkOf = [&](const std::string& shown, float lineUnits, float fitWidth, float minLineHeight) {
        engine::TextMesh& text = textOn(shown, lineUnits, fitWidth, minLineHeight);
        Draw();
        const frame_test::Ink ink = Find(white);
        engine_.Destroy(text.Object());
        engine_.RunFrame();
        return ink;
    };
    // Measured through the projection, so the width limits below follow the camera.
    const float pixelsPerUnit = ToScreen({1, 0, 0}).x - ToScreen({0, 0, 0}).x;
    // 24 characters, far too long for the box. The short reference text uses the same characters,
    // which makes the ink heights of the two comparable.
    const std::string hitPoints = "1.23" + std::string(20, 'x');

    // A fit width of zero means no box, which shows how far the text runs by itself.
    const frame_test::Ink unboxed = inkOf(hitPoints, 0.008f, 0.0f, 0.0f);
    EXPECT_GT(static_cast<float>(unboxed.Width()), 3.0f * pixelsPerUnit) << "without a box it runs far past the ball";
    // The two limits are in different units: the fit width is in the object's own, 0.016 at scale
    // 100 being 1.6 in the world, while the minimum line height of 0.3 is already a world size.
    const frame_test::Ink boxed = inkOf(hitPoints, 0.008f, 0.016f, 0.3f);
    EXPECT_LE(static_cast<float>(boxed.Width()), 1.6f * pixelsPerUnit);
    EXPECT_NEAR(boxed.CenterX(), ToScreen({0, 0, 0}).x, 2.0f);
    // At its minimum, a line 0.3 world units tall: as tall as a short text drawn at that line.
    EXPECT_NEAR(boxed.Height(), inkOf("1.23x", 0.003f, 0.0f, 0.0f).Height(), 1);
    // No minimum given: half its line.
    EXPECT_NEAR(inkOf(hitPoints, 0.008f, 0.016f, 0.0f).Height(), inkOf("1.23x", 0.004f, 0.0f, 0.0f).Height(), 1);
    // A short number is drawn as it is.
    const frame_test::Ink shortNumber = inkOf("12", 0.008f, 0.016f, 0.3f);
    // Compared exactly, with no tolerance: a text that already fits must not be rescaled even
    // slightly.
    EXPECT_EQ(shortNumber.Width(), inkOf("12", 0.008f, 0.0f, 0.0f).Width());
    EXPECT_EQ(shortNumber.Height(), inkOf("12", 0.008f, 0.0f, 0.0f).Height());
}

// Draws twice because the skip has to hold on every frame while the warning must not repeat. The
// message has to name the object, so that the one with the wrong scale can be found.
TEST_F(FrameWorldTest, AWorldTextTallerThanTheScreenIsSkippedWithOneWarning) {
    test_support::LogCapture log;
    AddCamera();
    GameObject& object = engine_.CreateObject("Body");
    object.SetLocalScale(127.5f);  // a text under a scaled-up object, forgotten to be scaled down
    auto& text = object.AddComponent<engine::TextMesh>();
    text.text = "12";
    text.color = {0.2f, 1, 0.2f, 1};
    Draw();
    Draw();
    EXPECT_EQ(Find([](Rgb c) { return c.Greenish(); }).count, 0);
    EXPECT_EQ(log.Count("warning", {"world text", "Body"}), 1) << log.All();
}

TEST_F(FrameWorldTest, ALitLightGlowsAroundItsObject) {
    AddCamera();
    Draw();
    // The same point before the lamp exists; the later readings are judged against it and not
    // against a fixed colour.
    const Rgb dark = AtWorld({1, 1, 0});
    GameObject& object = engine_.CreateObject("Lamp");
    object.SetPosition({1, 1, 0});
    auto& light = object.AddComponent<engine::Light>();
    light.color = {1.0f, 0.6f, 0.2f, 1};
    light.range = 1.5f;
    Draw();
    const Rgb lit = AtWorld({1, 1, 0});
    // The rise shows that there is a glow, and red above blue shows that it has the lamp's own
    // orange tint.
    EXPECT_GT(lit.r, dark.r + 120);
    EXPECT_GT(lit.r, lit.b);
    // This point is about 4.2 units from the lamp, well beyond its range of 1.5.
    EXPECT_LT(AtWorld({-2, -2, 0}).r, dark.r + 10) << "outside its range";
    light.enabled = false;
    Draw();
    EXPECT_LT(AtWorld({1, 1, 0}).r, dark.r + 10);
}

// Two sprites share the missing name and two frames are drawn, so the name is met four times but
// may be reported once. The red has to come from the renderer's colour, as there is no picture to
// supply it.
TEST_F(FrameWorldTest, AnUnknownSpriteDrawsATintedSquareAndLogsOnce) {
    test_support::LogCapture log;
    AddCamera();
    AddSprite("A", {-1, 0, 0}, {1.5f, 1.5f}, kRed, "no_such_look");
    AddSprite("B", {1, 0, 0}, {1.5f, 1.5f}, kRed, "no_such_look");
    Draw();
    Draw();
    EXPECT_TRUE(AtWorld({-1, 0, 0}).Reddish());
    EXPECT_TRUE(AtWorld({1, 0.6f, 0}).Reddish()) << "square, not round: near the edge's middle";
    EXPECT_EQ(log.Count("warning", {"no_such_look"}), 1) << log.All();
}

// Compares the text cache's running totals after two equal frames: the second may add hits but no
// misses.
TEST_F(FrameWorldTest, AnUnchangedFrameRendersNoTextAgain) {
    AddCamera();
    for (int i = 0; i < 10; ++i) {
        GameObject& object = engine_.CreateObject("Number");
        object.SetPosition({-2.5f + 0.5f * static_cast<float>(i), 0, 0});
        auto& text = object.AddComponent<engine::TextMesh>();
        // Gives "0", "111", "222" up to "999", ten different texts, so none can be served from
        // another's entry and the first frame must miss at least ten times.
        text.text = std::to_string(i * 111);
        text.color = {1, 1, 1, 1};
    }
    Draw();
    // Copied by value, so the second draw cannot alter the numbers it is compared with.
    const auto first = Drawer().Texts().GetStats();
    Draw();
    const auto second = Drawer().Texts().GetStats();
    EXPECT_GE(first.misses, 10u);
    EXPECT_EQ(second.misses, first.misses);
    // One more hit for each of the ten texts shows that they were drawn from the cache and not
    // simply left out.
    EXPECT_GE(second.hits, first.hits + 10);
}

}  // namespace
