// Screenshots of a drawn frame, and the engine's own looks.

#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/sprite_renderer.h"
#include "frame_fixture.h"
#include "support/look_check.h"

namespace {

using frame_test::Rgb;

// Draws frames with the software renderer, saves them as PNG files and checks the result against
// the surface they came from, then checks the looks a fresh registry holds. The screenshot tests
// share the fixture's temporary data folder and call Draw first, so that the renderer has a frame
// to save. They cover a faithful copy, refusals that explain themselves, and a failed write over
// an earlier shot. The look tests need no engine or renderer, because they ask the registry
// directly for pictures and styles.
class FramePictureTest : public frame_test::FrameTest {};

TEST_F(FramePictureTest, AScreenshotReadsBackWithTheSamePixels) {
    AddCamera();
    auto& sprite = engine_.CreateObject("Disc").AddComponent<engine::SpriteRenderer>();
    sprite.sprite = engine::Sprite{"circle"};
    sprite.color = {1, 0.5f, 0.2f, 1};
    auto& line = engine_.CreateObject("Beam").AddComponent<engine::LineRenderer>();
    line.SetPosition(0, {-2, -4, 0});
    line.SetPosition(1, {1, 4, 0});
    line.widthMultiplier = 0.2f;
    engine::Material beam("blue");
    beam.beam = true;
    line.materials = {beam};
    Draw();
    const std::filesystem::path file = dataDir_ / "shot.png";
    std::string error;
    ASSERT_TRUE(engine::SaveScreenshot(renderer_, file, error)) << error;
    // The picture goes through a ".part" file beside the target; once the save succeeds, nothing
    // may be left under that name.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "shot.png.part"));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A loaded PNG can come in another layout, such as 24 bits a pixel. Converting to 32 bits
    // makes the Uint32 row access below valid.
    SDL_Surface* read = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->w, kWidth);
    ASSERT_EQ(read->h, kHeight);
    int different = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The pitch counts bytes, so the row offset is added before the cast to Uint32. With
            // 360 pixels of 4 bytes and no padding, row 2 starts at byte 2880.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(read->pixels) + y * read->pitch);
            Uint8 r, g, b;
            SDL_GetRGB(row[x], read->format, &r, &g, &b);
            // At reads the surface that was drawn on, so the file is compared with the frame
            // itself. PNG is lossless, which is why not one pixel may differ.
            const Rgb drawn = At(x, y);
            if (drawn.r != r || drawn.g != g || drawn.b != b) ++different;
        }
    SDL_FreeSurface(read);
    EXPECT_EQ(different, 0);
}

TEST_F(FramePictureTest, AScreenshotThatCannotBeWrittenSaysWhyAndLeavesNoFile) {
    Draw();
    struct Case {
        const char* name;
        std::filesystem::path file;
        const char* says;
    };
    std::filesystem::create_directories(dataDir_ / "folder");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // cases run.
    std::ofstream(dataDir_ / "plain-file") << "x";
    const Case cases[] = {
        {"missing folder", dataDir_ / "no" / "such" / "shot.png", "does not exist"},
        {"a folder as the name", dataDir_ / "folder", "is a folder: name the PNG file to write"},
        {"under a plain file", dataDir_ / "plain-file" / "shot.png", "is not a folder"},
        {"empty name", std::filesystem::path(), "the file name is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(engine::SaveScreenshot(renderer_, c.file, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // Besides its own reason, each message has to mention the screenshot, so that it makes
        // sense alone in a log.
        EXPECT_NE(error.find("screenshot"), std::string::npos) << error;
    }
    // A refused save must not create the missing folders on its way.
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "no"));
    std::string error;
    // A null renderer is refused with a message too, even though this path is writable.
    EXPECT_FALSE(engine::SaveScreenshot(nullptr, dataDir_ / "shot.png", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FramePictureTest, AFailedScreenshotKeepsTheEarlierFile) {
    Draw();
    const std::filesystem::path file = dataDir_ / "shot.png";
    std::string error;
    ASSERT_TRUE(engine::SaveScreenshot(renderer_, file, error)) << error;
    const auto before = std::filesystem::file_size(file);
    // The partial file's name is taken by a folder: the write fails before touching the shot.
    std::filesystem::create_directories(dataDir_ / "shot.png.part" / "blocker");
    // The "blocker" inside keeps that folder from being empty, so a plain remove cannot clear it
    // out of the way.
    EXPECT_FALSE(engine::SaveScreenshot(renderer_, file, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(std::filesystem::file_size(file), before);
    // An equal size alone would not show that the contents survived, so the file is decoded as
    // well.
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    EXPECT_NE(loaded, nullptr) << "still a whole picture";
    SDL_FreeSurface(loaded);
}

// Every look of the engine's own is a real picture: something drawn, smooth (partly covered)
// edges, a clear margin so neighbours in a filtered draw never bleed in.
TEST(EngineLooks, EveryNameHasASmoothPictureOfAUsableSize) {
    const engine::LookRegistry looks;
    for (const std::string& name : looks.Names()) {
        SCOPED_TRACE(name);
        const auto picture = looks.Paint(name);
        ASSERT_TRUE(picture.has_value());
        test_support::ExpectAUsablePicture(*picture);
    }
    EXPECT_FALSE(looks.Paint("no_such_look").has_value());
}

// The names the drawing layer draws with itself, and the generic looks with a style of their own.
TEST(EngineLooks, TheDrawingLayersOwnNamesHaveLooksInTheirStyles) {
    const engine::LookRegistry looks;
    for (std::string_view name : {engine::kDotLook, engine::kGlowLook, engine::kBeamLook, engine::kBeamGlowLook,
                                  engine::kCircleLook, engine::kPanelLook})
        EXPECT_TRUE(looks.Has(name)) << name;
    struct Case {
        const char* name;
        bool additive;
        engine::ParticleMotion particles;
        bool sliced;
    };
    const Case cases[] = {
        {"dot", true, engine::ParticleMotion::Plain, false},
        {"glow", true, engine::ParticleMotion::Plain, false},
        {"spark", true, engine::ParticleMotion::Streak, false},
        {"confetti", false, engine::ParticleMotion::Tumble, false},
        {"ring", true, engine::ParticleMotion::Plain, false},
        {"circle", false, engine::ParticleMotion::Plain, false},
        {"rounded", false, engine::ParticleMotion::Plain, true},
        {"pill", false, engine::ParticleMotion::Plain, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // StyleOf answers unknown names with a default style, so without this check a missing
        // "circle" could pass as a plain look.
        ASSERT_TRUE(looks.Has(c.name));
        const engine::LookStyle style = looks.StyleOf(c.name);
        EXPECT_EQ(style.additive, c.additive);
        EXPECT_EQ(style.particles, c.particles);
        // Only whether the look is sliced matters here; the size of the fraction is left open.
        EXPECT_EQ(style.sliceFraction > 0.0f, c.sliced);
    }
}

}  // namespace
