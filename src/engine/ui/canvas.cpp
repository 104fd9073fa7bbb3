#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "engine/visual/screen.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const Screen& screen = GetEngine().Extension<Screen>();
    const float byWidth = referenceResolution.x > 0 ? static_cast<float>(screen.Width()) / referenceResolution.x : 1.0f;
    const float byHeight = referenceResolution.y > 0 ? static_cast<float>(screen.Height()) / referenceResolution.y : 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending in log space keeps a half-way match symmetric: doubling the width and halving
    // the height leaves the scale alone.
    return std::exp(std::log(byWidth) * (1.0f - t) + std::log(byHeight) * t);
}

Vec2 Canvas::Size() const { return GetEngine().Extension<Screen>().Size() / ScaleFactor(); }

Rect Canvas::ScreenRect() const {
    const Vec2 size = GetEngine().Extension<Screen>().Size();
    return Rect{0, 0, size.x, size.y};
}

namespace {

void Visit(GameObject& object, const ui_detail::Placement& placement,
           const std::function<void(GameObject&, const Rect&)>& visit) {
    visit(object, placement.ScreenRect());
    for (GameObject* child : object.Children()) {
        if (!child->ActiveInHierarchy() || child->IsDestroying()) continue;
        // A canvas further down is its own root, drawn in its own turn.
        if (child->GetComponent<Canvas>() != nullptr) continue;
        Visit(*child, ui_detail::PlaceChild(*child, placement), visit);
    }
}

}  // namespace

void Canvas::ForEachShown(const std::function<void(GameObject&, const Rect&)>& visit) const {
    GameObject& root = Object();
    if (!root.ActiveInHierarchy() || root.IsDestroying()) return;
    Visit(root, ui_detail::CanvasPlacement(*this), visit);
}

std::vector<Canvas*> Canvas::InDrawOrder(const Engine& engine) {
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>())
        if (canvas->Object().ActiveInHierarchy()) canvases.push_back(canvas);
    // FindObjectsOfType walks roots in creation order, so a stable sort keeps later ones on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

}  // namespace engine
