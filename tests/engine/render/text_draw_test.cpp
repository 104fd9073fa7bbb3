#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_draw.h"
#include "engine/visual/overlay.h"
#include "software_target.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Text;
using engine::TextAlignment;
using engine::TextMeshAlignment;
using engine::Vec2;

using render_test::Ink;
using render_test::Rgb;

// Texts drawn with the software renderer on a 480 × 320 black surface, read back as pixels.
class TextDrawTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(target_.Open(kWidth, kHeight, error)) << error;
        renderer_ = target_.renderer;
        cache_.emplace(renderer_, *target_.fonts);
        Clear();
    }
    void TearDown() override {
        cache_.reset();
    }

    void Clear(Rgb background = {0, 0, 0}) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(background.r), static_cast<Uint8>(background.g),
                               static_cast<Uint8>(background.b), 255);
        SDL_RenderClear(renderer_);
    }
    void Draw(const std::string& markup, TextAlignment alignment, const Rect& rect, float scale = 1.0f,
              Color tint = {1, 1, 1, 1}, float fontSize = 40.0f) {
        Text text(markup);
        text.fontSize = fontSize;
        text.alignment = alignment;
        engine::DrawText(renderer_, *cache_, text, rect, scale, tint, engine::TextDrawOptions{.shadowAlpha = 0});
    }
    std::vector<Uint32> Pixels() {
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth * kHeight));
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0);
        return pixels;
    }
    Ink Find(const std::function<bool(Rgb)>& picks) {
        const std::vector<Uint32> pixels = Pixels();
        Ink ink;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Uint32 p = pixels[static_cast<std::size_t>(y * kWidth + x)];
                if (picks(Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)}))
                    ink.Add(x, y);
            }
        }
        return ink;
    }
    // Anything brighter than the black background.
    Ink Bright() {
        return Find([](Rgb c) { return c.r + c.g + c.b > 120; });
    }

    render_test::SoftwareTarget target_;  // owns the surface, the renderer and the fonts
    SDL_Renderer* renderer_ = nullptr;
    std::optional<engine::TextCache> cache_;
};

