#pragma once
// The rectangle of an interface element: where it sits inside its parent's rectangle.
//
// Interface space runs like the screen: x to the right, y DOWN, (0, 0) at the parent's top-left.
// An anchor (0, 0) is the parent's top-left corner, (1, 1) its bottom-right corner. Lengths
// (anchoredPosition, sizeDelta) are canvas units: pixels of the 1080 x 1920 reference screen,
// turned into screen pixels by the canvas's scale (see canvas.h).
//
// How the rectangle is found from the parent's rectangle P:
//   anchor box  from P's point at anchorMin to P's point at anchorMax (a point when they are
//               equal, a band or a box when they differ: the element then stretches with P);
//   size        the anchor box's size + sizeDelta;
//   pivot point the anchor box's point at `pivot` (as a fraction of the box), moved by
//               anchoredPosition; the element's own point at `pivot` sits there.
// So with equal anchors, anchoredPosition is the offset of the pivot from the anchor and sizeDelta
// is the size; with anchors (0,0)-(1,1) and sizeDelta (-40, -40) the element fills P less 20
// units on each side.
//
// The object's local scale (x and y) scales the element and all its children about its pivot
// (button pulses, popups growing in); its local position and rotation play no part. An object
// under a canvas without a RectTransform counts as filling its parent. Rectangles are computed
// when asked, from the current fields: nothing needs refreshing after a change.

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/visual/rect.h"

namespace engine {

class Canvas;

// The settings of a RectTransform, for building elements in one expression.
struct RectDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};  // canvas units
    Vec2 sizeDelta{100.0f, 100.0f};     // canvas units

    // A fixed box of the parent: top-left corner `topLeft` and size `size`, in canvas units.
    static RectDef Box(Vec2 topLeft, Vec2 size) { return {{0, 0}, {0, 0}, {0, 0}, topLeft, size}; }
    // Stretched over the whole parent.
    static RectDef Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

class RectTransform final : public Component {
public:
    RectTransform() = default;
    explicit RectTransform(const RectDef& def)
        : anchorMin(def.anchorMin), anchorMax(def.anchorMax), pivot(def.pivot), anchoredPosition(def.anchoredPosition),
          sizeDelta(def.sizeDelta) {}

    Vec2 anchorMin{0.5f, 0.5f};         // fractions of the parent's rectangle, (0, 0) = top-left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};             // fraction of this rectangle, (0, 0) = top-left
    Vec2 anchoredPosition{0.0f, 0.0f};  // canvas units from the anchor point to the pivot
    Vec2 sizeDelta{100.0f, 100.0f};     // canvas units added to the anchor box's size

    // Sets both anchors (fractions of the parent's rectangle); the other fields stay.
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Sets every field from `def`.
    void Set(const RectDef& def) {
        anchorMin = def.anchorMin;
        anchorMax = def.anchorMax;
        pivot = def.pivot;
        anchoredPosition = def.anchoredPosition;
        sizeDelta = def.sizeDelta;
    }

    // The canvas this element belongs to (the nearest ancestor-or-self with one), or nullptr.
    [[nodiscard]] Canvas* GetCanvas() const;
    // The element's rectangle in screen pixels (scales of it and its ancestors applied), or
    // nothing when the element is on no canvas.
    [[nodiscard]] std::optional<Rect> ScreenRect() const;
    // The element's rectangle in canvas units from the canvas's top-left, as if every object on
    // the way had scale 1 (what the fields describe). Nothing when it is on no canvas.
    [[nodiscard]] std::optional<Rect> LayoutRect() const;

};

// Creates an interface element: an active object named `name` under `parent` with a
// RectTransform from `def`. Returns the new object.
GameObject& CreateElement(GameObject& parent, std::string name, const RectDef& def = {});

// The screen rectangle of any object under a canvas (through its RectTransform, or its parent's
// when it has none), or nothing when it is on no canvas.
std::optional<Rect> ScreenRectOf(const GameObject& object);

}  // namespace engine
