#pragma once
// Fits the interface root it sits on to the device's safe area (the part no notch, rounded corner
// or system bar covers), once, when the object is created: later orientation or resolution
// changes are not followed.
//
// The interface's anchors run like the screen: (0, 0) is the top-left, y grows DOWN (see
// engine/ui/rect_transform.h). So the anchors are the safe area's corners over the screen size,
//   minAnchor = safeArea.Min() / screen size   (top-left corner)
//   maxAnchor = safeArea.Max() / screen size   (bottom-right corner)
// and the edge that is clamped is the TOP one: minAnchor.y is raised to 0 when a device reports a
// safe area reaching above the top of the screen. The other edges are used as given.
//
// A safe area that is empty or not a number (a bad device report) logs a warning and the whole
// screen is used instead.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/visual/rect.h"

namespace engine {
class RectTransform;
}  // namespace engine

class SafeArea : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectTransform;  // the rectangle fitted (empty: the one on this object)
    engine::Rect safeArea{};                          // the safe area used, screen pixels (top-left origin)
    engine::Vec2 minAnchor{0.0f, 0.0f};               // the anchors applied (fractions, y down)
    engine::Vec2 maxAnchor{1.0f, 1.0f};

    // Reads the screen's safe area and sets the rectangle's anchors from it.
    void OnCreate() override;
};