TEST_F(TextDrawTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    const Rect rect{40, 30, 400, 260};
    struct Case {
        TextAlignment alignment;
        float across;  // 0 left, 0.5 centre, 1 right
        float down;    // 0 top, 0.5 middle, 1 bottom
    };
    const std::vector<Case> cases = {
        {TextAlignment::TopLeft, 0, 0},    {TextAlignment::Top, 0.5f, 0},    {TextAlignment::TopRight, 1, 0},
        {TextAlignment::Left, 0, 0.5f},    {TextAlignment::Center, 0.5f, 0.5f}, {TextAlignment::Right, 1, 0.5f},
        {TextAlignment::BottomLeft, 0, 1}, {TextAlignment::Bottom, 0.5f, 1}, {TextAlignment::BottomRight, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Clear();
        Draw("HHH", c.alignment, rect);
        const Ink ink = Bright();
        ASSERT_GT(ink.count, 100);
        EXPECT_GE(ink.minX, 40);
        EXPECT_LT(ink.maxX, 440);
        EXPECT_GE(ink.minY, 30);
        EXPECT_LT(ink.maxY, 290);
        // The ink sits where the alignment says, to within the glyphs' side bearings.
        const float leftGap = static_cast<float>(ink.minX) - rect.x;
        const float rightGap = rect.x + rect.width - static_cast<float>(ink.maxX + 1);
        if (c.across == 0) { EXPECT_LT(leftGap, 8.0f); }
        if (c.across == 1) { EXPECT_LT(rightGap, 8.0f); }
        if (c.across == 0.5f) { EXPECT_NEAR(leftGap, rightGap, 4.0f); }
        const float topGap = static_cast<float>(ink.minY) - rect.y;
        const float bottomGap = rect.y + rect.height - static_cast<float>(ink.maxY + 1);
        if (c.down == 0) { EXPECT_LT(topGap, 20.0f); }
        if (c.down == 1) { EXPECT_LT(bottomGap, 20.0f); }
        if (c.down == 0.5f) { EXPECT_NEAR(topGap, bottomGap, 12.0f); }
    }
}

TEST_F(TextDrawTest, ColouredRunsShowTheirColoursInTextOrder) {
    Draw("<color=#FF0000>red</color> and <color=#00FF00>green</color>", TextAlignment::Center, Rect{0, 0, 480, 320});
    const Ink red = Find([](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; });
    const Ink green = Find([](Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; });
    const Ink white = Find([](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    ASSERT_GT(red.count, 30);
    ASSERT_GT(green.count, 30);
    ASSERT_GT(white.count, 30);
    EXPECT_LT(red.maxX, white.minX);
    EXPECT_LT(white.maxX, green.minX);
}

TEST_F(TextDrawTest, TintMultipliesAndZeroAlphaDrawsNothing) {
    const Rect rect{0, 0, 480, 320};
    Draw("<color=#FFFF00>Gold</color>", TextAlignment::Center, rect, 1.0f, Color{1, 0, 1, 1});
    EXPECT_GT(Find([](Rgb c) { return c.r > 200; }).count, 30);
    EXPECT_EQ(Find([](Rgb c) { return c.g > 0 || c.b > 0; }).count, 0);  // yellow × magenta is red

    Clear();
    Draw("Gold", TextAlignment::Center, rect, 1.0f, Color{1, 1, 1, 0});
    EXPECT_EQ(Find([](Rgb c) { return c.r + c.g + c.b > 0; }).count, 0);
    // Even with the default shadow on.
    Text text("Gold");
    engine::DrawText(renderer_, *cache_, text, rect, 1.0f, Color{1, 1, 1, 0});
    EXPECT_EQ(Find([](Rgb c) { return c.r + c.g + c.b > 0; }).count, 0);
}

TEST_F(TextDrawTest, WordsWrapBelowAndBreaksStartNewLines) {
    const std::string words = "alpha beta gamma delta";
    const float size = 30.0f;
    Draw(words, TextAlignment::TopLeft, Rect{20, 10, 440, 300}, 1.0f, {1, 1, 1, 1}, size);
    const Ink oneLine = Bright();
    Clear();
    Draw(words, TextAlignment::TopLeft, Rect{20, 10, 150, 300}, 1.0f, {1, 1, 1, 1}, size);
    const Ink wrapped = Bright();
    Clear();
    Draw("alpha\nbeta", TextAlignment::TopLeft, Rect{20, 10, 440, 300}, 1.0f, {1, 1, 1, 1}, size);
    const Ink broken = Bright();

    const float lineSkip = cache_->LineSkip(30, false);
    EXPECT_LT(static_cast<float>(oneLine.Height()), lineSkip);
    EXPECT_GT(oneLine.maxX, 170);
    EXPECT_GT(static_cast<float>(wrapped.Height()), 2.5f * lineSkip);  // at least four short lines
    EXPECT_LE(wrapped.maxX, 170);
    EXPECT_GE(wrapped.minX, 20);
    EXPECT_GT(static_cast<float>(broken.Height()), lineSkip);
    EXPECT_LT(static_cast<float>(broken.Height()), 2.0f * lineSkip);
}

TEST_F(TextDrawTest, AWordWiderThanTheRectangleKeepsItsLine) {
    Draw("Unbreakable", TextAlignment::Center, Rect{200, 100, 60, 100});
    const Ink ink = Bright();
    EXPECT_LT(static_cast<float>(ink.Height()), cache_->LineSkip(40, false));
    EXPECT_NEAR(ink.CenterX(), 230.0f, 4.0f);  // overflows both sides evenly
}

TEST_F(TextDrawTest, SizesFollowTagsBoldAndTheCanvasScale) {
    const Rect rect{0, 0, 480, 320};
    Draw("Hx", TextAlignment::Center, rect, 1.0f);
    const Ink small = Bright();
    Clear();
    Draw("Hx", TextAlignment::Center, rect, 2.0f);
    const Ink scaled = Bright();
    Clear();
    Draw("<size=80>Hx</size>", TextAlignment::Center, rect, 1.0f);
    const Ink tagged = Bright();
    Clear();
    Draw("<b>Hx</b>", TextAlignment::Center, rect, 1.0f);
    const Ink bold = Bright();

    EXPECT_NEAR(static_cast<float>(scaled.Height()) / static_cast<float>(small.Height()), 2.0f, 0.15f);
    EXPECT_NEAR(static_cast<float>(tagged.Height()), static_cast<float>(scaled.Height()), 2.0f);
    EXPECT_GT(bold.count, small.count);
}

TEST_F(TextDrawTest, MixedSizesShareOneBaseline) {
    Draw("<size=80>H</size>H", TextAlignment::Left, Rect{0, 0, 480, 320});
    const Ink big = Find([](Rgb c) { return c.r > 120; });
    // The bottom of both H's is the same row: find the lowest ink in the left and right halves.
    const std::vector<Uint32> pixels = Pixels();
    int bottomBig = -1, bottomSmall = -1;
    const int split = big.minX + (big.Width() * 2) / 3;  // the big H takes about two thirds
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if ((pixels[static_cast<std::size_t>(y * kWidth + x)] & 0xFF) < 120) continue;
            (x < split ? bottomBig : bottomSmall) = y;
        }
    }
    EXPECT_NEAR(bottomBig, bottomSmall, 1);
}

TEST_F(TextDrawTest, MonospaceRunsGiveEveryCharacterTheSameCell) {
    // Narrow and wide letters: without a fixed advance their widths differ a lot; with one,
    // each sits centred in a 60-unit cell, so both texts centre on the same column.
    const Rect rect{20, 0, 440, 320};
    Draw("<mspace=60>ii</mspace>", TextAlignment::Left, rect);
    const Ink narrow = Bright();
    Clear();
    Draw("<mspace=60>WW</mspace>", TextAlignment::Left, rect);
    const Ink wide = Bright();
    EXPECT_NEAR(narrow.CenterX(), 20.0f + 60.0f, 3.0f);
    EXPECT_NEAR(wide.CenterX(), 20.0f + 60.0f, 3.0f);
}

TEST_F(TextDrawTest, DegenerateTextsSizesAndRectanglesDrawSafely) {
    const Rect rect{0, 0, 480, 320};
    for (const char* markup : {"", " ", "\n\n", "<size=0>tiny</size>", "<size=100000>huge</size>", "<mspace=0>x</mspace>",
                               "\xFF\xFE bad bytes", "trailing spaces   \n  leading"}) {
        Draw(markup, TextAlignment::Center, rect);
        Draw(markup, TextAlignment::TopLeft, Rect{10, 10, 0, 0});
    }
    Text text("Gold");
    engine::DrawText(renderer_, *cache_, text, rect, std::nanf(""), Color{1, 1, 1, 1});
    engine::DrawText(renderer_, *cache_, text, rect, 0.0f, Color{1, 1, 1, 1});
    engine::DrawWorldText(renderer_, *cache_, "12", Vec2{std::nanf(""), 0}, 40.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    engine::DrawWorldText(renderer_, *cache_, "12", Vec2{10, 10}, -5.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    engine::DrawWorldText(renderer_, *cache_, "\n", Vec2{10, 10}, 30.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    cache_->EndFrame();
    // Spaces alone make no texture; whatever was made stays within the caps.
    EXPECT_LE(cache_->GetStats().bytes, cache_->Limits().maxBytes);
}

TEST_F(TextDrawTest, InterfaceTextRendersOnceAndIsReusedAcrossFrames) {
    Text label("<b>$</b>1.25K <color=#FFD700>x2</color>");
    label.fontSize = 48;
    for (int frame = 0; frame < 5; ++frame) {
        engine::DrawText(renderer_, *cache_, label, Rect{0, 0, 480, 320}, 1.0f, Color{1, 1, 1, 1});
        cache_->EndFrame();
    }
    const engine::TextCache::Stats stats = cache_->GetStats();
    EXPECT_GT(stats.misses, 0u);
    EXPECT_EQ(stats.hits, stats.misses * 4);
}

TEST_F(TextDrawTest, WorldTextSitsOnItsAnchorAsItsAlignmentSays) {
    const Vec2 anchor{240, 160};
    struct Case {
        TextMeshAlignment alignment;
        float across;
    };
    for (const Case c : {Case{TextMeshAlignment::Left, 0}, Case{TextMeshAlignment::Center, 0.5f}, Case{TextMeshAlignment::Right, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Clear();
        engine::DrawWorldText(renderer_, *cache_, "888", anchor, 40.0f, c.alignment, Color{1, 1, 1, 1});
        const Ink ink = Bright();
        ASSERT_GT(ink.count, 100);
        const float fromAnchor = static_cast<float>(ink.minX) - anchor.x;
        const float width = static_cast<float>(ink.Width());
        EXPECT_NEAR(fromAnchor + width * c.across, 0.0f, 5.0f);
        EXPECT_NEAR(ink.CenterY(), anchor.y, 5.0f);
    }
    Clear();
    engine::DrawWorldText(renderer_, *cache_, "12\n34", anchor, 40.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    const Ink block = Bright();
    EXPECT_GT(static_cast<float>(block.Height()), 1.4f * 40.0f);
    EXPECT_NEAR(block.CenterY(), anchor.y, 6.0f);
}

TEST_F(TextDrawTest, WorldTextHasADarkOutlineOverLightPictures) {
    Clear({230, 230, 230});
    engine::DrawWorldText(renderer_, *cache_, "99", Vec2{240, 160}, 48.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    EXPECT_GT(Find([](Rgb c) { return c.r + c.g + c.b < 60; }).count, 60);
    // Faded out: nothing at all.
    Clear({230, 230, 230});
    engine::DrawWorldText(renderer_, *cache_, "99", Vec2{240, 160}, 48.0f, TextMeshAlignment::Center, Color{1, 1, 1, 0});
    EXPECT_EQ(Find([](Rgb c) { return c.r != 230 || c.g != 230 || c.b != 230; }).count, 0);
}

TEST_F(TextDrawTest, AGrowingBallKeepsItsNumberTexture) {
    // The ball's number is drawn every frame at a slightly different size.
    std::vector<int> heights;
    for (float pixels = 40.0f; pixels <= 44.0f; pixels += 0.25f) {
        Clear();
        engine::DrawWorldText(renderer_, *cache_, "1.5M", Vec2{240, 160}, pixels, TextMeshAlignment::Center, Color{1, 1, 1, 1});
        heights.push_back(Bright().Height());
        cache_->EndFrame();
    }
    EXPECT_LE(cache_->GetStats().misses, 2u);
    EXPECT_GT(heights.back(), heights.front());  // still drawn at the exact size
    Clear();
    engine::DrawWorldText(renderer_, *cache_, "1.5M", Vec2{240, 160}, 88.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    EXPECT_NEAR(static_cast<float>(Bright().Height()) / static_cast<float>(heights.front()), 2.2f, 0.2f);
}

TEST_F(TextDrawTest, OverlayMeasureIsTheRealFontsSize) {
    const auto measure = engine::OverlayMeasure(*cache_);
    const Vec2 size = measure("FPS: 60", 30);
    const engine::TextTexture* texture = cache_->Get("FPS: 60", 30, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(size, Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)));
    EXPECT_GT(measure("FPS: 60\nsecond line", 30).y, size.y);
}

}  // namespace
