/*
 * Turns the screen's safe area from pixels into anchor fractions and sets them on a RectTransform.
 * A NaN, infinite or empty report is replaced before the division. The results stay in the
 * component's fields even when there is no rectangle to fit.
 */
#include "screen/safe_area.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/screen.h"

namespace {

// The size tests alone would let a NaN or infinite x or y through.
bool IsUsable(const engine::Rect& area) {
    return std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) && std::isfinite(area.height) &&
           area.width > 0.0f && area.height > 0.0f;
}

}  // namespace

void SafeArea::OnCreate() {
    // A live reference set beforehand wins over the object's own RectTransform.
    if (!rectTransform.IsAlive())
        if (engine::RectTransform* own = Object().GetComponent<engine::RectTransform>()) rectTransform = engine::RefTo(*own);

    const engine::Screen& screen = GetEngine().Extension<engine::Screen>();
    const engine::Vec2 size = screen.Size();  // at least 1 x 1
    safeArea = screen.SafeArea();
    if (!IsUsable(safeArea)) {
        spdlog::warn("[ui] the device's safe area ({}, {}, {} x {}) is empty; fitting '{}' to the whole screen", safeArea.x,
                     safeArea.y, safeArea.width, safeArea.height, Object().Path());
        safeArea = engine::Rect{0.0f, 0.0f, size.x, size.y};
    }
    // On a 1000 x 2000 screen, an area at (0, 100) of 1000 x 1800 gives anchors (0, 0.05) and (1,
    // 0.95).
    minAnchor = safeArea.Min() / size;
    maxAnchor = safeArea.Max() / size;
    // Some devices report a safe area reaching above the top of the screen; keep the top edge on it.
    minAnchor.y = std::max(minAnchor.y, 0.0f);

    if (engine::RectTransform* rect = rectTransform.Get()) {
        rect->SetAnchors(minAnchor, maxAnchor);
    } else {
        spdlog::warn("[ui] SafeArea on '{}' has no RectTransform to fit", Object().Path());
    }
}
