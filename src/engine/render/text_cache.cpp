/*
 * Turns strings into textures and keeps them between frames, along with text measurements and the
 * results of fitting text to a box. Get looks up a texture by text, size, weight and outline and
 * calls Render on a miss; FindFit and KeepFit do the same job for fits that the caller computes.
 * Every use stamps the current frame number, and EndFrame, called once after each frame's drawing,
 * drops what is idle or over the limits. With caching off, textures and fits live only until that
 * EndFrame.
 */
#include "engine/render/text_cache.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/font_library.h"

namespace engine {
namespace {

// A text whose texture would be larger than this is refused with a warning rather than rendered:
// no screen shows it, and a runaway string must not allocate hundreds of megabytes.
constexpr int kMaxTextureSide = 8192;
// The side limit alone would allow 8192 x 8192 x 4 bytes, or 256 MB; this one stops a text 8192
// wide at a height of 1024.
constexpr std::size_t kMaxTextureBytes = 32u * 1024u * 1024u;

// Up to this size every whole pixel size is a rung; above it each rung is about 12% larger than
// the last: 16, 18, 20, 22, 25, 28. A text that is zoomed smoothly therefore needs few textures.
constexpr int kLadderExactUpTo = 16;
constexpr float kLadderStep = 1.12f;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Returns at least one line, and keeps empty ones: "a\n" gives "a" and "". The views point into
// `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// SDL_ttf wants NUL-terminated strings; a small reused buffer keeps the hit path allocation-free
// once it has grown to the longest line.
const char* Terminated(std::string_view text) {
    // The returned pointer is good only until the next call on the same thread, so two lines
    // cannot be held at once.
    thread_local std::string buffer;
    buffer.assign(text);
    return buffer.c_str();
}

// Takes ownership of `surface` and frees it if a conversion is needed. Null passes through, so
// callers check once for both a failed render and a failed conversion. Over relies on the 32-bit
// layout this guarantees.
SurfacePtr AsArgb(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return SurfacePtr(surface);
    SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(surface);
    return converted;
}

SurfacePtr BlankSurface(int width, int height) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface) SDL_FillRect(surface.get(), nullptr, 0);
    return surface;
}

// Lays `src` over `dst` at (x, y) with straight (non-premultiplied) alpha, as the texture will
// be blended later. SDL's own blend blit darkens colours where the destination is transparent,
// which would put a grey fringe around every glyph edge that is not over the outline. Every
// surface composed here is grey (white glyphs, black rims), so one channel is computed and
// copied to all three: a miss of a changing number stays cheap.
void Over(SDL_Surface* dst, const SDL_Surface* src, int x, int y) {
    // Clips to the part of `src` that lies inside `dst`, so a surface that sticks out on any side
    // is cut off instead of written past the edge.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int row = y0; row < y1; ++row) {
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + row * dst->pitch);
        const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + (row - y) * src->pitch);
        for (int col = x0; col < x1; ++col) {
            const Uint32 sp = s[col - x];
            const Uint32 sa = sp >> 24;
            if (sa == 0) continue;
            Uint32& dp = d[col];
            const Uint32 da = dp >> 24;
            // An opaque source or an empty destination needs no blending. Copying also takes the
            // source's colour, so the colour of a transparent pixel never mixes in.
            if (sa == 255 || da == 0) {
                dp = sp;
                continue;
            }
            // out = (s·sa + d·da·(1 − sa)) / out_a, in 0..255 fixed point.
            const Uint32 dw = da * (255 - sa);   // destination weight × 255
            const Uint32 oa255 = sa * 255 + dw;  // out alpha × 255
            // Half-transparent white (sa 128) over opaque black gives dw = 32385, oa255 = 65025
            // and a value of 128, with the alpha staying 255. The divisor cannot be 0, as sa is at
            // least 1 here, and the sum stays below 17 million, well within 32 bits.
            const Uint32 value = ((sp & 0xFF) * sa * 255 + (dp & 0xFF) * dw) / oa255;
            dp = (((oa255 + 127) / 255) << 24) | (value * 0x010101u);
        }
    }
}

}  // namespace

