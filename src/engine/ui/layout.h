#pragma once
// Private to the interface folder: how element rectangles are placed from the canvas down.

#include <optional>

#include "engine/core/math.h"
#include "engine/visual/rect.h"

namespace engine {

class Canvas;
class GameObject;

namespace ui_detail {

// Maps a point of an element's own frame to screen pixels: screen = local * scale + offset.
struct Frame {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    [[nodiscard]] Rect Apply(const Rect& local) const;
};

// An element's rectangle in its parent's frame (canvas units) and its own frame's map to the
// screen (its children's rectangles are in that frame).
struct Placement {
    Rect rect;
    Frame frame;
    [[nodiscard]] Rect ScreenRect() const { return frame.Apply(rect); }
};

Canvas* CanvasOf(const GameObject& object);
Placement CanvasPlacement(const Canvas& canvas);
Placement PlaceChild(const GameObject& child, const Placement& parent);
std::optional<Placement> Place(const GameObject& object);

}  // namespace ui_detail
}  // namespace engine
