#pragma once
// The root of an interface: its rectangle is the whole screen, and it turns canvas units (pixels
// of a 1080 x 1920 reference screen) into screen pixels.
//
// Scale rule. With `match` 0 (the default) the canvas keeps its WIDTH: scale = screen width /
// 1080, so the interface spans the screen's width on any aspect ratio, as the play field does,
// and a taller phone gets more canvas height (1080 x 2340 canvas units on a 9:19.5 screen), a
// wider tablet less (1080 x 1440 on 3:4). Elements anchored to the top or bottom edge stay there;
// use anchors, not fixed positions, for anything that must reach an edge. `match` 1 keeps the
// height instead; values between blend the two scales logarithmically.
//
// Drawing and hit order. Canvases with a higher sortingOrder are drawn over lower ones (equal
// orders: the later-created on top). Inside a canvas, elements are drawn in tree order: a parent
// before its children, earlier siblings before later ones, so later siblings are on top. Hidden
// objects (inactive in the hierarchy) and their children are neither drawn nor hit.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/visual/rect.h"

namespace engine {

class Engine;
class GameObject;

class Canvas final : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    Vec2 referenceResolution{kReferenceWidth, kReferenceHeight};
    float match = 0.0f;    // 0: keep the reference width, 1: keep the reference height
    int sortingOrder = 0;  // higher canvases are drawn over, and hit before, lower ones

    // Screen pixels per canvas unit for the engine's current Screen.
    [[nodiscard]] float ScaleFactor() const;
    // The canvas's size in canvas units (the screen's size divided by ScaleFactor).
    [[nodiscard]] Vec2 Size() const;
    // The canvas's rectangle in screen pixels: the whole screen.
    [[nodiscard]] Rect ScreenRect() const;

    // Calls `visit` with every shown element of this canvas and its screen rectangle, in drawing
    // order (the canvas object first). Objects hidden in the hierarchy or being destroyed are
    // skipped with their subtrees. The tree must not change during the walk.
    void ForEachShown(const std::function<void(GameObject&, const Rect&)>& visit) const;

    // Every canvas whose object is shown, lowest first (the order they are drawn in).
    [[nodiscard]] static std::vector<Canvas*> InDrawOrder(const Engine& engine);

    // A canvas joins its engine's list of canvases when it is made and leaves it when it is
    // destroyed, so finding the canvases (every hit test and frame) never walks the world.
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace engine
