/*
 * Finds the element under a screen point by walking the drawing order backwards, so the first
 * catch is the one on top. Which object then takes the events is a separate step, since a press
 * may land on an icon inside a button.
 */
#include "engine/ui/hit_test.h"

#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

bool CatchesPointer(const GameObject& element) {
    if (element.GetComponent<Button>() != nullptr) return true;
    for (const Graphic* graphic : element.GetComponents<Graphic>())
        if (graphic->raycastTarget) return true;
    return false;
}

GameObject* InterfaceElementAt(const Engine& engine, Vec2 screenPixel) {
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(engine);
    std::vector<std::pair<GameObject*, Rect>> shown;
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        shown.clear();
        (*canvas)->ForEachShown([&shown](GameObject& object, const Rect& rect) { shown.emplace_back(&object, rect); });
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->second.Contains(screenPixel) && CatchesPointer(*it->first)) return it->first;
    }
    // A point that no element catches ends here, after the lowest canvas.
    return nullptr;
}

GameObject& PointerHandlerOf(GameObject& element) {
    for (GameObject* o = &element; o != nullptr; o = o->Parent()) {
        if (o->GetComponent<Button>() != nullptr) return *o;
        // This test follows the Button test, so a Button on the canvas object itself still counts,
        // but one above it does not.
        if (o->GetComponent<Canvas>() != nullptr) break;
    }
    return element;
}

}  // namespace engine
