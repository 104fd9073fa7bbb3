/*
 * Draws text through DrawText and DrawWorldText into an off-screen 480 × 320 surface and judges
 * the result by its pixels or by the text cache's counters. The fixture opens a software target
 * and builds a cache on its renderer and fonts; a test then clears, draws, and reads the surface
 * back as an Ink box of the pixels a predicate picked. Because ink adds up on the one shared
 * surface, a test must call Clear between two drawings it wants to compare. Expected sizes come
 * from the font in use, through LineSkip or a second reference drawing, rather than from fixed
 * glyph measures. The cache tests also call EndFrame after a round of drawing, so their counters
 * can be compared from frame to frame.
 */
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

// Ink boxes and pixel counts should describe the glyphs alone, so the comparisons draw without the
// shadow that default options would add.
constexpr engine::TextDrawOptions kNoShadow{.shadowAlpha = 0};

// Texts drawn with the software renderer on a 480 × 320 black surface, read back as pixels.
class TextDrawTest : public ::testing::Test {
protected:
    // The surface, the read-back buffer and the scan loops share these two sizes; changing them
    // also means revisiting the rectangles and anchors written out in the tests, such as the
    // anchor 240, 160 at the centre.
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    // Open has to succeed before anything else here: the fatal assertion leaves SetUp, so an empty
    // `fonts` is not dereferenced, and googletest then skips the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(target_.Open(kWidth, kHeight, error)) << error;
        renderer_ = target_.renderer;
        cache_.emplace(renderer_, *target_.fonts);
        Clear();
    }
    void TearDown() override {
        // The cache was built on target_'s renderer, so it is dropped here while that renderer
        // still exists; after a failed SetUp it is empty and reset does nothing.
        cache_.reset();
    }

    // Fills the whole surface with an opaque colour. The default is black because Bright counts
    // what stands out from black.
    void Clear(Rgb background = {0, 0, 0}) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(background.r), static_cast<Uint8>(background.g),
                               static_cast<Uint8>(background.b), 255);
        SDL_RenderClear(renderer_);
    }
    // Goes through a Text whose other fields keep their defaults, so fitting to the width stays as
    // Text sets it. Tests that need fitToWidth, minFontSize or protectedHead build their own Text
    // instead.
    void Draw(const std::string& markup, TextAlignment alignment, const Rect& rect, float scale = 1.0f,
              Color tint = {1, 1, 1, 1}, float fontSize = 40.0f) {
        Text text(markup);
        text.fontSize = fontSize;
        text.alignment = alignment;
        engine::DrawText(renderer_, *cache_, text, rect, scale, tint, engine::TextDrawOptions{.shadowAlpha = 0});
    }
    // Returns the rows top to bottom without padding, so pixel (x, y) is at y * kWidth + x. The
    // pitch is in bytes: 480 pixels of 4 bytes make 1920. A failed read is reported but does not
    // stop the test.
    std::vector<Uint32> Pixels() {
        std::vector<Uint32> pixels(static_cast<std::size_t>(kWidth * kHeight));
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0);
        return pixels;
    }
    // Splits each ARGB value into channels and adds the picked positions to one box; 0xFFC8280A,
    // for example, reaches the predicate as r 200, g 40, b 10. When nothing is picked the box
    // keeps its starting bounds and its width and height are meaningless, so check `count` before
    // relying on them.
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
        // The sum has to exceed 120, which leaves out the faintest smoothed edges: a grey of 40
        // per channel gives 120 and is skipped, 41 gives 123 and counts. It only works on a dark
        // background, since a light one would be picked whole.
        return Find([](Rgb c) { return c.r + c.g + c.b > 120; });
    }

    render_test::SoftwareTarget target_;  // owns the surface, the renderer and the fonts
    // Borrowed from target_, which destroys it; kept here to shorten the calls.
    SDL_Renderer* renderer_ = nullptr;
    // Optional because it can only be built once Open has supplied the renderer and the fonts.
    // Declared after target_, it is also destroyed before it.
    std::optional<engine::TextCache> cache_;
};

