#pragma once
// An engine with a 1080 x 1920 screen and one canvas, for interface tests.

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/screen.h"

namespace ui_test {

struct CanvasFixture {
    CanvasFixture() : canvasObject(engine.CreateObject("Canvas")), canvas(canvasObject.AddComponent<engine::Canvas>()) {}

    // A child element of `parent` (the canvas when null) with the given rectangle settings.
    engine::GameObject& Element(const std::string& name, const engine::RectDef& def, engine::GameObject* parent = nullptr) {
        return engine::CreateElement(parent ? *parent : canvasObject, name, def);
    }
    // An element at a fixed box: top-left corner (x, y) and size (w, h) in canvas units.
    engine::GameObject& Box(const std::string& name, float x, float y, float w, float h, engine::GameObject* parent = nullptr) {
        return Element(name, engine::RectDef::Box({x, y}, {w, h}), parent);
    }

    engine::Engine engine;
    engine::GameObject& canvasObject;
    engine::Canvas& canvas;
};

}  // namespace ui_test
