#pragma once
// A pressable interface element: click listeners run when a pointer presses and releases it
// without dragging, while it is interactable and shown.
//
// Look. The button tints its target graphic (by default the Image on its own object, taken when
// the button is created) with one of three colours: `colors.normal`, `colors.pressed` while a
// pointer holds it, `colors.disabled` while it is not interactable. The drawing layer draws the
// graphic in Graphic::DrawColor().
//
// Listeners run in the order added. A listener bound to a component method never runs once that
// component (or its object) is destroyed or being destroyed; a plain function must not reach
// anything that may die before the button. Listeners added or removed during a click take
// effect from the next click.

#include <functional>
#include <variant>
#include <vector>

#include "engine/core/bound_method.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ButtonColors {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.6f, 0.6f, 0.6f, 0.5f};
};

class Button final : public Component {
public:
    // Authored with the scene; a later change shows from the button's next state change.
    ButtonColors colors;

    // ---- state ----
    // True while clicks are taken (the default).
    [[nodiscard]] bool IsInteractable() const { return interactable_; }
    // Enables or disables clicks; the target graphic takes the disabled colour while disabled.
    void SetInteractable(bool interactable);
    // True while a pointer that pressed this button is down and over it.
    [[nodiscard]] bool IsHeld() const { return held_; }
    // Called by the input layer as a pointer presses / leaves or lifts from this button.
    void SetHeld(bool held);
    // The colour the target graphic is tinted with now.
    [[nodiscard]] const Color& CurrentTint() const;

    // The graphic this button tints (nullptr: none).
    [[nodiscard]] Graphic* TargetGraphic() const { return target_.Get(); }
    // Makes `graphic` (nullptr: none) the tinted one; the previous target goes back to white.
    void SetTargetGraphic(Graphic* graphic);

    // ---- listeners ----
    // Adds a plain function called on every click.
    void AddListener(std::function<void()> listener);
    // Adds `method` of the live component `receiver`, called on every click while it lives.
    template <class T>
    void AddListener(T* receiver, void (T::*method)()) {
        listeners_.emplace_back(BoundMethod<>(receiver, method));
    }
    // Removes the last added entry of `method` of `receiver`; one not added is ignored.
    template <class T>
    void RemoveListener(T* receiver, void (T::*method)()) {
        RemoveBound(BoundMethod<>(receiver, method));
    }
    // Removes every listener.
    void RemoveAllListeners() { listeners_.clear(); }
    // How many listeners are registered (dead receivers included until removed).
    [[nodiscard]] std::size_t ListenerCount() const { return listeners_.size(); }

    // Runs the click listeners if the button is interactable and shown (what a pointer click
    // does). Returns whether it clicked.
    bool Click();

    void OnCreate() override;
    void OnStart() override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnDisabled() override;

private:
    using Listener = std::variant<std::function<void()>, BoundMethod<>>;
    void RemoveBound(const BoundMethod<>& bound);
    void ApplyTint();

    std::vector<Listener> listeners_;
    Ref<Graphic> target_;
    bool targetChosen_ = false;  // SetTargetGraphic ran before creation: keep that choice
    bool interactable_ = true;
    bool held_ = false;
};

}  // namespace engine