// Size, outline and weight are shifted to different bits before they are mixed into the text's
// hash, so one text in several sizes spreads out. Hashing a view lets a lookup run without
// building a string.
std::size_t TextCache::KeyHash::operator()(const KeyView& key) const {
    std::size_t h = std::hash<std::string_view>{}(key.text);
    const std::size_t extra = (static_cast<std::size_t>(key.size) << 8) ^ (static_cast<std::size_t>(key.outline) << 1) ^
                              (key.bold ? 1u : 0u);
    return h ^ (extra + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

std::size_t TextCache::FitKeyHash::operator()(const FitKeyView& key) const {
    const TextFitKey& k = key.key;
    std::size_t h = std::hash<std::string_view>{}(key.text);
    // The running hash feeds into each step, so the order counts: a box of 100 x 50 hashes
    // differently from one of 50 x 100.
    for (const float value : {k.size, k.minSize, k.width, k.height, k.scale})
        h ^= std::hash<float>{}(value) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    const std::size_t flags = (static_cast<std::size_t>(static_cast<unsigned>(k.protectedHead)) << 2) ^
                              (k.bold ? 1u : 0u) ^ (k.world ? 2u : 0u);
    return h ^ (flags + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, TextCacheLimits limits)
    : renderer_(renderer), fonts_(fonts), limits_(limits) {
    SDL_assert(renderer_ != nullptr && "TextCache needs a renderer: create it after SDL_CreateRenderer");
    // With 0, entries used in the current frame would already count as idle in EndFrame and each
    // texture would be rendered again every frame; a negative number would become a huge one when
    // cast to unsigned.
    limits_.idleFrames = std::max(limits_.idleFrames, 1);
}

// The textures belong to the renderer, so the cache has to go before it does.
TextCache::~TextCache() { Clear(); }

// Picks the smallest rung that is not below the wanted size, so a text is scaled down rather than
// up, except past the largest font size. Infinite and NaN sizes get the smallest one.
int TextCache::LadderSize(float pixels) {
    if (!std::isfinite(pixels) || pixels <= static_cast<float>(FontLibrary::kMinPixelSize)) return FontLibrary::kMinPixelSize;
    // A hair of slack, so 24.000001 from float arithmetic still uses the 24 rung.
    const float wanted = pixels - 0.01f;
    if (wanted <= static_cast<float>(kLadderExactUpTo)) return static_cast<int>(std::ceil(wanted));
    if (wanted >= static_cast<float>(FontLibrary::kMaxPixelSize)) return FontLibrary::kMaxPixelSize;
    const float base = static_cast<float>(kLadderExactUpTo);
    // The logarithm gives the rung at or below the size, and the loop then climbs past it if
    // rounding or the floor left it too small. For 21 pixels, wanted is 20.99, the step is 2 (rung
    // 20), and the loop moves on to 22.
    int step = static_cast<int>(std::floor(std::log(wanted / base) / std::log(kLadderStep)));
    auto rung = [&](int k) { return static_cast<int>(std::lround(base * std::pow(kLadderStep, static_cast<float>(k)))); };
    while (static_cast<float>(rung(step)) < wanted) ++step;
    return std::min(rung(step), FontLibrary::kMaxPixelSize);
}

// Returns null for an empty text or one that could not be rendered. The cache owns the texture:
// callers must not destroy it, nor hold the pointer past EndFrame, Clear or SetCaching. Get itself
// evicts nothing, so later calls in the same frame do not free it.
const TextTexture* TextCache::Get(std::string_view text, int pixelSize, bool bold, int outlinePixels) {
    if (text.empty()) return nullptr;
    // Clamped before the key is built, so requests beyond the limits share one entry instead of
    // rendering the same picture twice.
    const int size = FontLibrary::ClampSize(pixelSize);
    const int outline = std::clamp(outlinePixels, 0, FontLibrary::kMaxOutline);

    // Without caching even two equal texts in one frame are rendered separately and both count as
    // misses. The textures have to stay until EndFrame because the caller draws them after this
    // returns.
    if (!caching_) {
        ++misses_;
        TextTexture& texture = transient_.emplace_back(Render(text, size, bold, outline));
        if (texture.texture == nullptr) return nullptr;
        transientBytes_ += static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4u;
        return &texture;
    }

    const KeyView view{text, size, bold, outline};
    if (const auto it = entries_.find(view); it != entries_.end()) {
        ++hits_;
        Entry& entry = it->second;
        entry.lastFrame = frame_;
        // Moves the list node to the front without invalidating the iterator stored in the entry.
        // This keeps the list ordered by last use, which EndFrame depends on.
        lru_.splice(lru_.begin(), lru_, entry.lru);
        return entry.texture.texture != nullptr ? &entry.texture : nullptr;
    }

    ++misses_;
    // A failed render is kept as an empty entry too, so a text that cannot be drawn is not tried
    // again every frame.
    Entry entry;
    entry.texture = Render(text, size, bold, outline);
    entry.lastFrame = frame_;
    // 0 for a failed render, whose width and height were never set.
    entry.bytes = static_cast<std::size_t>(entry.texture.width) * static_cast<std::size_t>(entry.texture.height) * 4u;
    auto [it, inserted] = entries_.emplace(Key{std::string(text), size, bold, outline}, std::move(entry));
    // The list points at the key inside the map, so the entry must be inserted first and the map
    // must not move its keys as it grows.
    lru_.push_front(&it->first);
    it->second.lru = lru_.begin();
    bytes_ += it->second.bytes;
    return it->second.texture.texture != nullptr ? &it->second.texture : nullptr;
}

// On failure the result has a null texture but still carries the font's ascent and line skip. One
// line without an outline becomes a texture directly, one outlined line is composed on its rim,
// and several lines go onto a shared canvas.
TextTexture TextCache::Render(std::string_view text, int pixelSize, bool bold, int outline) {
    TextTexture result;
    result.pixelSize = pixelSize;
    result.outline = outline;
    TTF_Font* font = fonts_.Get(pixelSize, bold);
    TTF_Font* outlined = outline > 0 ? fonts_.GetOutlined(pixelSize, bold, outline) : nullptr;
    result.ascent = static_cast<float>(TTF_FontAscent(font));
    result.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    const int fontHeight = TTF_FontHeight(font);

    const std::vector<std::string_view> lines = SplitLines(text);
    int widest = 0;
    for (const std::string_view line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, Terminated(line), &w, &h) == 0) widest = std::max(widest, w);
    }
    if (widest == 0) return result;  // only line breaks: nothing to show
    const int width = widest + 2 * outline;
    // The last line adds its full font height and the earlier ones a line skip each: 3 lines with
    // height 20, skip 22 and outline 2 make 20 + 44 + 4 = 68.
    const int height = fontHeight + static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font) + 2 * outline;
    if (width > kMaxTextureSide || height > kMaxTextureSide ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u > kMaxTextureBytes) {
        LogFailure(text, pixelSize, "the text is too large for a texture");
        return result;
    }

    SurfacePtr canvas;
    SurfacePtr single;  // a one-line text without outline is the glyph surface itself
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Draws nothing but still takes up its row, since y is computed from the line's index.
        if (lines[i].empty()) continue;
        const char* line = Terminated(lines[i]);
        SurfacePtr fill = AsArgb(TTF_RenderUTF8_Blended(font, line, SDL_Color{255, 255, 255, 255}));
        if (!fill) {
            LogFailure(text, pixelSize, TTF_GetError());
            return result;
        }
        if (lines.size() == 1 && outline == 0) {
            single = std::move(fill);
            break;
        }
        const int y = static_cast<int>(i) * TTF_FontLineSkip(font);
        SurfacePtr rim;
        if (outlined != nullptr) {
            rim = AsArgb(TTF_RenderUTF8_Blended(outlined, line, SDL_Color{0, 0, 0, 255}));
            if (!rim) {
                LogFailure(text, pixelSize, TTF_GetError());
                return result;
            }
        }
        if (lines.size() == 1) {
            // One outlined line: the rim's own surface is the canvas.
            Over(rim.get(), fill.get(), outline, outline);
            single = std::move(rim);
            break;
        }
        if (!canvas) canvas = BlankSurface(width, height);
        if (!canvas) {
            LogFailure(text, pixelSize, SDL_GetError());
            return result;
        }
        // The rim goes down first; the other way round it would cover the white fill.
        if (rim) Over(canvas.get(), rim.get(), 0, y);
        Over(canvas.get(), fill.get(), outline, y + outline);
    }

    // One of the two is set by now: a widest line above 0 means that at least one line was not
    // empty.
    SDL_Surface* surface = single ? single.get() : canvas.get();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture == nullptr) {
        LogFailure(text, pixelSize, SDL_GetError());
        return result;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // World texts are drawn scaled from their ladder rung: filter them smoothly.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    result.texture = texture;
    result.width = surface->w;
    result.height = surface->h;
    // Counts textures that exist; Free takes the count down again, so every texture made here has
    // to be released through it.
    ++texturesAlive_;
    return result;
}

