#include "engine/render/text_draw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_fit.h"

namespace engine {
namespace {

// What CopyVisible has put on an output on this thread (TextPixelsCopied).
thread_local double tPixelsCopied = 0.0;

// Copies `texture` to `dst`, or only the part of it that falls on the output. A text scaled far
// past the screen (a huge size tag) would otherwise make the software renderer scale it whole,
// into a temporary picture as large as the destination.
void CopyVisible(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst) {
    if (!std::isfinite(dst.x) || !std::isfinite(dst.y) || !std::isfinite(dst.w) || !std::isfinite(dst.h) ||
        dst.w <= 0.0f || dst.h <= 0.0f)
        return;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer, &viewport);
    const float left = std::max(dst.x, 0.0f), top = std::max(dst.y, 0.0f);
    const float right = std::min(dst.x + dst.w, static_cast<float>(viewport.w));
    const float bottom = std::min(dst.y + dst.h, static_cast<float>(viewport.h));
    if (right <= left || bottom <= top) return;
    tPixelsCopied += static_cast<double>(right - left) * static_cast<double>(bottom - top);
    if (left == dst.x && top == dst.y && right == dst.x + dst.w && bottom == dst.y + dst.h) {
        SDL_RenderCopyF(renderer, texture, nullptr, &dst);
        return;
    }
    int width = 0, height = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0 || width <= 0 || height <= 0) return;
    const float perX = static_cast<float>(width) / dst.w, perY = static_cast<float>(height) / dst.h;
    // Whole texels, and the destination of exactly those, so the visible part is not stretched.
    const int x0 = std::clamp(static_cast<int>(std::floor((left - dst.x) * perX)), 0, width - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor((top - dst.y) * perY)), 0, height - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil((right - dst.x) * perX)), x0 + 1, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil((bottom - dst.y) * perY)), y0 + 1, height);
    const SDL_Rect source{x0, y0, x1 - x0, y1 - y0};
    const SDL_FRect shown{dst.x + static_cast<float>(x0) / perX, dst.y + static_cast<float>(y0) / perY,
                          static_cast<float>(x1 - x0) / perX, static_cast<float>(y1 - y0) / perY};
    SDL_RenderCopyF(renderer, texture, &source, &shown);
}

// Under a sliver of a pixel, a line that measures a hair wider than the rectangle still fits
// (measures of the pieces and of the whole line differ by kerning).
constexpr float kFitSlack = 0.5f;
// World texts: outline thickness per pixel of font size (a 48 px number gets a 3 px rim).
constexpr float kWorldOutlinePerPixel = 1.0f / 14.0f;

Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// A world text's rim at the size its texture is rendered at.
int WorldOutline(int pixelSize) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(pixelSize) * kWorldOutlinePerPixel)), 1,
                      FontLibrary::kMaxOutline);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A run's text and style as the layout reads it: the Text's own runs, or a fitted text's
// shortened copies of them.
struct RunView {
    std::string_view text;
    const TextStyle* style = nullptr;
};

// A piece of one run: a word, a stretch of spaces or a line break. Views into the run's text.
struct Piece {
    enum class Kind { Word, Space, Break };
    Kind kind = Kind::Word;
    std::string_view text;
    const TextStyle* style = nullptr;
    std::size_t run = 0;  // which run it is a piece of
    int pixelSize = 0;    // the font size the piece renders at
    float width = 0;      // screen pixels
};

struct Line {
    std::size_t first = 0, last = 0;  // pieces [first, last)
    float width = 0;                  // without trailing spaces
    float ascent = 0;
    float skip = 0;
};

// One texture copy of a laid-out text.
struct Quad {
    SDL_Texture* texture = nullptr;
    SDL_FRect dst{};
    SDL_Color color{};
    int shadowOffset = 0;
};

// Scratch buffers reused by every call, so an unchanged interface draws without allocating once
// they have grown to the busiest text.
struct Scratch {
    std::vector<RunView> runs;
    std::vector<Piece> pieces;
    std::vector<Piece> words;  // one line's pieces merged into drawable segments
    std::vector<Line> lines;
    std::vector<Quad> quads;
};
Scratch& TheScratch() {
    thread_local Scratch scratch;
    return scratch;
}

