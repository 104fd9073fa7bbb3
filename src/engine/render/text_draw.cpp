#include "engine/render/text_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/text_cache.h"

namespace engine {
namespace {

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

// Bytes in the UTF-8 sequence starting at text[i] (1 for a byte that starts none, so bad input
// still advances).
std::size_t CodepointLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8) length = 4;
    else if (lead >= 0xE0) length = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC2) length = 2;
    if (i + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

std::size_t CodepointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += CodepointLength(text, i)) ++count;
    return count;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A piece of one run: a word, a stretch of spaces or a line break. Views into the run's text.
struct Piece {
    enum class Kind { Word, Space, Break };
    Kind kind = Kind::Word;
    std::string_view text;
    const TextStyle* style = nullptr;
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
    if (style.monospace > 0) return static_cast<float>(CodepointCount(text)) * style.monospace * scale;
    return cache.Measure(text, pixelSize, style.bold).x * ClampScale(pixelSize);
}

void Tokenize(TextCache& cache, const std::vector<TextRun>& runs, float scale, std::vector<Piece>& out) {
    out.clear();
    for (const TextRun& run : runs) {
        const std::string_view text = run.text;
        const int pixelSize = PixelSizeOf(run.style, scale);
        std::size_t i = 0;
        while (i < text.size()) {
            Piece piece;
            piece.style = &run.style;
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
            if (piece.kind != Piece::Kind::Break) piece.width = PieceWidth(cache, piece.text, run.style, pixelSize, scale);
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

void DrawText(SDL_Renderer* renderer, TextCache& cache, const Text& text, const Rect& rect, float scale, Color tint,
              const TextDrawOptions& options) {
    if (!(scale > 0) || !std::isfinite(scale) || ToByte(tint.a) == 0) return;
    const std::vector<TextRun>& runs = text.Runs();
    if (runs.empty()) return;

    Scratch& scratch = TheScratch();
    Tokenize(cache, runs, scale, scratch.pieces);
    BreakLines(scratch.pieces, rect.width, scratch.lines);

    // Line metrics: the tallest font on the line sets its height and its baseline. An empty
    // line keeps the height of the size its break was written in.
    float blockHeight = 0;
    for (Line& line : scratch.lines) {
        for (std::size_t p = line.first; p < line.last; ++p) {
            const Piece& piece = scratch.pieces[p];
            const float k = ClampScale(piece.pixelSize);
            line.ascent = std::max(line.ascent, cache.Ascent(piece.pixelSize, piece.style->bold) * k);
            line.skip = std::max(line.skip, cache.LineSkip(piece.pixelSize, piece.style->bold) * k);
        }
        if (line.skip == 0) {
            const Piece& near = scratch.pieces[std::min(line.first, scratch.pieces.size() - 1)];
            const float k = ClampScale(near.pixelSize);
            line.ascent = cache.Ascent(near.pixelSize, near.style->bold) * k;
            line.skip = cache.LineSkip(near.pixelSize, near.style->bold) * k;
        }
        blockHeight += line.skip;
    }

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
        // Merge the line's pieces into segments of one run each (fewer textures, kerning kept
        // inside a run), dropping the trailing spaces; monospace runs go glyph by glyph later.
        segments.clear();
        std::size_t end = line.last;
        while (end > line.first && scratch.pieces[end - 1].kind != Piece::Kind::Word) --end;
        for (std::size_t p = line.first; p < end; ++p) {
            const Piece& piece = scratch.pieces[p];
            if (piece.kind == Piece::Kind::Break) continue;
            if (!segments.empty() && segments.back().style == piece.style) {
                Piece& last = segments.back();
                last.text = std::string_view(last.text.data(), static_cast<std::size_t>(piece.text.data() + piece.text.size() - last.text.data()));
                continue;
            }
            segments.push_back(piece);
        }
        float width = 0;
        for (Piece& segment : segments) {
            segment.width = PieceWidth(cache, segment.text, *segment.style, segment.pixelSize, scale);
            width += segment.width;
        }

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
                    const std::size_t n = CodepointLength(segment.text, i);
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
                   TextMeshAlignment alignment, Color color) {
    if (text.empty() || !(linePixels > 0) || !std::isfinite(linePixels) || !std::isfinite(anchor.x) || !std::isfinite(anchor.y)) return;
    const Uint8 alpha = ToByte(color.a);
    if (alpha == 0) return;
    const int rung = TextCache::LadderSize(linePixels);
    const int outline = std::max(1, static_cast<int>(std::lround(static_cast<float>(rung) * kWorldOutlinePerPixel)));
    const float k = linePixels / static_cast<float>(FontLibrary::ClampSize(rung));
    const float skip = cache.LineSkip(rung, true) * k;

    std::size_t lineCount = 1;
    for (const char c : text) lineCount += c == '\n' ? 1 : 0;
    float top = anchor.y - skip * static_cast<float>(lineCount) * 0.5f;
    const float across = alignment == TextMeshAlignment::Left ? 0.0f : alignment == TextMeshAlignment::Right ? 1.0f : 0.5f;
    const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), alpha};

    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (const TextTexture* texture = cache.Get(line, rung, true, outline)) {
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