// The size without any outline; a rendered text is larger by twice the outline in each direction.
// Empty lines count towards the height, so "\n" alone measures 0 wide and two lines high. Results
// are kept even when caching is off.
Vec2 TextCache::Measure(std::string_view text, int pixelSize, bool bold) {
    if (text.empty()) return {0, 0};
    const int size = FontLibrary::ClampSize(pixelSize);
    const KeyView view{text, size, bold, 0};
    if (const auto it = measures_.find(view); it != measures_.end()) {
        it->second.lastFrame = frame_;
        return it->second.size;
    }
    ++measured_;
    TTF_Font* font = fonts_.Get(size, bold);
    const std::vector<std::string_view> lines = SplitLines(text);
    int widest = 0;
    for (const std::string_view line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, Terminated(line), &w, &h) == 0) widest = std::max(widest, w);
    }
    const Vec2 result{static_cast<float>(widest),
                      static_cast<float>(TTF_FontHeight(font) + static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(font))};
    measures_.emplace(Key{std::string(text), size, bold, 0}, MeasureEntry{result, frame_});
    return result;
}

const TextFit* TextCache::FindFit(std::string_view text, const TextFitKey& key) {
    // Reporting a miss makes the caller compute the fit again, as if it had never been kept.
    if (!caching_) return nullptr;
    const auto it = fits_.find(FitKeyView{text, key});
    if (it == fits_.end()) return nullptr;
    it->second.lastFrame = frame_;
    return &it->second.fit;
}

