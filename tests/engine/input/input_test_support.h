/*
 * Sets up a small scene for pointer tests. A test feeds PointerDown, PointerMove and PointerUp to
 * the input system, runs a frame and reads back the steps that reached a PointerLog. World objects
 * are plain boxes in a list that the picker walks, and the picker counts its calls, so a test can
 * also tell that the world was not asked. A log lives in its object, so it has to be read before
 * that object is destroyed.
 */
#pragma once
// An engine with an input system, a 1080 x 1920 canvas, a fake world picker (world objects occupy
// screen boxes) and a component that logs the pointer steps it gets.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/rect.h"

namespace input_test {

struct Seen {
    std::string step;
    engine::Vec2 position;
    engine::Vec2 pressPosition;
    engine::Vec2 delta;
    friend bool operator==(const Seen&, const Seen&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.step << " at (" << s.position.x << ", " << s.position.y << ") pressed at (" << s.pressPosition.x
               << ", " << s.pressPosition.y << ") delta (" << s.delta.x << ", " << s.delta.y << ")";
}

class PointerLog : public engine::Component {
public:
    std::vector<Seen> seen;
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const Seen& s : seen) steps.push_back(s.step);
        return steps;
    }
    void OnBeginDrag(const engine::PointerEvent& e) override { Log("begin", e); }
    void OnDrag(const engine::PointerEvent& e) override { Log("drag", e); }
    void OnEndDrag(const engine::PointerEvent& e) override { Log("end", e); }
    void OnPointerExit(const engine::PointerEvent& e) override { Log("exit", e); }
    void OnPointerClick(const engine::PointerEvent& e) override { Log("click", e); }

private:
    void Log(const char* step, const engine::PointerEvent& e) { seen.push_back({step, e.position, e.pressPosition, e.delta}); }
};

class InputFixture {
public:
    // The canvas is created while the members are still being initialised, which works because
    // engine is declared before canvasObject.
    InputFixture() : canvasObject(engine.CreateObject("Canvas")) {
        canvasObject.AddComponent<engine::Canvas>();
        engine.AddSystem(&input);
        // Overlapping boxes go to the object added first, and inactive objects are passed over. A
        // call counts even when it finds nothing.
        input.SetWorldPicker([this](engine::Vec2 at) -> engine::GameObject* {
            ++pickerCalls;
            for (auto& [object, box] : world)
                if (object->ActiveInHierarchy() && box.Contains(at)) return object;
            return nullptr;
        });
    }
    // Members are destroyed in reverse order, so input goes before engine; taking it out here
    // keeps the engine from holding a pointer to a dead system.
    ~InputFixture() { engine.RemoveSystem(&input); }
    InputFixture(const InputFixture&) = delete;
    InputFixture& operator=(const InputFixture&) = delete;

    // A world object the picker finds inside `box` (screen pixels), with a PointerLog.
    engine::GameObject& WorldObject(const std::string& name, engine::Rect box) {
        engine::GameObject& object = engine.CreateObject(name);
        object.AddComponent<PointerLog>();
        world.emplace_back(&object, box);
        return object;
    }
    // An interface element at a fixed box (canvas units = pixels on this screen).
    engine::GameObject& Box(const std::string& name, float x, float y, float w, float h, engine::GameObject* parent = nullptr) {
        return engine::CreateElement(parent ? *parent : canvasObject, name, engine::RectDef::Box({x, y}, {w, h}));
    }
    static const std::vector<Seen>& Log(const engine::GameObject& object) { return object.GetComponent<PointerLog>()->seen; }
    const engine::Input& Touches() { return engine.Extension<engine::Input>(); }

    engine::Engine engine;
    engine::GameObject& canvasObject;
    engine::InputSystem input;
    // Plain pointers: a test that destroys a world object must drop its entry before the picker
    // runs again.
    std::vector<std::pair<engine::GameObject*, engine::Rect>> world;
    int pickerCalls = 0;
};

}  // namespace input_test