// Draws the same short text at the nine alignments and compares the gaps between the ink and the
// rectangle's edges.
TEST_F(TextDrawTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    const Rect rect{40, 30, 400, 260};
    struct Case {
        TextAlignment alignment;
        // These values are compared with == below, which is sound because 0, 0.5 and 1 are exact
        // as floats.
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
        // The rectangle covers columns 40 to 439 and rows 30 to 289, hence the inclusive lower and
        // exclusive upper limits.
        EXPECT_GE(ink.minX, 40);
        EXPECT_LT(ink.maxX, 440);
        EXPECT_GE(ink.minY, 30);
        EXPECT_LT(ink.maxY, 290);
        // The ink sits where the alignment says, to within the glyphs' side bearings.
        const float leftGap = static_cast<float>(ink.minX) - rect.x;
        // maxX is the last inked column, so the ink's right edge lies one further: with maxX 435
        // the gap is 440 - 436 = 4.
        const float rightGap = rect.x + rect.width - static_cast<float>(ink.maxX + 1);
        if (c.across == 0) { EXPECT_LT(leftGap, 8.0f); }
        if (c.across == 1) { EXPECT_LT(rightGap, 8.0f); }
        if (c.across == 0.5f) { EXPECT_NEAR(leftGap, rightGap, 4.0f); }
        const float topGap = static_cast<float>(ink.minY) - rect.y;
        const float bottomGap = rect.y + rect.height - static_cast<float>(ink.maxY + 1);
        // The vertical limits are wider than the horizontal ones because a line's height includes
        // room above and below capital letters, which the ink of "HHH" does not fill.
        if (c.down == 0) { EXPECT_LT(topGap, 20.0f); }
        if (c.down == 1) { EXPECT_LT(bottomGap, 20.0f); }
        if (c.down == 0.5f) { EXPECT_NEAR(topGap, bottomGap, 12.0f); }
    }
}

// Finds each run by its colour and compares the boxes: red must end before the untagged white word
// starts, and white before green starts. The strict thresholds leave out darker smoothed edge
// pixels.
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
    // Counts any trace of green or blue, not only strong ones: (1, 1, 0) times (1, 0, 1) is (1, 0,
    // 0), so both channels must stay at exactly 0.
    EXPECT_EQ(Find([](Rgb c) { return c.g > 0 || c.b > 0; }).count, 0);  // yellow × magenta is red

    Clear();
    Draw("Gold", TextAlignment::Center, rect, 1.0f, Color{1, 1, 1, 0});
    // The threshold is 0 instead of Bright's 120, so even a barely visible pixel fails the test.
    EXPECT_EQ(Find([](Rgb c) { return c.r + c.g + c.b > 0; }).count, 0);
    // Even with the default shadow on.
    Text text("Gold");
    engine::DrawText(renderer_, *cache_, text, rect, 1.0f, Color{1, 1, 1, 0});
    EXPECT_EQ(Find([](Rgb c) { return c.r + c.g + c.b > 0; }).count, 0);
}

// Compares three drawings of one size: a wide box, a narrow one, and a text with its own line
// break.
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

    // Heights are judged in line skips: the ink of n lines spans about n - 1 skips plus the height
    // of one line's ink, which is itself less than a skip. Two lines therefore fall between one
    // and two skips.
    const float lineSkip = cache_->LineSkip(30, false);
    EXPECT_LT(static_cast<float>(oneLine.Height()), lineSkip);
    // The narrow box ends at 20 + 150 = 170, so ink beyond that column in the wide box shows that
    // the words really had to wrap.
    EXPECT_GT(oneLine.maxX, 170);
    EXPECT_GT(static_cast<float>(wrapped.Height()), 2.5f * lineSkip);  // at least four short lines
    EXPECT_LE(wrapped.maxX, 170);
    EXPECT_GE(wrapped.minX, 20);
    EXPECT_GT(static_cast<float>(broken.Height()), lineSkip);
    EXPECT_LT(static_cast<float>(broken.Height()), 2.0f * lineSkip);
}