// A size from a tag such as <size=0> or <size=1e30> must still give a drawable font size.
int PixelSizeOf(const TextStyle& style, float scale) {
    const float pixels = style.size * scale;
    if (!(pixels >= 1.0f)) return 1;
    return static_cast<int>(std::lround(std::min(pixels, 16384.0f)));
}

// A text asked for beyond the font library's largest size is rendered at that size and scaled.
float ClampScale(int pixelSize) { return static_cast<float>(pixelSize) / static_cast<float>(FontLibrary::ClampSize(pixelSize)); }

float PieceWidth(TextCache& cache, std::string_view text, const TextStyle& style, int pixelSize, float scale) {
    if (style.monospace > 0) return static_cast<float>(Utf8Count(text)) * style.monospace * scale;
    return cache.Measure(text, pixelSize, style.bold).x * ClampScale(pixelSize);
}

void Tokenize(TextCache& cache, std::span<const RunView> runs, float scale, std::vector<Piece>& out) {
    out.clear();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string_view text = runs[r].text;
        const TextStyle& style = *runs[r].style;
        const int pixelSize = PixelSizeOf(style, scale);
        std::size_t i = 0;
        while (i < text.size()) {
            Piece piece;
            piece.style = &style;
            piece.run = r;
            piece.pixelSize = pixelSize;
            std::size_t j = i + 1;
            if (text[i] == '\n') {
                piece.kind = Piece::Kind::Break;
            } else if (IsSpace(text[i])) {
                piece.kind = Piece::Kind::Space;
                while (j < text.size() && IsSpace(text[j])) ++j;
            } else {
                while (j < text.size() && text[j] != '\n' && !IsSpace(text[j])) ++j;
            }
            piece.text = text.substr(i, j - i);
            if (piece.kind != Piece::Kind::Break) piece.width = PieceWidth(cache, piece.text, style, pixelSize, scale);
            out.push_back(piece);
            i = j;
        }
    }
}

// Greedy word wrap: a word (the word pieces between spaces, across runs) goes on the current line
// when it fits, else starts the next one; the spaces at a wrap are dropped. `maxWidth` <= 0: no
// wrapping. Each Line gets its pieces and width; metrics come later.
void BreakLines(const std::vector<Piece>& pieces, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    Line line;
    bool hasWord = false;
    std::size_t spacesFrom = 0;  // first piece of the spaces pending before the next word
    float spaceWidth = 0;
    auto endLine = [&](std::size_t end) {
        line.last = end;
        lines.push_back(line);
        line = Line{};
        hasWord = false;
    };
    std::size_t i = 0;
    while (i < pieces.size()) {
        const Piece& piece = pieces[i];
        if (piece.kind == Piece::Kind::Break) {
            // Trailing spaces stay in the line's pieces but not in its width.
            endLine(i);
            line.first = i + 1;
            spaceWidth = 0;
            ++i;
            continue;
        }
        if (piece.kind == Piece::Kind::Space) {
            if (spaceWidth == 0) spacesFrom = i;
            spaceWidth += piece.width;
            ++i;
            continue;
        }
        std::size_t end = i;
        float wordWidth = 0;
        while (end < pieces.size() && pieces[end].kind == Piece::Kind::Word) wordWidth += pieces[end++].width;
        if (hasWord && maxWidth > 0 && line.width + spaceWidth + wordWidth > maxWidth + kFitSlack) {
            endLine(spaceWidth > 0 ? spacesFrom : i);
            line.first = i;
            line.width = wordWidth;
        } else {
            line.width += spaceWidth + wordWidth;
        }
        hasWord = true;
        spaceWidth = 0;
        i = end;
    }
    endLine(pieces.size());
}

// Merges a laid-out line's pieces into the segments it is drawn as, one run each (fewer
// textures, kerning kept inside a run), its trailing spaces dropped, each measured whole, into
// `segments`; monospace runs go glyph by glyph when drawn. Returns the line's drawn width.
float Segments(TextCache& cache, const std::vector<Piece>& pieces, const Line& line, float scale,
               std::vector<Piece>& segments) {
    segments.clear();
    std::size_t end = line.last;
    while (end > line.first && pieces[end - 1].kind != Piece::Kind::Word) --end;
    for (std::size_t p = line.first; p < end; ++p) {
        const Piece& piece = pieces[p];
        if (piece.kind == Piece::Kind::Break) continue;
        if (!segments.empty() && segments.back().style == piece.style) {
            Piece& last = segments.back();
            last.text = std::string_view(last.text.data(),
                                         static_cast<std::size_t>(piece.text.data() + piece.text.size() - last.text.data()));
            continue;
        }
        segments.push_back(piece);
    }
    float width = 0;
    for (Piece& segment : segments) {
        segment.width = PieceWidth(cache, segment.text, *segment.style, segment.pixelSize, scale);
        width += segment.width;
    }
    return width;
}