const TextFit& TextCache::KeepFit(std::string_view text, const TextFitKey& key, TextFit fit) {
    ++fitted_;
    if (!caching_) return transientFits_.emplace_back(std::move(fit));
    auto [it, inserted] = fits_.try_emplace(FitKey{std::string(text), key});
    // Assigned after try_emplace, so a fit kept twice under one key ends up as the newer one.
    it->second = FitEntry{std::move(fit), frame_};
    return it->second.fit;
}

// Clamps the size as Get does, so the value matches the texture drawn for the same request.
float TextCache::Ascent(int pixelSize, bool bold) {
    return static_cast<float>(TTF_FontAscent(fonts_.Get(FontLibrary::ClampSize(pixelSize), bold)));
}

float TextCache::LineSkip(int pixelSize, bool bold) {
    return static_cast<float>(TTF_FontLineSkip(fonts_.Get(FontLibrary::ClampSize(pixelSize), bold)));
}

// Does nothing for an entry whose render failed or that was freed before, which keeps the count of
// live textures right.
void TextCache::Free(TextTexture& texture) {
    if (texture.texture == nullptr) return;
    SDL_DestroyTexture(texture.texture);
    texture.texture = nullptr;
    --texturesAlive_;
}

void TextCache::Evict(EntryMap::iterator it) {
    bytes_ -= it->second.bytes;
    Free(it->second.texture);
    // Must come before the map entry is erased, because the list iterator is stored in that entry.
    lru_.erase(it->second.lru);
    entries_.erase(it);
}