TEST_F(TextDrawTest, AWordWiderThanTheRectangleKeepsItsLine) {
    Text text("Unbreakable");
    text.fontSize = 40;
    // With fitting on, the word could be made smaller; turning it off leaves the plain overflow to
    // be tested.
    text.fitToWidth = false;
    engine::DrawText(renderer_, *cache_, text, Rect{200, 100, 60, 100}, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
    const Ink ink = Bright();
    EXPECT_LT(static_cast<float>(ink.Height()), cache_->LineSkip(40, false));
    // More than twice the 60-pixel box, so the word was neither cut nor shrunk to fit. The box
    // spans 200 to 260, which puts its middle at 230.
    EXPECT_GT(ink.Width(), 120);
    EXPECT_NEAR(ink.CenterX(), 230.0f, 4.0f);  // overflows both sides evenly
}

// ---- texts that fit their box ----

// A long suffix of letters no taller than digits: a line's ink is as tall as its size makes it,
// whichever letters are kept.
const std::string kSuffix = "xxxxxxxxxxxxxxxxxxxx";

// A text drawn with and without its box: how its ink compares.
struct InkCase {
    const char* name;
    std::string text;
    float boxWidth;
    float minSize;  // interface: canvas units; world: line pixels
    // What fitting should do: leave the ink equal to the unfitted drawing, make it lower while
    // still nearly filling the box, or stop at the minimum size and shorten the suffix.
    enum { AsItIs, Shrunk, AtMinimum } expect;
    std::string atMinimum = "";  // AtMinimum: a short text of the same shape, whose ink at the minimum size is as tall
};

// Draws each text twice in the same rectangle, first with fitting off for its natural ink and then
// with fitting on, and compares the two as the case expects.
TEST_F(TextDrawTest, InterfaceTextsFitTheWidthOfTheirRectangle) {
    const float size = 60;
    const std::vector<InkCase> cases = {
        {"fits as it is", "1.23K", 300, 30, InkCase::AsItIs},
        {"shrinks", "1.23abcd", 200, 30, InkCase::Shrunk},
        {"shrinks to its minimum, then its suffix gives way", "1.23" + kSuffix, 232, 30, InkCase::AtMinimum, "1.23x"},
        {"a word of several runs", "<b>$</b>1.23<color=#FFFFFF>" + kSuffix + "</color>", 232, 30, InkCase::AtMinimum,
         "<b>$</b>1.23x"},
        {"each word of a wrapped text", "Damage 1.23" + kSuffix, 232, 30, InkCase::AtMinimum, "Damage\n1.23x"},
    };
    for (const InkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Text text(c.text);
        text.fontSize = size;
        text.minFontSize = c.minSize;
        text.fitToWidth = false;
        // The height of 280 leaves plenty of room for lines, so the width is what limits the fit.
        const Rect rect{40, 20, c.boxWidth, 280};
        Clear();
        engine::DrawText(renderer_, *cache_, text, rect, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
        const Ink natural = Bright();
        text.fitToWidth = true;
        Clear();
        engine::DrawText(renderer_, *cache_, text, rect, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
        const Ink fitted = Bright();
        ASSERT_GT(fitted.count, 100);
        EXPECT_GE(fitted.minX, 40);
        EXPECT_LE(fitted.maxX, 40 + static_cast<int>(c.boxWidth)) << "inside the rectangle";
        if (c.expect == InkCase::AsItIs) {
            EXPECT_EQ(fitted.Width(), natural.Width());
            EXPECT_EQ(fitted.Height(), natural.Height());
        } else if (c.expect == InkCase::Shrunk) {
            EXPECT_LT(fitted.Height(), natural.Height());
            // Guards against shrinking too far: in the 200-wide box the ink must reach past column
            // 228, while the check above stops it at 240.
            EXPECT_GT(fitted.maxX, 40 + static_cast<int>(c.boxWidth) - 12) << "no smaller than it must";
        } else {
            // The reference has the same number of lines and letters of the same heights as the
            // shortened text, so its ink height at minSize is the one to expect. Comparing widths
            // would not work, because how much of the suffix remains depends on the font.
            Text reference(c.atMinimum);
            reference.fontSize = c.minSize;
            Clear();
            engine::DrawText(renderer_, *cache_, reference, rect, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
            EXPECT_NEAR(fitted.Height(), Bright().Height(), 1) << "drawn at the minimum size";
        }
    }
}

// A box of one line never wraps: a text too long for it shrinks onto its line (the laser row's
// "Damage: 4.28M" used to drop its amount onto the line below, over the next label). A box with
// room for more lines wraps, and the wrapped block shrinks until it is no taller than its box.
TEST_F(TextDrawTest, InterfaceTextsStayInsideTheirRectangleOnOneLineOrWrapped) {
    struct Case {
        const char* name;
        std::string text;
        Rect rect;
        float size;
        int lines;  // lines drawn
        bool shrunk;
    };
    // The taller boxes are built from the font's own line skip, so "room for two lines" holds
    // whatever font is found. The 44-high boxes are meant to hold one line of size 34.
    const float skip34 = cache_->LineSkip(34, false);
    const std::vector<Case> cases = {
        {"fits its line as it is", "Damage: 5", {40, 20, 270, 44}, 34, 1, false},
        {"a one-line box: shrinks onto its line", "Damage: 4.28M", {40, 20, 200, 44}, 34, 1, true},
        {"a one-line box, at its minimum: the suffix gives way, on one line", "Damage: 1.23" + kSuffix,
         {40, 20, 200, 44}, 34, 1, true},
        {"room for two lines: wraps at its size", "Damage: 4.28M", {40, 20, 200, 2 * skip34 + 4}, 34, 2, false},
        {"wrapped, too tall: shrinks until the block fits", "alpha beta gamma delta epsilon", {40, 20, 150, 2.5f * skip34},
         34, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text text(c.text);
        text.fontSize = c.size;
        text.alignment = TextAlignment::Left;
        Clear();
        engine::DrawText(renderer_, *cache_, text, c.rect, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
        const Ink ink = Bright();
        ASSERT_GT(ink.count, 50);
        EXPECT_GE(ink.minX, static_cast<int>(c.rect.x));
        EXPECT_LE(ink.maxX, static_cast<int>(c.rect.x + c.rect.width)) << "inside the rectangle's width";
        EXPECT_GE(ink.minY, static_cast<int>(c.rect.y));
        EXPECT_LE(ink.maxY, static_cast<int>(c.rect.y + c.rect.height)) << "inside the rectangle's height";
        // Lines by rows of ink: a row without ink between two with ink parts lines.
        const std::vector<Uint32> pixels = Pixels();
        int lines = 0;
        bool inLine = false;
        for (int y = 0; y < kHeight; ++y) {
            bool any = false;
            // One channel is enough because the text is white; the row scan stops at its first lit
            // pixel.
            for (int x = 0; x < kWidth && !any; ++x) any = (pixels[static_cast<std::size_t>(y * kWidth + x)] & 0xFF) > 40;
            // Counts the changes from an empty row to an inked one: ink, ink, empty, ink gives 2.
            // Lines whose ink touched or overlapped vertically would count as one.
            if (any && !inLine) ++lines;
            inLine = any;
        }
        EXPECT_EQ(lines, c.lines);
        Text natural(c.text);
        natural.fontSize = c.size;
        natural.fitToWidth = false;
        natural.alignment = TextAlignment::Left;
        Clear();
        // A rectangle 2000 wide keeps the text on one line. Ink past the surface's right edge is
        // lost, which is acceptable because only the height is used.
        engine::DrawText(renderer_, *cache_, natural, Rect{0, 0, 2000, 320}, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
        const int naturalHeight = Bright().Height();
        // Only one-line cases can be compared with the one-line natural drawing; a wrapped block
        // is higher for having more lines, so its `shrunk` value is not looked at.
        if (c.lines == 1) {
            if (c.shrunk) EXPECT_LT(ink.Height(), naturalHeight) << "drawn smaller than its size";
            else EXPECT_EQ(ink.Height(), naturalHeight) << "drawn at its size";
        }
    }
}

// Colours the number red and the suffix white, so the number's pixels can be counted apart from
// whatever follows them.
TEST_F(TextDrawTest, AShortenedInterfaceTextKeepsItsNumberWhole) {
    // The number in red: its ink at the minimum size is exactly that of the number drawn alone.
    Text alone("<color=#FF0000>12.3</color>");
    // Must equal the minFontSize used below, since the two red counts are compared exactly.
    alone.fontSize = 30;
    engine::DrawText(renderer_, *cache_, alone, Rect{40, 20, 400, 280}, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
    const Ink number = Find([](Rgb c) { return c.Reddish(); });
    ASSERT_GT(number.count, 50);
    // A box with room for little more than the number: the suffix gives way, the number does not.
    Text text("<color=#FF0000>12.3</color>" + kSuffix);
    text.fontSize = 60;
    text.minFontSize = 30;
    const Rect narrow{40, 20, 120, 280};
    Clear();
    engine::DrawText(renderer_, *cache_, text, narrow, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
    const Ink red = Find([](Rgb c) { return c.Reddish(); });
    const Ink all = Bright();
    // An equal count and width mean that the number was drawn at size 30 with no digit lost,
    // although the box holds little more than it.
    EXPECT_EQ(red.count, number.count);
    EXPECT_EQ(red.Width(), number.Width());
    EXPECT_GT(all.Width(), red.Width() + 20) << "an ellipsis follows it";
    EXPECT_LE(all.maxX, 160);
    // A head counted by hand overrides the number: none at all lets the ellipsis into it.
    text.protectedHead = 0;
    Clear();
    engine::DrawText(renderer_, *cache_, text, narrow, 1.0f, Color{1, 1, 1, 1}, kNoShadow);
    EXPECT_LT(Find([](Rgb c) { return c.Reddish(); }).count, number.count);
    // The box ends at 40 + 120 = 160, and giving up the number's protection must not let the text
    // run past it.
    EXPECT_LE(Bright().maxX, 160);
}

// The world counterpart of the rectangle test: the box is a width centred on the anchor, and sizes
// are line heights in pixels.
TEST_F(TextDrawTest, WorldTextsFitTheirBox) {
    const Vec2 anchor{240, 160};
    const float line = 60;
    const std::vector<InkCase> cases = {
        {"fits as it is", "1.23K", 300, 30, InkCase::AsItIs},
        {"shrinks", "1.23abcd", 180, 30, InkCase::Shrunk},
        {"shrinks to its minimum, then its suffix gives way", "1.23" + kSuffix, 150, 30, InkCase::AtMinimum, "1.23x"},
        {"a key ball's words", "next stage", 120, 20, InkCase::Shrunk},
        {"two lines at one size", "12\n1.23" + kSuffix, 150, 30, InkCase::AtMinimum, "12\n1.23x"},
    };
    for (const InkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        engine::DrawWorldText(renderer_, *cache_, c.text, anchor, line, TextMeshAlignment::Center, Color{1, 1, 1, 1});
        const Ink natural = Bright();
        Clear();
        engine::DrawWorldText(renderer_, *cache_, c.text, anchor, line, TextMeshAlignment::Center, Color{1, 1, 1, 1},
                              engine::WorldTextFit{c.boxWidth, c.minSize});
        const Ink fitted = Bright();
        ASSERT_GT(fitted.count, 50);
        // A box of 150 around x 240 reaches from 165 to 315; the right check uses maxX + 1 because
        // that is the outer edge of the last column.
        EXPECT_GE(static_cast<float>(fitted.minX), anchor.x - c.boxWidth * 0.5f);
        EXPECT_LE(static_cast<float>(fitted.maxX + 1), anchor.x + c.boxWidth * 0.5f) << "inside the box";
        // Shrinking must happen around the anchor, so the ink stays centred on it vertically at
        // whatever size results.
        EXPECT_NEAR(fitted.CenterY(), anchor.y, 4.0f);
        if (c.expect == InkCase::AsItIs) {
            EXPECT_EQ(fitted.Width(), natural.Width());
            EXPECT_EQ(fitted.Height(), natural.Height());
        } else if (c.expect == InkCase::Shrunk) {
            EXPECT_LT(fitted.Height(), natural.Height());
            // The ink must fill over four fifths of the box: more than 144 of 180, or 96 of 120.
            EXPECT_GT(static_cast<float>(fitted.Width()), c.boxWidth * 0.8f) << "no smaller than it must";
        } else {
            Clear();
            engine::DrawWorldText(renderer_, *cache_, c.atMinimum, anchor, c.minSize, TextMeshAlignment::Center, Color{1, 1, 1, 1});
            EXPECT_NEAR(fitted.Height(), Bright().Height(), 1) << "drawn at the minimum size";
        }
    }
}

// Runs the same two fitted texts through several frames and reads the cache's counters instead of
// pixels.
TEST_F(TextDrawTest, AFittedTextIsFittedAndMeasuredOnceWhileItDoesNotChange) {
    Text money("1.23abcdefghijklmnopqrst");
    money.fontSize = 60;
    money.minFontSize = 30;
    const std::string hitPoints = "4.56abcdefghijklmnopqrst";
    // One frame fits two texts, one by rectangle and one by box, and then closes the frame; this
    // is why the first frame counts 2 fits.
    auto frame = [&] {
        engine::DrawText(renderer_, *cache_, money, Rect{40, 20, 232, 100}, 1.0f, Color{1, 1, 1, 1});
        engine::DrawWorldText(renderer_, *cache_, hitPoints, Vec2{240, 220}, 60.0f, TextMeshAlignment::Center,
                              Color{1, 1, 1, 1}, engine::WorldTextFit{150, 30});
        cache_->EndFrame();
    };
    frame();
    const engine::TextCache::Stats first = cache_->GetStats();
    EXPECT_EQ(first.fits, 2u);
    EXPECT_GT(first.measures, 4u) << "shrinking and shortening measured candidates";
    for (int i = 0; i < 4; ++i) frame();
    const engine::TextCache::Stats later = cache_->GetStats();
    EXPECT_EQ(later.fits, first.fits) << "not fitted again";
    EXPECT_EQ(later.measures, first.measures) << "not measured again";
    EXPECT_EQ(later.misses, first.misses) << "not rendered again";

    money.text = "1.24abcdefghijklmnopqrst";
    frame();
    // Only `money` changed, so one fit is added; `hitPoints` still uses its earlier result.
    EXPECT_EQ(cache_->GetStats().fits, first.fits + 1) << "a changed text is fitted again";

    // Without the cache (the baseline of a drawing layer without one) every frame fits afresh.
    cache_->SetCaching(false);
    frame();
    frame();
    // One fit for the changed text plus two uncached frames of two texts each: 1 + 2 * 2 = 5 above
    // the first count.
    EXPECT_EQ(cache_->GetStats().fits, first.fits + 5);
}

// Draw's default size is 40, so a canvas scale of 2 and a size tag of 80 should both give letters
// of 80, twice the height of the first drawing. Bold is recognised by its thicker strokes, which
// cover more pixels.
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
    // Left alignment and an H at both sizes: the letter has a flat foot and nothing below the
    // baseline, so its lowest ink marks the baseline.
    Draw("<size=80>H</size>H", TextAlignment::Left, Rect{0, 0, 480, 320});
    const Ink big = Find([](Rgb c) { return c.r > 120; });
    // The bottom of both H's is the same row: find the lowest ink in the left and right halves.
    const std::vector<Uint32> pixels = Pixels();
    int bottomBig = -1, bottomSmall = -1;
    // The letters are 80 and 40 high, so their widths are about 2 to 1: with ink from column 4 and
    // 60 wide, the split falls at 4 + 40 = 44.
    const int split = big.minX + (big.Width() * 2) / 3;  // the big H takes about two thirds
    // Rows run downwards and each hit overwrites the last, so both variables end at the lowest
    // inked row of their half. A half without ink would stay at -1 and fail the comparison.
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
    // Two 60-unit cells starting at column 20 end at 140, so their middle is 80 for the narrow and
    // the wide letters alike.
    EXPECT_NEAR(narrow.CenterX(), 20.0f + 60.0f, 3.0f);
    EXPECT_NEAR(wide.CenterX(), 20.0f + 60.0f, 3.0f);
}

// Feeds in empty, oversized, malformed and non-numeric input. No pixels are checked: the calls
// have to return, and the cache has to stay within its byte limit at the end.
TEST_F(TextDrawTest, DegenerateTextsSizesAndRectanglesDrawSafely) {
    const Rect rect{0, 0, 480, 320};
    for (const char* markup : {"", " ", "\n\n", "<size=0>tiny</size>", "<size=100000>huge</size>", "<mspace=0>x</mspace>",
                               "\xFF\xFE bad bytes", "trailing spaces   \n  leading"}) {
        Draw(markup, TextAlignment::Center, rect);
        // The same text again in a rectangle with neither width nor height.
        Draw(markup, TextAlignment::TopLeft, Rect{10, 10, 0, 0});
    }
    Text text("Gold");
    engine::DrawText(renderer_, *cache_, text, rect, std::nanf(""), Color{1, 1, 1, 1});
    engine::DrawText(renderer_, *cache_, text, rect, 0.0f, Color{1, 1, 1, 1});
    engine::DrawWorldText(renderer_, *cache_, "12", Vec2{std::nanf(""), 0}, 40.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    engine::DrawWorldText(renderer_, *cache_, "12", Vec2{10, 10}, -5.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    engine::DrawWorldText(renderer_, *cache_, "\n", Vec2{10, 10}, 30.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    // Boxes of no width, a sliver, nonsense, and heads longer than their texts.
    for (const engine::WorldTextFit fit : {engine::WorldTextFit{std::nanf("")}, engine::WorldTextFit{0.01f},
                                           engine::WorldTextFit{-5.0f}, engine::WorldTextFit{40.0f, 1e9f, 1000},
                                           engine::WorldTextFit{40.0f, -3.0f, 0}})
        engine::DrawWorldText(renderer_, *cache_, "1.23abc\n\xFF\xFE", Vec2{10, 10}, 30.0f, TextMeshAlignment::Center,
                              Color{1, 1, 1, 1}, fit);
    Text boxed("<b>$</b>1.23abcdefgh <size=0>x</size>\xFF\xFE");
    // Crosses two extremes: a head of -1 goes with a minimum size far above the font size, while 0
    // and 1000 go with a negative minimum.
    for (const int head : {-1, 0, 1000}) {
        boxed.protectedHead = head;
        boxed.minFontSize = head < 0 ? 1e9f : -1.0f;
        engine::DrawText(renderer_, *cache_, boxed, Rect{10, 10, 1, 1}, 1.0f, Color{1, 1, 1, 1});
        engine::DrawText(renderer_, *cache_, boxed, Rect{10, 10, std::nanf(""), 20}, 1.0f, Color{1, 1, 1, 1});
    }
    cache_->EndFrame();
    // Spaces alone make no texture; whatever was made stays within the caps.
    EXPECT_LE(cache_->GetStats().bytes, cache_->Limits().maxBytes);
}

// The tags split the label into differently styled runs, so this checks reuse for a whole set of
// textures rather than a single one.
TEST_F(TextDrawTest, InterfaceTextRendersOnceAndIsReusedAcrossFrames) {
    Text label("<b>$</b>1.25K <color=#FFD700>x2</color>");
    label.fontSize = 48;
    for (int frame = 0; frame < 5; ++frame) {
        engine::DrawText(renderer_, *cache_, label, Rect{0, 0, 480, 320}, 1.0f, Color{1, 1, 1, 1});
        cache_->EndFrame();
    }
    const engine::TextCache::Stats stats = cache_->GetStats();
    EXPECT_GT(stats.misses, 0u);
    // The first of the five frames misses and the other four must hit: 3 textures, for example,
    // would give 3 misses and 12 hits. Any texture rendered again later breaks the ratio.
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
        // Adding the aligned share of the width to the left edge's offset should give 0. For ink
        // 60 wide, centred text starts at 210, so -30 + 30 = 0; right-aligned text starts at 180,
        // so -60 + 60 = 0.
        EXPECT_NEAR(fromAnchor + width * c.across, 0.0f, 5.0f);
        EXPECT_NEAR(ink.CenterY(), anchor.y, 5.0f);
    }
    Clear();
    engine::DrawWorldText(renderer_, *cache_, "12\n34", anchor, 40.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    const Ink block = Bright();
    // More than 56 pixels is too high for one line of 40, so the break produced a second line, and
    // the block as a whole stays centred on the anchor.
    EXPECT_GT(static_cast<float>(block.Height()), 1.4f * 40.0f);
    EXPECT_NEAR(block.CenterY(), anchor.y, 6.0f);
}

TEST_F(TextDrawTest, WorldTextHasADarkOutlineOverLightPictures) {
    // On black a dark outline could not be told from the background, so this test starts from
    // light grey.
    Clear({230, 230, 230});
    engine::DrawWorldText(renderer_, *cache_, "99", Vec2{240, 160}, 48.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    // Neither the grey background nor the white digits can be this dark, so the pixels found
    // belong to the outline.
    EXPECT_GT(Find([](Rgb c) { return c.r + c.g + c.b < 60; }).count, 60);
    // Faded out: nothing at all.
    Clear({230, 230, 230});
    engine::DrawWorldText(renderer_, *cache_, "99", Vec2{240, 160}, 48.0f, TextMeshAlignment::Center, Color{1, 1, 1, 0});
    // Compares with the exact background colour, so an outline that ignored the text's alpha would
    // show up here.
    EXPECT_EQ(Find([](Rgb c) { return c.r != 230 || c.g != 230 || c.b != 230; }).count, 0);
}

TEST_F(TextDrawTest, AGrowingBallKeepsItsNumberTexture) {
    // The ball's number is drawn every frame at a slightly different size.
    std::vector<int> heights;
    // Steps of 0.25 are exact in floats, so the loop includes 44 and draws 17 sizes.
    for (float pixels = 40.0f; pixels <= 44.0f; pixels += 0.25f) {
        Clear();
        engine::DrawWorldText(renderer_, *cache_, "1.5M", Vec2{240, 160}, pixels, TextMeshAlignment::Center, Color{1, 1, 1, 1});
        heights.push_back(Bright().Height());
        cache_->EndFrame();
    }
    // Seventeen sizes with at most two misses means that neighbouring sizes share a texture, which
    // is then scaled as it is drawn.
    EXPECT_LE(cache_->GetStats().misses, 2u);
    EXPECT_GT(heights.back(), heights.front());  // still drawn at the exact size
    Clear();
    engine::DrawWorldText(renderer_, *cache_, "1.5M", Vec2{240, 160}, 88.0f, TextMeshAlignment::Center, Color{1, 1, 1, 1});
    // The first height was taken at 40 pixels, so at 88 the ink should be 88 / 40 = 2.2 times as
    // high.
    EXPECT_NEAR(static_cast<float>(Bright().Height()) / static_cast<float>(heights.front()), 2.2f, 0.2f);
}

// Compares the measuring function with the texture the cache returns for the same text and size,
// so an overlay laid out by these measures matches what is drawn.
TEST_F(TextDrawTest, OverlayMeasureIsTheRealFontsSize) {
    const auto measure = engine::OverlayMeasure(*cache_);
    const Vec2 size = measure("FPS: 60", 30);
    const engine::TextTexture* texture = cache_->Get("FPS: 60", 30, false);
    // Fatal because the next check reads through the pointer.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(size, Vec2(static_cast<float>(texture->width), static_cast<float>(texture->height)));
    EXPECT_GT(measure("FPS: 60\nsecond line", 30).y, size.y);
}

}  // namespace