// Line metrics: the tallest font on a line sets its height and its baseline; an empty line keeps
// the height of the size its break was written in. Returns the block's height.
float MeasureLines(TextCache& cache, const std::vector<Piece>& pieces, std::vector<Line>& lines) {
    float blockHeight = 0;
    for (Line& line : lines) {
        for (std::size_t p = line.first; p < line.last; ++p) {
            const Piece& piece = pieces[p];
            const float k = ClampScale(piece.pixelSize);
            line.ascent = std::max(line.ascent, cache.Ascent(piece.pixelSize, piece.style->bold) * k);
            line.skip = std::max(line.skip, cache.LineSkip(piece.pixelSize, piece.style->bold) * k);
        }
        if (line.skip == 0 && !pieces.empty()) {
            const Piece& near = pieces[std::min(line.first, pieces.size() - 1)];
            const float k = ClampScale(near.pixelSize);
            line.ascent = cache.Ascent(near.pixelSize, near.style->bold) * k;
            line.skip = cache.LineSkip(near.pixelSize, near.style->bold) * k;
        }
        blockHeight += line.skip;
    }
    return blockHeight;
}

// How far a text laid out at some scale reaches: its widest line and its block's height.
struct Extent {
    float widest = 0, height = 0;
};

// Lays `runs` out at `scale` into the scratch pieces and lines, words wrapped to `wrapWidth` (0:
// only at '\n').
Extent LayOut(TextCache& cache, std::span<const RunView> runs, float scale, float wrapWidth, Scratch& scratch) {
    Tokenize(cache, runs, scale, scratch.pieces);
    BreakLines(scratch.pieces, wrapWidth, scratch.lines);
    Extent extent;
    extent.height = MeasureLines(cache, scratch.pieces, scratch.lines);
    // Each line as it is drawn, whole runs measured at once: the sum of its words' widths can be a
    // pixel or two short of it.
    for (const Line& line : scratch.lines)
        extent.widest = std::max(extent.widest, Segments(cache, scratch.pieces, line, scale, scratch.words));
    return extent;
}

// ---- texts that fit their box (text_fit.h has the rule) ----

float MinFontSizeOf(const Text& text) {
    return text.minFontSize > 0 ? std::min(text.minFontSize, text.fontSize) : text.fontSize * 0.5f;
}

// One character of a word being shortened: which of the word's pieces holds it, and its bytes
// there.
struct WordChar {
    std::size_t piece = 0;
    std::size_t begin = 0, end = 0;
};

// A piece's text replaced in its run: bytes [offset, offset + length) become `text`.
struct Replacement {
    std::size_t run = 0, offset = 0, length = 0;
    std::string text;
};

// The width each word of laid-out `pieces` must be shortened to, by its first piece (infinity:
// it stays whole). Where words wrap, every word must fit the box; on a one-line box a line too
// wide gives the room it lacks from its widest word (a number's suffix, not its caption).
void WordTargets(const std::vector<Piece>& pieces, const std::vector<Line>& lines, float width, bool wraps,
                 std::vector<float>& targets) {
    targets.assign(pieces.size(), wraps ? width : std::numeric_limits<float>::infinity());
    if (wraps) return;
    for (const Line& line : lines) {
        if (line.width <= width + kFitSlack) continue;
        std::size_t widest = line.last;
        float widestWidth = 0;
        for (std::size_t i = line.first; i < line.last;) {
            if (pieces[i].kind != Piece::Kind::Word) {
                ++i;
                continue;
            }
            const std::size_t first = i;
            float wordWidth = 0;
            while (i < line.last && pieces[i].kind == Piece::Kind::Word) wordWidth += pieces[i++].width;
            if (wordWidth > widestWidth) {
                widest = first;
                widestWidth = wordWidth;
            }
        }
        if (widest < line.last) targets[widest] = width - (line.width - widestWidth);
    }
}

