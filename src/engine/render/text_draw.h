#pragma once
// Drawing texts with SDL: interface texts (rich-text runs laid out in an element's rectangle),
// world texts (numbers over moving bodies, floating amounts) and the overlay's measure. Every glyph comes
// from a TextCache texture, so a text that did not change is never rendered again; these
// functions only place, tint and copy textures. They draw into the renderer's current target.

#include <SDL.h>

#include <functional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "engine/visual/rect.h"
#include "engine/visual/text_mesh.h"

namespace engine {

class TextCache;

// How an interface text is dressed. The default is a soft drop shadow (the look of the game's
// labels: it lifts light text off busy pictures and disappears under dark text).
struct TextDrawOptions {
    float shadowAlpha = 0.35f;    // opacity of the black shadow (times the text's own); 0: no shadow
    float shadowOffset = 0.06f;   // shadow offset down and right, in font sizes (at least one pixel)
    int outlinePixels = 0;        // a black outline of this many screen pixels instead (0: none)
};

// Draws an interface Text (engine/ui/text.h: its Runs() carry colour, size, bold and monospace
// per run; '\n' breaks lines; the nine TextAlignment values place the block inside the
// rectangle). `rect` is the element's rectangle in screen pixels, `scale` the canvas scale
// (screen pixels per canvas unit: run sizes are canvas units), `tint` multiplies every run's
// colour (a button's tint, fades). With `text.fitToWidth` (the default) the text fits `rect`: words
// wrap only in a rectangle with room for two lines of it, and a line too wide or a block too tall
// makes the whole text shrink until it fits, down to `text.minFontSize`, past which words are
// shortened in the middle (text_fit.h); the fit is kept in `cache`, so an unchanged text is fitted
// once. Without it words wrap to the width, a wider word overflows as the alignment says and lines
// below the rectangle are still drawn.
void DrawText(SDL_Renderer* renderer, TextCache& cache, const Text& text, const Rect& rect, float scale, Color tint,
              const TextDrawOptions& options = {});

// The box a world text must fit, in output pixels (docs/text-drawing.md, "Texts that fit their box").
struct WorldTextFit {
    float width = 0;          // the widest a line may be, its outline included; 0: no box, drawn at its size
    float minLinePixels = 0;  // the smallest line the text shrinks to before it is shortened; 0: half of linePixels
    int protectedHead = -1;   // leading characters never shortened; -1: DefaultProtectedHead of each line
};

// Draws a world text block (engine/visual/text_mesh.h) whose anchor lands at `anchor` (screen
// pixels) with one line `linePixels` tall on screen (the font's pixel size): each line placed by
// `alignment` (which end of it sits at anchor.x), the block centred vertically on the anchor,
// with a dark outline so it reads over any picture. Rendered at LadderSize(linePixels) and
// scaled to the exact size, so a world text that grows keeps one texture per rung. With a `fit`
// box the text follows the fit rule (text_fit.h), fitted in the rung's pixels and kept in
// `cache`: an unchanged text is fitted once, and a shrunk text is rendered at its own smaller
// size, never scaled down further than an unshrunk one.
void DrawWorldText(SDL_Renderer* renderer, TextCache& cache, std::string_view text, Vec2 anchor, float linePixels,
                   TextMeshAlignment alignment, Color color, const WorldTextFit& fit = {});

// Output pixels every text drawn on this thread so far has covered (each glyph texture copied,
// shadows included, cut to the output): the frame drawer's overdraw meter counts a text as the
// difference across it.
double TextPixelsCopied();

// A measure function for CollectOverlay (engine/visual/overlay.h) that sizes with the real font
// (regular face, no outline): what TextCache::Get(text, fontSize, false) makes is exactly this
// size. `cache` must outlive the function.
std::function<Vec2(std::string_view, int)> OverlayMeasure(TextCache& cache);

}  // namespace engine
