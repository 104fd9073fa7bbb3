/*
 * Exercises the text cache against a real software renderer, so textures, byte counts and pixels
 * are the genuine ones. A test builds a cache through the fixture's Cache(), asks it for texts
 * with Get, closes frames with EndFrame and then reads the counters from GetStats. Eviction is
 * checked after EndFrame, since entries and bytes may pile up beyond the limits while a frame is
 * still running. Two tests go on to draw a texture and inspect the surface, and the last one
 * checks the pure size-rounding function without a renderer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/text_cache.h"
#include "software_target.h"

namespace {

using engine::FontLibrary;
using engine::TextCache;
using engine::TextCacheLimits;
using engine::TextTexture;

// A software renderer on a surface (no video driver needed) and the game's fonts.
class TextCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure here makes gtest skip the test body, so the tests may use the pointers
        // below without checking them.
        ASSERT_TRUE(target_.Open(256, 128, error)) << error;
        surface_ = target_.surface;
        renderer_ = target_.renderer;
        fonts_ = &*target_.fonts;
    }
    void TearDown() override {
        // The cache was built from the renderer and fonts that target_ owns, so it has to go while
        // they still exist.
        cache_.reset();
    }
    TextCache& Cache(TextCacheLimits limits = {}) {
        // A second call destroys the earlier cache in place: its textures, counters and every
        // TextTexture pointer it gave out are gone, and the new one counts from zero.
        cache_.emplace(renderer_, *fonts_, limits);
        return *cache_;
    }
    // Copies `texture` onto the black surface at (0, 0) tinted `tint` and reads the pixels back.
    std::vector<Uint32> DrawOnBlack(const TextTexture& texture, SDL_Color tint = {255, 255, 255, 255}) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Colour and alpha modulation stay set on the texture, which the cache shares between
        // callers, so both are set before each copy instead of trusting what the last draw left.
        SDL_SetTextureColorMod(texture.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture.texture, tint.a);
        const SDL_Rect dst{0, 0, texture.width, texture.height};
        SDL_RenderCopy(renderer_, texture.texture, nullptr, &dst);
        std::vector<Uint32> pixels(static_cast<std::size_t>(surface_->w * surface_->h));
        // The last argument is the row pitch in bytes: four per ARGB8888 pixel, 1024 for the
        // 256-pixel surface. EXPECT is used because ASSERT returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), surface_->w * 4), 0);
        return pixels;
    }

    render_test::SoftwareTarget target_;  // owns the surface, the renderer and the fonts
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    FontLibrary* fonts_ = nullptr;
    // Optional because the renderer a cache needs exists only after SetUp.
    std::optional<TextCache> cache_;
};

TEST_F(TextCacheTest, ReusesOneTextureAcrossFramesWhileItIsInUse) {
    TextCache& cache = Cache();
    const TextTexture* first = cache.Get("$1.25K", 32, true);
    ASSERT_NE(first, nullptr);
    // The handle is copied so that later frames are compared with the original value and not with
    // whatever the entry holds by then.
    SDL_Texture* texture = first->texture;
    EXPECT_GT(first->width, 0);
    EXPECT_GT(first->height, 0);
    for (int frame = 0; frame < 200; ++frame) {
        // The frame is closed before the Get, so each of the 200 hits must come from an entry that
        // outlived a frame boundary. The Get then marks the entry as used again, which keeps its
        // idle count from building up.
        cache.EndFrame();
        const TextTexture* again = cache.Get("$1.25K", 32, true);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->texture, texture);
    }
    const TextCache::Stats stats = cache.GetStats();
    EXPECT_EQ(stats.misses, 1u);
    EXPECT_EQ(stats.hits, 200u);
    EXPECT_EQ(stats.alive, 1u);
    // Four bytes a pixel. Reading first here also relies on the entry staying at the same address
    // as long as it is alive.
    EXPECT_EQ(stats.bytes, static_cast<std::size_t>(first->width * first->height * 4));
}

TEST_F(TextCacheTest, EachKeyPartMakesItsOwnTexture) {
    TextCache& cache = Cache();
    struct Case {
        const char* text;
        int size;
        bool bold;
        int outline;
    };
    // Each case after the first differs from it in exactly one part: text, size, weight or
    // outline. A part left out of the key would make two cases share a texture.
    const std::vector<Case> cases = {
        {"12", 30, false, 0}, {"13", 30, false, 0}, {"12", 31, false, 0}, {"12", 30, true, 0}, {"12", 30, false, 2},
    };
    std::set<SDL_Texture*> textures;
    for (const Case& c : cases) {
        const TextTexture* texture = cache.Get(c.text, c.size, c.bold, c.outline);
        ASSERT_NE(texture, nullptr) << c.text;
        textures.insert(texture->texture);
    }
    // The set folds equal handles together, so one shared texture would leave four instead of
    // five.
    EXPECT_EQ(textures.size(), cases.size());
    EXPECT_EQ(cache.GetStats().misses, cases.size());
    // Sizes outside the font's range share the clamped entry.
    EXPECT_EQ(cache.Get("12", 0, false), cache.Get("12", FontLibrary::kMinPixelSize, false));
}

TEST_F(TextCacheTest, EmptyTextsMakeNothing) {
    TextCache& cache = Cache();
    // A null result is the normal answer for a text with nothing to draw, so callers have to check
    // for it. Line breaks alone count as nothing too.
    EXPECT_EQ(cache.Get("", 30, false), nullptr);
    EXPECT_EQ(cache.Get("\n\n", 30, false), nullptr);
    EXPECT_EQ(cache.Measure("", 30, false).x, 0.0f);
    EXPECT_EQ(cache.GetStats().alive, 0u);
}

TEST_F(TextCacheTest, FreesTexturesUnusedForItsFrameLimit) {
    TextCache& cache = Cache(TextCacheLimits{.idleFrames = 3});
    ASSERT_NE(cache.Get("gone soon", 24, false), nullptr);
    ASSERT_NE(cache.Get("kept", 24, false), nullptr);
    // Closes the frame in which both texts were used. The idle count of "gone soon" therefore
    // starts with the first pass of the loop, and the alive counts run 2, 2, 1.
    cache.EndFrame();
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_NE(cache.Get("kept", 24, false), nullptr);
        cache.EndFrame();
        // "gone soon" survives two frames without a Get and goes at the end of the third.
        EXPECT_EQ(cache.GetStats().alive, frame < 3 ? 2u : 1u) << "frame " << frame;
    }
    // Two misses so far. "kept" is still cached and leaves the count at 2, while "gone soon" has
    // to be rendered again and makes it 3.
    const std::size_t misses = cache.GetStats().misses;
    ASSERT_NE(cache.Get("kept", 24, false), nullptr);
    EXPECT_EQ(cache.GetStats().misses, misses);
    ASSERT_NE(cache.Get("gone soon", 24, false), nullptr);
    EXPECT_EQ(cache.GetStats().misses, misses + 1);
}

TEST_F(TextCacheTest, StaysBoundedUnderThousandsOfDistinctStrings) {
    // Ever-changing numbers: a fresh string every Get.
    const TextCacheLimits limits{.idleFrames = 60, .maxBytes = 2u * 1024u * 1024u, .maxEntries = 500};
    // At 25 new strings a frame, 60 idle frames would let 1500 entries gather. The idle limit
    // alone cannot hold the cap of 500, so the caps themselves must evict.
    TextCache& cache = Cache(limits);
    int n = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // The LL keeps the product in 64 bits: the last value, 1000003 times 9999, is about ten
        // billion and would overflow an int.
        for (int i = 0; i < 25; ++i) cache.Get(std::to_string(1000003LL * n++), 40, true, 3);
        cache.EndFrame();
        const TextCache::Stats stats = cache.GetStats();
        ASSERT_LE(stats.alive, limits.maxEntries) << "frame " << frame;
        ASSERT_LE(stats.bytes, limits.maxBytes) << "frame " << frame;
    }
    // A burst far beyond the caps within one frame is trimmed at its end.
    for (int i = 0; i < 3000; ++i) cache.Get("burst " + std::to_string(i), 20, false);
    cache.EndFrame();
    EXPECT_LE(cache.GetStats().alive, limits.maxEntries);
    EXPECT_LE(cache.GetStats().bytes, limits.maxBytes);
}

TEST_F(TextCacheTest, ByteCapEvictsLeastRecentlyUsedFirst) {
    // Digits share one advance, so these textures are the same size.
    TextCache& cache = Cache();
    const TextTexture* probe = cache.Get("1111", 40, false);
    ASSERT_NE(probe, nullptr);
    // Taken before Clear, which ends the life of the entry probe points to.
    const std::size_t one = static_cast<std::size_t>(probe->width * probe->height * 4);
    cache.Clear();

    // Room for exactly two textures, so a third one forces a single eviction at the end of the
    // frame. The new cache replaces the probing one and starts with no misses.
    TextCache& capped = Cache(TextCacheLimits{.maxBytes = one * 2});
    capped.Get("1111", 40, false);  // oldest
    capped.Get("2222", 40, false);
    capped.EndFrame();
    capped.Get("1111", 40, false);  // touched again: now the newest
    capped.Get("3333", 40, false);
    capped.EndFrame();
    EXPECT_LE(capped.GetStats().bytes, one * 2);
    // Three misses by now, one per text. "2222" was last used in the first frame and is the one to
    // go, so "1111" leaves the count at 3 and "2222" raises it to 4.
    const std::size_t misses = capped.GetStats().misses;
    capped.Get("1111", 40, false);
    EXPECT_EQ(capped.GetStats().misses, misses) << "the recently used text was evicted";
    capped.Get("2222", 40, false);
    EXPECT_EQ(capped.GetStats().misses, misses + 1) << "the least recently used text was kept";
}

TEST_F(TextCacheTest, WithCachingOffEveryGetRendersAfreshAndFrameEndFreesIt) {
    TextCache& cache = Cache();
    cache.Get("warm", 30, false);
    cache.SetCaching(false);
    EXPECT_EQ(cache.GetStats().alive, 0u);  // switching drops what was cached
    // Uncached textures still live until EndFrame, so a and b are both valid while they are
    // compared.
    const TextTexture* a = cache.Get("42", 30, false);
    const TextTexture* b = cache.Get("42", 30, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->texture, b->texture);
    EXPECT_EQ(a->width, b->width);
    // The counters survive the switch: one miss for "warm" and two for "42".
    EXPECT_EQ(cache.GetStats().misses, 3u);
    EXPECT_EQ(cache.GetStats().hits, 0u);
    EXPECT_EQ(cache.GetStats().alive, 2u);
    cache.EndFrame();
    EXPECT_EQ(cache.GetStats().alive, 0u);
    EXPECT_EQ(cache.GetStats().bytes, 0u);
    cache.Get("42", 30, false);
    EXPECT_EQ(cache.GetStats().misses, 4u);
}

TEST_F(TextCacheTest, TexturesAreWhiteSoTheDrawColourDecides) {
    TextCache& cache = Cache();
    const TextTexture* texture = cache.Get("8888", 48, true);
    ASSERT_NE(texture, nullptr);
    // Adds up the three colour channels of each pixel and returns the largest sum, 765 for pure
    // white. Alpha in the top byte is left out.
    auto brightest = [](const std::vector<Uint32>& pixels) {
        Uint32 best = 0;
        for (const Uint32 p : pixels) best = std::max(best, ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
        return best;
    };
    EXPECT_EQ(brightest(DrawOnBlack(*texture)), 3u * 255u);
    // Tinted yellow: no blue anywhere, full red and green in the glyphs.
    bool anyBlue = false, fullYellow = false;
    // DrawOnBlack clears the surface first, so no white from the previous draw can show up as blue
    // here.
    for (const Uint32 p : DrawOnBlack(*texture, {255, 255, 0, 255})) {
        anyBlue = anyBlue || (p & 0xFF) > 0;
        fullYellow = fullYellow || (((p >> 16) & 0xFF) == 255 && ((p >> 8) & 0xFF) == 255);
    }
    EXPECT_FALSE(anyBlue);
    EXPECT_TRUE(fullYellow);
}

TEST_F(TextCacheTest, OutlinedTextureHasADarkRimAroundWhiteGlyphs) {
    TextCache& cache = Cache();
    const TextTexture* plain = cache.Get("7", 48, true);
    const TextTexture* outlined = cache.Get("7", 48, true, 3);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    EXPECT_EQ(outlined->outline, 3);
    // The outline adds its 3 pixels on both sides, hence 6 in each direction.
    EXPECT_EQ(outlined->width, plain->width + 6);
    EXPECT_EQ(outlined->height, plain->height + 6);

    // Drawn over white, the rim shows black and the glyph stays white.
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(outlined->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(outlined->texture, 255);
    const SDL_Rect dst{0, 0, outlined->width, outlined->height};
    SDL_RenderCopy(renderer_, outlined->texture, nullptr, &dst);
    std::vector<Uint32> pixels(static_cast<std::size_t>(surface_->w * surface_->h));
    ASSERT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), surface_->w * 4), 0);
    int black = 0;
    // The mask drops the alpha byte, which would otherwise keep an opaque black pixel from
    // comparing equal to zero.
    for (const Uint32 p : pixels) black += (p & 0xFFFFFF) == 0 ? 1 : 0;
    EXPECT_GT(black, 50);
}

TEST_F(TextCacheTest, MeasureMatchesTheTextureItWouldMake) {
    TextCache& cache = Cache();
    // The texts cover a single line, a break, a lone glyph and an empty line in the middle, which
    // must still take up its height.
    for (const char* text : {"FPS: 60", "Stage 12\nBoss", "$", "one\n\nthree lines"}) {
        const engine::Vec2 size = cache.Measure(text, 30, false);
        const TextTexture* texture = cache.Get(text, 30, false);
        ASSERT_NE(texture, nullptr) << text;
        EXPECT_EQ(size.x, static_cast<float>(texture->width)) << text;
        EXPECT_EQ(size.y, static_cast<float>(texture->height)) << text;
    }
    // One more line of the same kind adds exactly one line skip, so the difference cancels the
    // height of the other lines.
    EXPECT_NEAR(cache.Measure("a\nb\nc", 30, false).y - cache.Measure("a\nb", 30, false).y, cache.LineSkip(30, false), 0.01f);
}

TEST_F(TextCacheTest, BadInputNeverCrashes) {
    TextCache& cache = Cache();
    // Bytes that are not UTF-8, glyphs DejaVu lacks, a lone NUL inside the view.
    for (const std::string& text : {std::string("\xFF\xFE\x80"), std::string("\xF0\x9F\x98\x80 \xE2\x98\x83"),
                                   std::string("ab\xC3"), std::string("a\0b", 3)}) {
        // The results do not matter, as a text with no usable glyphs may give a texture or null.
        // The test is that both calls return.
        cache.Get(text, 30, true, 2);
        cache.Measure(text, 30, true);
    }
    // A runaway string is refused, not rendered into hundreds of megabytes.
    const std::string huge(200000, 'W');
    EXPECT_EQ(cache.Get(huge, 200, true), nullptr);
    EXPECT_EQ(cache.Get(huge, 200, true), nullptr);
    // Four odd texts and the first try of the huge one make five. The second try adds nothing, and
    // neither did the Measure calls.
    EXPECT_EQ(cache.GetStats().misses, 5u) << "a failed text is remembered, not retried every frame";
    cache.EndFrame();
}

TEST(TextLadderTest, RungsCoverEverySizeFromAboveInSmallSteps) {
    EXPECT_EQ(TextCache::LadderSize(12.0f), 12);
    // Sizes are rounded up, so a texture is scaled down when drawn and not stretched.
    EXPECT_EQ(TextCache::LadderSize(12.3f), 13);
    EXPECT_EQ(TextCache::LadderSize(16.0f), 16);
    EXPECT_EQ(TextCache::LadderSize(0.0f), FontLibrary::kMinPixelSize);
    EXPECT_EQ(TextCache::LadderSize(-3.0f), FontLibrary::kMinPixelSize);
    // NaN fails every comparison, so a plain clamp could let it through to the conversion to int.
    // It has to end at the minimum like zero and negative sizes.
    EXPECT_EQ(TextCache::LadderSize(std::nanf("")), FontLibrary::kMinPixelSize);
    EXPECT_EQ(TextCache::LadderSize(1e9f), FontLibrary::kMaxPixelSize);
    std::set<int> rungs;
    int previous = 0;
    // A step of 0.25 is exact in binary, so the sizes do not drift over the nearly two thousand
    // rounds.
    for (float pixels = 4.0f; pixels < 500.0f; pixels += 0.25f) {
        const int rung = TextCache::LadderSize(pixels);
        // The small slack lets a size a hair above a rung use that rung and not jump to the next.
        ASSERT_GE(static_cast<float>(rung), pixels - 0.011f) << pixels;  // rendered at or above the drawn size
        // One pixel is the looser bound up to about 6.7 pixels, where whole numbers are coarse;
        // above that 15 percent is. At 40 pixels the rung may be 46 at most.
        ASSERT_LE(static_cast<float>(rung), std::max(pixels + 1.0f, pixels * 1.15f)) << pixels;
        // A larger size never gets a smaller rung, so growing text cannot flip back to a coarser
        // texture.
        ASSERT_GE(rung, previous) << pixels;
        previous = rung;
        rungs.insert(rung);
    }
    // A ball growing from 40 to 44 pixels stays on one or two rungs, not one per size.
    std::set<int> growing;
    for (float pixels = 40.0f; pixels <= 44.0f; pixels += 0.1f) growing.insert(TextCache::LadderSize(pixels));
    EXPECT_LE(growing.size(), 2u);
    EXPECT_LT(rungs.size(), 60u);
}

}  // namespace