// Shortens, in the middle after its protected head, every word of `pieces` (laid out at
// `scale`) wider than its target (WordTargets), and writes each run's resulting text into
// `texts`. False when no word could be shortened.
bool ShortenWords(TextCache& cache, const Text& text, std::span<const RunView> runs, const std::vector<Piece>& pieces,
                  const std::vector<float>& targets, float scale, std::vector<std::string>& texts) {
    std::vector<Replacement> replacements;
    std::vector<WordChar> chars;
    std::vector<std::string> parts;
    std::string plain;
    std::size_t charsBefore = 0;  // characters of the plain text before the piece at hand
    std::size_t i = 0;
    while (i < pieces.size()) {
        if (pieces[i].kind != Piece::Kind::Word) {
            charsBefore += pieces[i].kind == Piece::Kind::Break ? 1 : Utf8Count(pieces[i].text);
            ++i;
            continue;
        }
        std::size_t end = i;
        float wordWidth = 0;
        while (end < pieces.size() && pieces[end].kind == Piece::Kind::Word) wordWidth += pieces[end++].width;
        const std::size_t first = i, wordStart = charsBefore;
        const float width = targets[first];
        chars.clear();
        plain.clear();
        for (std::size_t p = first; p < end; ++p) {
            const std::string_view piece = pieces[p].text;
            for (std::size_t b = 0; b < piece.size(); b += Utf8Length(piece, b))
                chars.push_back({p - first, b, b + Utf8Length(piece, b)});
            plain.append(piece);
        }
        charsBefore += chars.size();
        i = end;
        if (wordWidth <= width + kFitSlack) continue;

        const std::size_t n = chars.size();
        std::size_t head = DefaultProtectedHead(plain);
        if (text.protectedHead >= 0) {
            const auto protectedChars = static_cast<std::size_t>(text.protectedHead);
            head = protectedChars > wordStart ? std::min(protectedChars - wordStart, n) : 0;
        }
        if (head >= n) continue;
        // A candidate keeps the head, `front` characters after it and `back` at the end; the
        // ellipsis takes the place (and the style) of the first character it stands for.
        auto build = [&](std::size_t front, std::size_t back) {
            parts.assign(end - first, std::string());
            for (std::size_t c = 0; c < n; ++c) {
                const WordChar& at = chars[c];
                if (c == head + front) parts[at.piece].append(kEllipsis);
                if (c < head + front || c >= n - back)
                    parts[at.piece].append(pieces[first + at.piece].text.substr(at.begin, at.end - at.begin));
            }
        };
        auto measure = [&] {
            float total = 0;
            for (std::size_t p = 0; p < parts.size(); ++p) {
                const Piece& piece = pieces[first + p];
                if (!parts[p].empty()) total += PieceWidth(cache, parts[p], *piece.style, piece.pixelSize, scale);
            }
            return total;
        };
        const KeptEnds kept = LargestKeptEnds(n - head, [&](std::size_t front, std::size_t back) {
            build(front, back);
            return measure() <= width + kFitSlack;
        });
        build(kept.front, kept.back);
        // A head with a short rest ("1.23K") gains nothing from an ellipsis as wide as the rest.
        if (kept.front + kept.back == 0 && measure() >= wordWidth) continue;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const Piece& piece = pieces[first + p];
            const auto offset = static_cast<std::size_t>(piece.text.data() - runs[piece.run].text.data());
            replacements.push_back({piece.run, offset, piece.text.size(), std::move(parts[p])});
        }
    }
    if (replacements.empty()) return false;
    texts.clear();
    for (const RunView& run : runs) texts.emplace_back(run.text);
    // Later pieces first, so the offsets of earlier ones still hold.
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it)
        texts[it->run].replace(it->offset, it->length, it->text);
    return true;
}

// The runs of `views` with the texts of a fitted text that was shortened.
void UseFittedTexts(std::vector<RunView>& views, const TextFit& fit) {
    if (fit.texts.size() != views.size()) return;
    for (std::size_t r = 0; r < views.size(); ++r) views[r].text = fit.texts[r];
}