// Call it after the frame's texts have been drawn: it may destroy textures used in this very frame
// when the cache is over its limits.
void TextCache::EndFrame() {
    for (TextTexture& texture : transient_) Free(texture);
    transient_.clear();
    transientBytes_ = 0;

    // The list runs from most to least recently used, so the idle entries are all at its back.
    const auto idle = static_cast<std::uint64_t>(limits_.idleFrames);
    while (!lru_.empty()) {
        const auto it = entries_.find(*lru_.back());
        // With idleFrames at 1, an entry used in this frame has a difference of 0 and stays, while
        // one last used in the previous frame has 1 and goes.
        const bool stale = frame_ - it->second.lastFrame >= idle;
        // Stopping at the first entry that may stay is enough, since everything nearer the front
        // was used at least as recently.
        if (!stale && bytes_ <= limits_.maxBytes && entries_.size() <= limits_.maxEntries) break;
        Evict(it);
    }

    // Measures and fits hold no textures; they are only trimmed once there are many.
    if (measures_.size() > limits_.maxEntries) {
        std::erase_if(measures_, [&](const auto& item) { return frame_ - item.second.lastFrame >= idle; });
        // If so many were used recently that trimming did not help, all are dropped; they are
        // simply computed again when next needed.
        if (measures_.size() > limits_.maxEntries) measures_.clear();
    }
    if (fits_.size() > limits_.maxEntries) {
        std::erase_if(fits_, [&](const auto& item) { return frame_ - item.second.lastFrame >= idle; });
        if (fits_.size() > limits_.maxEntries) fits_.clear();
    }
    transientFits_.clear();
    // Comes last, so the idle checks above compare with the number that this frame's uses were
    // stamped with.
    ++frame_;
}

// Leaves measurements, fits and the counters alone, since none of them holds a texture.
void TextCache::Clear() {
    for (auto& [key, entry] : entries_) Free(entry.texture);
    entries_.clear();
    lru_.clear();
    bytes_ = 0;
    for (TextTexture& texture : transient_) Free(texture);
    transient_.clear();
    transientBytes_ = 0;
}

void TextCache::SetCaching(bool on) {
    if (on == caching_) return;
    // Textures from either mode are dropped, so pointers from earlier calls of Get end here.
    // Measurements stay, as they are used in both modes.
    Clear();
    fits_.clear();
    caching_ = on;
}

TextCache::Stats TextCache::GetStats() const {
    // The byte count covers cached textures and those of the current uncached frame.
    return {hits_, misses_, texturesAlive_, bytes_ + transientBytes_, measured_, fitted_};
}

void TextCache::LogFailure(std::string_view text, int pixelSize, std::string_view why) {
    // Once per cache: a text that fails usually fails every frame in a new variant (a counter).
    if (failures_++ == 0) {
        // Only the first 40 bytes are logged, so a runaway string does not flood the log.
        constexpr std::size_t kShown = 40;
        spdlog::warn("[text] cannot render \"{}{}\" at {} px: {} (further failures are not logged)", text.substr(0, kShown),
                     text.size() > kShown ? "..." : "", pixelSize, why);
    }
}

}  // namespace engine
