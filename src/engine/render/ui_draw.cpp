// Drawing the interface: each canvas's images and texts in tree order.

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/draw_parts.h"
#include "engine/render/text_draw.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::render_detail {

namespace {

Rect ToOutput(const Rect& r, Vec2 scale) { return {r.x * scale.x, r.y * scale.y, r.width * scale.x, r.height * scale.y}; }

// Interface rectangles land on whole pixels: the slices of a panel then meet without a seam, and
// the software renderer (which truncates a rectangle's corner and size separately) draws them
// exactly where they are.
void RectQuad(DrawContext& ctx, SDL_Texture* texture, SDL_BlendMode blend, float x0, float y0, float x1, float y1,
              float u0, float v0, float u1, float v1, const Color& color) {
    x0 = std::round(x0);
    y0 = std::round(y0);
    x1 = std::round(x1);
    y1 = std::round(y1);
    if (x1 - x0 <= 0.0f || y1 - y0 <= 0.0f) return;
    const SDL_Vertex corners[4] = {Vertex({x0, y0}, color, u0, v0), Vertex({x1, y0}, color, u1, v0),
                                   Vertex({x1, y1}, color, u1, v1), Vertex({x0, y1}, color, u0, v1)};
    ctx.batch.Quad(texture, blend, corners);
}

void DrawImage(DrawContext& ctx, const Image& image, const Rect& rect, float scale) {
    const Color color = image.DrawColor();
    if (color.a <= 0.0f) return;
    const Rect shown = image.FilledRect(rect);
    if (shown.width <= 0.0f || shown.height <= 0.0f) return;
    if (image.sprite.IsEmpty()) {
        RectQuad(ctx, nullptr, SDL_BLENDMODE_BLEND, shown.x, shown.y, shown.x + shown.width, shown.y + shown.height, 0, 0,
                 1, 1, color);
        return;
    }
    const Image::Span span = image.FilledSpan();
    DrawPicture(ctx, ctx.sprites.Find(image.sprite.name), shown, span.from, span.to, color, scale);
}

struct CanvasWalk {
    DrawContext* ctx;
    float scale;  // output pixels per canvas unit
    Vec2 outputScale;
    const GameObject* onlyTextsOf;  // nullptr: everything
};

}  // namespace

void DrawPicture(DrawContext& ctx, const SpriteTexture& picture, const Rect& rect, float uFrom, float uTo,
                 const Color& color, float scale) {
    const SDL_BlendMode blend = picture.style.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    if (picture.style.sliceFraction <= 0.0f) {
        RectQuad(ctx, picture.texture, blend, x0, y0, x1, y1, uFrom, 0, uTo, 1, color);
        return;
    }
    // A 9-slice: the corners keep their size, the edges stretch one way, the middle both. A sliced
    // look shows whole in whatever part of the element is filled, so a filled bar keeps round ends.
    const float inset = picture.style.sliceFraction * static_cast<float>(std::min(picture.width, picture.height));
    const float su = inset / static_cast<float>(picture.width), sv = inset / static_cast<float>(picture.height);
    float corner = picture.style.cornerUnits > 0.0f ? picture.style.cornerUnits * scale
                                                    : std::min(rect.width, rect.height) * 0.5f;
    corner = std::min({corner, rect.width * 0.5f, rect.height * 0.5f});
    const float xs[4] = {x0, x0 + corner, x1 - corner, x1};
    const float ys[4] = {y0, y0 + corner, y1 - corner, y1};
    const float us[4] = {0, su, 1 - su, 1};
    const float vs[4] = {0, sv, 1 - sv, 1};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            RectQuad(ctx, picture.texture, blend, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row],
                     us[column + 1], vs[row + 1], color);
}

// How much the element's own scale and its ancestors' (below the canvas) shrink or grow it: a
// banner growing in from 0 draws its text and corners at that size, not only its rectangle.
float ElementScale(const GameObject& element) {
    float scale = 1.0f;
    for (const GameObject* object = &element; object != nullptr; object = object->Parent()) {
        if (object->GetComponent<Canvas>() != nullptr) break;
        scale *= object->LocalScale().y;
    }
    return scale;
}

void DrawCanvas(DrawContext& ctx, const Canvas& canvas, Vec2 outputScale, const GameObject* onlyTextsOf) {
    CanvasWalk walk{&ctx, canvas.ScaleFactor() * outputScale.y, outputScale, onlyTextsOf};
    // One pointer captured: the visitor fits std::function's small buffer and allocates nothing.
    canvas.ForEachShown([w = &walk](GameObject& element, const Rect& screenRect) {
        if (w->onlyTextsOf != nullptr && &element != w->onlyTextsOf) return;
        DrawContext& c = *w->ctx;
        const Rect rect = ToOutput(screenRect, w->outputScale);
        float scale = -1.0f;  // found for the first graphic of the element that needs it
        for (const auto& component : element.Components()) {
            if (component->IsDestroying()) continue;
            const auto* image = dynamic_cast<const Image*>(component.get());
            const auto* text = image == nullptr ? dynamic_cast<const Text*>(component.get()) : nullptr;
            if (image == nullptr && text == nullptr) continue;
            if (scale < 0.0f) scale = w->scale * std::abs(ElementScale(element));
            if (scale <= 0.0f) break;  // shrunk to nothing
            if (image != nullptr) {
                c.batch.SetLayer(FillLayer::Interface);
                if (w->onlyTextsOf == nullptr) DrawImage(c, *image, rect, scale);
            } else {
                if (text->text.empty() || text->DrawColor().a <= 0.0f) continue;
                c.batch.Flush();
                c.batch.SetLayer(FillLayer::InterfaceTexts);
                const double before = TextPixelsCopied();
                // The runs carry the text's own colour; the button's tint multiplies them.
                DrawText(c.renderer, c.texts, *text, rect, scale, text->tint);
                c.batch.AddFill(TextPixelsCopied() - before);
            }
        }
    });
    ctx.batch.Flush();
}

}  // namespace engine::render_detail