// The largest whole size in [lo, hi] for which `fits` holds, lo - 1 when none does; `fits` is
// taken to hold for every size below one where it holds.
int LargestFitting(int lo, int hi, const std::function<bool(int)>& fits) {
    int found = lo - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (fits(mid)) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

// A box with room for two lines of the text at its size wraps its words; a box of one line
// never does: a text that is too long for it shrinks onto its one line instead of spilling a
// second line over its neighbours.
bool WrapsIn(TextCache& cache, const Text& text, float height, float scale) {
    if (!(height > 0)) return true;
    const int pixels = PixelSizeOf(TextStyle{text.color, text.fontSize, text.bold, 0.0f}, scale);
    return height + kFitSlack >= 2.0f * cache.LineSkip(pixels, text.bold) * ClampScale(pixels);
}

// How an interface text fits its box (`width` by `height`, 0: no height): the scale to lay it out
// at, the largest at which every line is no wider than the box and the block no taller, down to
// its minimum size; past the minimum its words shortened, and a head still too wide (or a block
// still too tall) shrinks it further, to the font's smallest size at most. Kept in the cache.
const TextFit& FitInterfaceText(TextCache& cache, const Text& text, float width, float height, float scale,
                                Scratch& scratch) {
    const TextFitKey key{text.fontSize * scale, MinFontSizeOf(text) * scale, width, height, scale, text.protectedHead,
                         text.bold, false};
    if (const TextFit* kept = cache.FindFit(text.text, key)) return *kept;

    TextFit fit{scale, {}, false, WrapsIn(cache, text, height, scale)};
    const float wrapWidth = fit.wraps ? width : 0.0f;
    auto fitsAt = [&](std::span<const RunView> runs, float at) {
        const Extent extent = LayOut(cache, runs, at, wrapWidth, scratch);
        return extent.widest <= width + kFitSlack && (height <= 0 || extent.height <= height + kFitSlack);
    };
    if (!(text.fontSize > 0) || fitsAt(scratch.runs, scale)) return cache.KeepFit(text.text, key, std::move(fit));

    // Sizes are searched in whole pixels of the text's own size: runs render at whole pixels.
    const int pixels = PixelSizeOf(TextStyle{text.color, text.fontSize, text.bold, 0.0f}, scale);
    const int minPixels = std::clamp(static_cast<int>(std::lround(MinFontSizeOf(text) * scale)), FontLibrary::kMinPixelSize,
                                     std::max(pixels, FontLibrary::kMinPixelSize));
    auto scaleAt = [&](int at) { return static_cast<float>(at) / text.fontSize; };
    const int shrunk = LargestFitting(minPixels, pixels - 1, [&](int at) { return fitsAt(scratch.runs, scaleAt(at)); });
    if (shrunk >= minPixels) {
        fit.size = scaleAt(shrunk);
        return cache.KeepFit(text.text, key, std::move(fit));
    }
    fit.size = scaleAt(minPixels);
    LayOut(cache, scratch.runs, fit.size, wrapWidth, scratch);
    std::vector<float> targets;
    WordTargets(scratch.pieces, scratch.lines, width, fit.wraps, targets);
    std::vector<RunView> shortened = scratch.runs;
    if (ShortenWords(cache, text, scratch.runs, scratch.pieces, targets, fit.size, fit.texts)) {
        fit.shortened = true;
        UseFittedTexts(shortened, fit);
    }
    // A head too wide for the box even at the minimum size, or a block too tall, takes the text below it.
    if (!fitsAt(shortened, fit.size)) {
        const int below = LargestFitting(FontLibrary::kMinPixelSize, minPixels - 1,
                                         [&](int at) { return fitsAt(shortened, scaleAt(at)); });
        fit.size = scaleAt(std::max(below, FontLibrary::kMinPixelSize));
    }
    return cache.KeepFit(text.text, key, std::move(fit));
}

// How a world text fits a box `fit.width` output pixels wide. Fitted in the pixels of its ladder
// rung, which the drawer scales by `k` onto the output: the fitted size is the texture's own, so
// the width the rule measured is exactly the width drawn.
const TextFit& FitWorldText(TextCache& cache, std::string_view text, int rung, float k, const WorldTextFit& fit) {
    const float box = std::floor(fit.width / k * 4.0f) / 4.0f;  // quarter pixels: one key while the box holds still
    const float minLine = fit.minLinePixels > 0 ? fit.minLinePixels : static_cast<float>(rung) * k * 0.5f;
    const int minSize = std::clamp(static_cast<int>(std::ceil(minLine / k - 0.01f)), FontLibrary::kMinPixelSize, rung);
    const TextFitKey key{static_cast<float>(rung), static_cast<float>(minSize), box, 0.0f, 0.0f, fit.protectedHead, true, true};
    if (const TextFit* kept = cache.FindFit(text, key)) return *kept;
    const FitRequest request{rung, minSize, box, fit.protectedHead, FontLibrary::kMinPixelSize};
    FittedText fitted = FitText(text, request, [&cache](std::string_view line, int pixelSize) {
        return cache.Measure(line, pixelSize, true).x + 2.0f * static_cast<float>(WorldOutline(pixelSize));
    });
    TextFit result{static_cast<float>(fitted.pixelSize), {}, fitted.shortened};
    if (fitted.text != text) result.texts.push_back(std::move(fitted.text));
    return cache.KeepFit(text, key, std::move(result));
}

// Draws the quads: every shadow first, so no shadow falls over a neighbouring segment's glyphs.
void Flush(SDL_Renderer* renderer, const std::vector<Quad>& quads, float shadowAlpha) {
    if (shadowAlpha > 0) {
        for (const Quad& quad : quads) {
            const Uint8 alpha = ToByte(static_cast<float>(quad.color.a) / 255.0f * shadowAlpha);
            if (alpha == 0) continue;
            SDL_FRect dst = quad.dst;
            dst.x += static_cast<float>(quad.shadowOffset);
            dst.y += static_cast<float>(quad.shadowOffset);
            SDL_SetTextureColorMod(quad.texture, 0, 0, 0);
            SDL_SetTextureAlphaMod(quad.texture, alpha);
            CopyVisible(renderer, quad.texture, dst);
        }
    }
    for (const Quad& quad : quads) {
        SDL_SetTextureColorMod(quad.texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(quad.texture, quad.color.a);
        CopyVisible(renderer, quad.texture, quad.dst);
    }
}

}  // namespace

double TextPixelsCopied() { return tPixelsCopied; }

void DrawText(SDL_Renderer* renderer, TextCache& cache, const Text& text, const Rect& rect, float scale, Color tint,
              const TextDrawOptions& options) {
    if (!(scale > 0) || !std::isfinite(scale) || ToByte(tint.a) == 0) return;
    const std::vector<TextRun>& runs = text.Runs();
    if (runs.empty()) return;

    Scratch& scratch = TheScratch();
    scratch.runs.clear();
    for (const TextRun& run : runs) scratch.runs.push_back({run.text, &run.style});
    float wrapWidth = rect.width;
    if (text.fitToWidth && rect.width > 0 && std::isfinite(rect.width)) {
        const float height = rect.height > 0 && std::isfinite(rect.height) ? rect.height : 0.0f;
        const TextFit& fit = FitInterfaceText(cache, text, rect.width, height, scale, scratch);
        scale = fit.size;
        if (!fit.wraps) wrapWidth = 0;
        UseFittedTexts(scratch.runs, fit);
    }
    Tokenize(cache, scratch.runs, scale, scratch.pieces);
    BreakLines(scratch.pieces, wrapWidth, scratch.lines);

    const float blockHeight = MeasureLines(cache, scratch.pieces, scratch.lines);

    float top = rect.y;
    switch (text.alignment) {
        case TextAlignment::TopLeft: case TextAlignment::Top: case TextAlignment::TopRight: break;
        case TextAlignment::Left: case TextAlignment::Center: case TextAlignment::Right:
            top = rect.y + (rect.height - blockHeight) * 0.5f;
            break;
        case TextAlignment::BottomLeft: case TextAlignment::Bottom: case TextAlignment::BottomRight:
            top = rect.y + rect.height - blockHeight;
            break;
    }
    float across = 0.5f;  // where a line sits horizontally: 0 left, 0.5 centre, 1 right
    switch (text.alignment) {
        case TextAlignment::TopLeft: case TextAlignment::Left: case TextAlignment::BottomLeft: across = 0.0f; break;
        case TextAlignment::TopRight: case TextAlignment::Right: case TextAlignment::BottomRight: across = 1.0f; break;
        default: break;
    }

    std::vector<Quad>& quads = scratch.quads;
    quads.clear();
    std::vector<Piece>& segments = scratch.words;
    for (const Line& line : scratch.lines) {
        const float width = Segments(cache, scratch.pieces, line, scale, segments);

        float x = std::round(rect.x + (rect.width - width) * across);
        const float baseline = top + line.ascent;
        for (const Piece& segment : segments) {
            const TextStyle& style = *segment.style;
            const Uint8 alpha = ToByte(style.color.a * tint.a);
            const SDL_Color color{ToByte(style.color.r * tint.r), ToByte(style.color.g * tint.g), ToByte(style.color.b * tint.b), alpha};
            const float k = ClampScale(segment.pixelSize);
            const int outline = options.outlinePixels > 0 ? options.outlinePixels : 0;
            const int shadowOffset = std::max(1, static_cast<int>(std::lround(static_cast<float>(segment.pixelSize) * options.shadowOffset)));
            auto place = [&](std::string_view glyphs, float left) {
                if (alpha == 0 || std::all_of(glyphs.begin(), glyphs.end(), IsSpace)) return;
                const TextTexture* texture = cache.Get(glyphs, segment.pixelSize, style.bold, outline);
                if (texture == nullptr) return;
                const float o = static_cast<float>(texture->outline) * k;
                SDL_FRect dst{std::round(left - o), std::round(baseline - texture->ascent * k - o),
                              static_cast<float>(texture->width) * k, static_cast<float>(texture->height) * k};
                quads.push_back(Quad{texture->texture, dst, color, shadowOffset});
            };
            if (style.monospace > 0) {
                // Each character centred in its fixed cell, so changing digits never shift.
                const float cell = style.monospace * scale;
                float left = x;
                for (std::size_t i = 0; i < segment.text.size();) {
                    const std::size_t n = Utf8Length(segment.text, i);
                    const std::string_view glyph = segment.text.substr(i, n);
                    if (!IsSpace(glyph[0])) {
                        const float glyphWidth = cache.Measure(glyph, segment.pixelSize, style.bold).x * k;
                        place(glyph, left + (cell - glyphWidth) * 0.5f);
                    }
                    left += cell;
                    i += n;
                }
            } else {
                place(segment.text, x);
            }
            x += segment.width;
        }
        top += line.skip;
    }
    Flush(renderer, quads, options.outlinePixels > 0 ? 0.0f : options.shadowAlpha);
}

void DrawWorldText(SDL_Renderer* renderer, TextCache& cache, std::string_view text, Vec2 anchor, float linePixels,
                   TextMeshAlignment alignment, Color color, const WorldTextFit& fit) {
    if (text.empty() || !(linePixels > 0) || !std::isfinite(linePixels) || !std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
    const Uint8 alpha = ToByte(color.a);
    if (alpha == 0) return;
    const int rung = TextCache::LadderSize(linePixels);
    const float k = linePixels / static_cast<float>(FontLibrary::ClampSize(rung));
    int size = rung;  // the texture's size: the rung, or smaller when the text had to shrink
    if (fit.width > 0 && std::isfinite(fit.width)) {
        const TextFit& fitted = FitWorldText(cache, text, rung, k, fit);
        size = static_cast<int>(fitted.size);
        if (!fitted.texts.empty()) text = fitted.texts.front();
    }
    const int outline = WorldOutline(size);
    const float skip = cache.LineSkip(size, true) * k;

    std::size_t lineCount = 1;
    for (const char c : text) lineCount += c == '\n' ? 1 : 0;
    float top = anchor.y - skip * static_cast<float>(lineCount) * 0.5f;
    const float across = alignment == TextMeshAlignment::Left ? 0.0f : alignment == TextMeshAlignment::Right ? 1.0f : 0.5f;
    const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha};

    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (const TextTexture* texture = cache.Get(line, size, true, outline)) {
            const float o = static_cast<float>(texture->outline) * k;
            const float fillWidth = static_cast<float>(texture->width) * k - 2.0f * o;
            const SDL_FRect dst{anchor.x - fillWidth * across - o, top - o, static_cast<float>(texture->width) * k,
                                static_cast<float>(texture->height) * k};
            SDL_SetTextureColorMod(texture->texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture->texture, tint.a);
            CopyVisible(renderer, texture->texture, dst);
        }
        top += skip;
        start = end + 1;
    }
}

std::function<Vec2(std::string_view, int)> OverlayMeasure(TextCache& cache) {
    return [&cache](std::string_view text, int fontSize) { return cache.Measure(text, fontSize, false); };
}

}  // namespace engine
