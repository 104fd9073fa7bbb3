/*
 * Computes element rectangles on demand by walking up to the nearest canvas and placing each
 * object from there down. Layout stays in unscaled canvas units, while a frame carried alongside
 * gathers the scales and maps those units to the screen. The public queries share this walk and
 * differ only in which of the two results they return.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"

namespace engine {

Canvas* RectTransform::GetCanvas() const { return ui_detail::CanvasOf(Object()); }

std::optional<Rect> RectTransform::ScreenRect() const {
    const auto placement = ui_detail::Place(Object());
    if (!placement) return std::nullopt;
    return placement->ScreenRect();
}

std::optional<Rect> RectTransform::LayoutRect() const {
    const auto placement = ui_detail::Place(Object());
    if (!placement) return std::nullopt;
    return placement->rect;
}

GameObject& CreateElement(GameObject& parent, std::string name, const RectDef& def) {
    GameObject& object = parent.GetEngine().CreateObject(std::move(name), &parent);
    object.AddComponent<RectTransform>(def);
    return object;
}

std::optional<Rect> ScreenRectOf(const GameObject& object) {
    const auto placement = ui_detail::Place(object);
    if (!placement) return std::nullopt;
    return placement->ScreenRect();
}

namespace ui_detail {

Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent())
        if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

Rect Frame::Apply(const Rect& local) const {
    // A negative scale mirrors the box; the rectangle is still reported with a positive size.
    const float x0 = local.x * scale.x + offset.x;
    const float x1 = (local.x + local.width) * scale.x + offset.x;
    const float y0 = local.y * scale.y + offset.y;
    const float y1 = (local.y + local.height) * scale.y + offset.y;
    return Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

Placement CanvasPlacement(const Canvas& canvas) {
    const float s = canvas.ScaleFactor();
    const Vec2 size = canvas.Size();
    // Size is the screen's size divided by this same scale, so applying the frame gives back the
    // whole screen.
    return Placement{Rect{0, 0, size.x, size.y}, Frame{{s, s}, {0, 0}}};
}

Placement PlaceChild(const GameObject& child, const Placement& parent) {
    const RectTransform* rt = child.GetComponent<RectTransform>();
    Rect rect = parent.rect;
    // Without a RectTransform the object's scale works about the centre of the parent's rectangle.
    Vec2 pivotPoint = rect.Center();
    if (rt != nullptr) {
        const Rect& p = parent.rect;
        const Vec2 boxMin{p.x + rt->anchorMin.x * p.width, p.y + rt->anchorMin.y * p.height};
        const Vec2 boxMax{p.x + rt->anchorMax.x * p.width, p.y + rt->anchorMax.y * p.height};
        // In a parent 1000 wide at x 0, with both anchors at 0.5, pivot 1, anchoredPosition -10
        // and sizeDelta 200, the pivot point is at 490 and the left edge at 290.
        const Vec2 size = (boxMax - boxMin) + rt->sizeDelta;
        pivotPoint = boxMin + (boxMax - boxMin) * rt->pivot + rt->anchoredPosition;
        const Vec2 topLeft = pivotPoint - size * rt->pivot;
        rect = Rect{topLeft.x, topLeft.y, size.x, size.y};
    }
    // The object's scale works about the pivot: x -> pivot + (x - pivot) * scale in the parent's
    // frame, composed into the parent's frame so that children shrink with it.
    const Vec3 scale3 = child.LocalScale();
    const Vec2 scale{scale3.x, scale3.y};
    Frame frame;
    frame.scale = parent.frame.scale * scale;
    // The offset keeps the pivot point where the parent's frame puts it. With parent scale 2 and
    // offset 0, pivot 100 and own scale 0.5, the new scale is 1 and the offset 100, so the pivot
    // still lands on 200.
    frame.offset = parent.frame.offset + parent.frame.scale * (pivotPoint - pivotPoint * scale);
    return Placement{rect, frame};
}

std::optional<Placement> Place(const GameObject& object) {
    // Walk up to the canvas first, then place each object from the canvas down.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        // The canvas's own object never gets here, so its RectTransform and local scale have no
        // effect on the placement.
        chain.push_back(o);
    }
    if (canvas == nullptr) return std::nullopt;
    Placement placement = CanvasPlacement(*canvas);
    // The chain was gathered from the element upwards, so it is read backwards: each object needs
    // its parent's finished placement.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) placement = PlaceChild(**it, placement);
    return placement;
}

}  // namespace ui_detail

}  // namespace engine
