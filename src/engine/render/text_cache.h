#pragma once
// Per-string text textures, rendered once with SDL_ttf and reused while they are in use.
//
// A texture holds one string in white (its outline, when it has one, in black): the colour and
// alpha of a draw are applied with SDL_SetTextureColorMod / AlphaMod, so one texture serves every
// colour and every fade of its string. Entries are keyed by (text, pixel size, bold, outline).
//
// Eviction. Get never frees anything, so every pointer it returns stays valid until the next
// EndFrame. EndFrame frees the textures no Get asked for during the last `idleFrames` frames, and
// then, least recently used first, as many as it takes to bring the cache under its byte and
// entry caps; ever-changing numbers therefore never grow it without bound.
//
// Measures and fits. Besides textures the cache keeps what the drawer measured (Measure) and how
// it fitted texts to their boxes (FindFit / KeepFit, text_fit.h), so a text that does not change
// is neither measured nor fitted again. Both are small and trimmed only when there are many.
//
// Ownership. The cache owns its textures and destroys them in its destructor: destroy it before
// the renderer. The renderer and the font library must outlive the cache.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class FontLibrary;

// A texture holding one string in white (colour and alpha are applied when it is drawn, by
// SDL_SetTextureColorMod / AlphaMod), with its size in pixels. With an outline, the texture is
// 2 × outline wider and taller than the plain text, the glyphs sitting `outline` pixels in.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int outline = 0;     // pixels of black outline around the glyphs
    int pixelSize = 0;   // the font size the texture was really rendered at (after clamping)
    float ascent = 0;    // pixels from the top of the plain text to its baseline
    float lineSkip = 0;  // the font's distance between the baselines of two lines
};

// What a text was fitted to besides its own text (docs/text-drawing.md, "Texts that fit their
// box"): two fits of one text with equal keys have equal answers. The drawer fills it in.
struct TextFitKey {
    float size = 0;          // the size the text is drawn at when it fits (font pixels)
    float minSize = 0;       // the smallest size it may shrink to before it is shortened (font pixels)
    float width = 0;         // the box (pixels)
    float height = 0;        // interface texts: the box's height (pixels; 0: no limit); world texts: 0
    float scale = 0;         // interface texts: output pixels per canvas unit; world texts: 0
    int protectedHead = -1;  // leading characters kept whole; -1: the default head
    bool bold = false;       // the text's base face
    bool world = false;      // a world text (one outlined line block) or an interface text (runs)
    friend bool operator==(const TextFitKey&, const TextFitKey&) = default;
};

// The fitted form of a text: how to draw it so it fits its box.
struct TextFit {
    float size = 0;                  // world texts: the font pixels to render at; interface texts: the scale to lay out at
    std::vector<std::string> texts;  // world: the shown text; interface: each run's text; empty: the text as it is
    bool shortened = false;          // some part gave characters up to an ellipsis
    bool wraps = true;               // interface texts: words wrap to the box (false: a one-line box, lines break only at '\n')
};

// How long unused textures live and how much the cache may hold.
struct TextCacheLimits {
    int idleFrames = 120;                        // frames an entry may go unasked before EndFrame frees it
    std::size_t maxBytes = 48u * 1024u * 1024u;  // texture memory (4 bytes a pixel) kept after EndFrame
    std::size_t maxEntries = 4096;               // entries kept after EndFrame
};

