#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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

namespace {

// The engine's made canvases, in the order they were made.
struct CanvasList {
    std::vector<Canvas*> canvases;
};

// Where `object` stands in a walk of the world (roots in creation order, each followed by its
// subtree): the root's creation order, then the child index at every level below it.
std::vector<std::uint64_t> TreePlace(const GameObject& object) {
    std::vector<std::uint64_t> place;
    const GameObject* at = &object;
    for (; at->Parent() != nullptr; at = at->Parent()) {
        const auto& siblings = at->Parent()->Children();
        place.push_back(static_cast<std::uint64_t>(std::find(siblings.begin(), siblings.end(), at) - siblings.begin()));
    }
    place.push_back(at->CreationOrder());
    std::reverse(place.begin(), place.end());
    return place;
}

}  // namespace

void Canvas::OnCreate() { GetEngine().Extension<CanvasList>().canvases.push_back(this); }

void Canvas::OnDestroy() {
    if (CanvasList* list = GetEngine().FindExtension<CanvasList>()) std::erase(list->canvases, this);
}

std::vector<Canvas*> Canvas::InDrawOrder(const Engine& engine) {
    std::vector<std::pair<std::vector<std::uint64_t>, Canvas*>> shown;
    if (const CanvasList* list = engine.FindExtension<CanvasList>())
        for (Canvas* canvas : list->canvases)
            if (canvas->Object().ActiveInHierarchy() && !canvas->Object().IsDestroying())
                shown.emplace_back(TreePlace(canvas->Object()), canvas);
    // Lower sorting orders first; equal ones in world order, so the later-made root is on top.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    std::vector<Canvas*> canvases;
    canvases.reserve(shown.size());
    for (const auto& entry : shown) canvases.push_back(entry.second);
    return canvases;
}

}  // namespace engine