class TextCache {
public:
    // `renderer` makes the textures; `fonts` renders the glyphs. Both must outlive the cache.
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, TextCacheLimits limits = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` (UTF-8; '\n' starts a new left-aligned line) at `pixelSize` with an
    // outline of `outlinePixels` (0: none). nullptr for an empty text or when rendering failed
    // (logged once). Valid until the next EndFrame. A glyph the font lacks draws as its
    // missing-glyph box; bytes that are not UTF-8 draw as replacement characters.
    const TextTexture* Get(std::string_view text, int pixelSize, bool bold, int outlinePixels = 0);
    // Size in pixels `text` would take at `pixelSize` without outline (no texture made): the
    // widest line by the font's height plus a line skip for every further line. (0, 0) for "".
    Vec2 Measure(std::string_view text, int pixelSize, bool bold);
    // The fitted form of `text` for `key`, when one was kept (KeepFit) and caching is on; else
    // nullptr. Valid until the next EndFrame. A kept fit stays while it is asked for, like a
    // measure.
    const TextFit* FindFit(std::string_view text, const TextFitKey& key);
    // Keeps `fit` as the fitted form of `text` for `key` (counted in Stats::fits) and returns the
    // kept copy, valid until the next EndFrame. With caching off it is kept only until EndFrame
    // and FindFit never finds it: every frame fits afresh.
    const TextFit& KeepFit(std::string_view text, const TextFitKey& key, TextFit fit);
    // The font's ascent and line skip at `pixelSize` (pixels), without making a texture.
    [[nodiscard]] float Ascent(int pixelSize, bool bold);
    [[nodiscard]] float LineSkip(int pixelSize, bool bold);

    // Call once per drawn frame, after drawing: ages and evicts entries (see the top).
    void EndFrame();
    // Frees every texture now (after a render device reset, when textures are lost). Pointers
    // from Get are invalid afterwards.
    void Clear();

    // false: every Get renders its text afresh and frees it at EndFrame (the baseline of a
    // drawing layer without a cache, for benchmarks). Default true. Switching frees the cache.
    void SetCaching(bool on);
    [[nodiscard]] bool Caching() const { return caching_; }

    struct Stats {
        std::size_t hits = 0;      // Gets answered from the cache
        std::size_t misses = 0;    // Gets that rendered a texture
        std::size_t alive = 0;     // textures held now
        std::size_t bytes = 0;     // their memory (4 bytes a pixel)
        std::size_t measures = 0;  // Measures the font answered (not found among the kept measures)
        std::size_t fits = 0;      // texts fitted to a box (KeepFit: not found among the kept fits)
    };
    [[nodiscard]] Stats GetStats() const;
    [[nodiscard]] const TextCacheLimits& Limits() const { return limits_; }

    // The pixel size a text drawn `pixels` tall is rendered at when its size changes smoothly
    // (world texts that grow and shrink): the nearest rung at or above it on a ladder of sizes
    // (every pixel up to 16, then steps of about 12%), so such a text keeps one texture while its
    // size moves within a rung and big texts are never scaled up.
    [[nodiscard]] static int LadderSize(float pixels);

private:
    struct Key {
        std::string text;
        int size = 0;
        bool bold = false;
        int outline = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyView {
        std::string_view text;
        int size = 0;
        bool bold = false;
        int outline = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const { return (*this)(View(key)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const {
            return a.size == b.size && a.bold == b.bold && a.outline == b.outline && a.text == b.text;
        }
        bool operator()(const Key& a, const KeyView& b) const { return (*this)(View(a), b); }
        bool operator()(const KeyView& a, const Key& b) const { return (*this)(a, View(b)); }
        bool operator()(const Key& a, const Key& b) const { return (*this)(View(a), View(b)); }
    };
    static KeyView View(const Key& key) { return {key.text, key.size, key.bold, key.outline}; }

    struct Entry {
        TextTexture texture;
        std::uint64_t lastFrame = 0;
        std::size_t bytes = 0;
        std::list<const Key*>::iterator lru;  // its place in lru_
    };
    using EntryMap = std::unordered_map<Key, Entry, KeyHash, KeyEqual>;
    struct MeasureEntry {
        Vec2 size{0, 0};
        std::uint64_t lastFrame = 0;
    };

    struct FitKey {
        std::string text;
        TextFitKey key;
        friend bool operator==(const FitKey&, const FitKey&) = default;
    };
    struct FitKeyView {
        std::string_view text;
        TextFitKey key;
    };
    struct FitKeyHash {
        using is_transparent = void;
        std::size_t operator()(const FitKeyView& key) const;
        std::size_t operator()(const FitKey& key) const { return (*this)(FitKeyView{key.text, key.key}); }
    };
    struct FitKeyEqual {
        using is_transparent = void;
        bool operator()(const FitKeyView& a, const FitKeyView& b) const { return a.key == b.key && a.text == b.text; }
        bool operator()(const FitKey& a, const FitKeyView& b) const { return (*this)(FitKeyView{a.text, a.key}, b); }
        bool operator()(const FitKeyView& a, const FitKey& b) const { return (*this)(a, FitKeyView{b.text, b.key}); }
        bool operator()(const FitKey& a, const FitKey& b) const { return a == b; }
    };
    struct FitEntry {
        TextFit fit;
        std::uint64_t lastFrame = 0;
    };

    TextTexture Render(std::string_view text, int pixelSize, bool bold, int outline);
    void Free(TextTexture& texture);
    void Evict(EntryMap::iterator it);
    void LogFailure(std::string_view text, int pixelSize, std::string_view why);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    TextCacheLimits limits_;
    bool caching_ = true;
    std::uint64_t frame_ = 0;

    EntryMap entries_;
    std::list<const Key*> lru_;  // most recently used first; points at the keys inside entries_
    std::size_t bytes_ = 0;
    std::deque<TextTexture> transient_;  // caching off: this frame's textures, freed at EndFrame
    std::size_t transientBytes_ = 0;
    std::size_t texturesAlive_ = 0;
    std::unordered_map<Key, MeasureEntry, KeyHash, KeyEqual> measures_;
    std::unordered_map<FitKey, FitEntry, FitKeyHash, FitKeyEqual> fits_;
    std::deque<TextFit> transientFits_;  // caching off: this frame's fits, dropped at EndFrame
    std::size_t measured_ = 0;
    std::size_t fitted_ = 0;
    std::size_t hits_ = 0;
    std::size_t misses_ = 0;
    std::size_t failures_ = 0;
};

}  // namespace engine
