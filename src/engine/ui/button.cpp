#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine {

namespace {

// A listener's receiver is gone or on its way out (its destruction was requested this frame).
bool ReceiverGone(const BoundMethod<>& bound) {
    const Component* receiver = bound.Receiver().Get();
    if (receiver == nullptr || receiver->Object().IsDestroying()) return true;
    // A component destroyed on its own is no longer listed by its object.
    const auto live = receiver->Object().GetComponents<Component>();
    return std::find(live.begin(), live.end(), receiver) == live.end();
}

}  // namespace

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable_) held_ = false;
    ApplyTint();
}

void Button::SetHeld(bool held) {
    held_ = held && interactable_;
    ApplyTint();
}

const Color& Button::CurrentTint() const {
    if (!interactable_) return colors.disabled;
    return held_ ? colors.pressed : colors.normal;
}

void Button::SetTargetGraphic(Graphic* graphic) {
    if (Graphic* old = target_.Get(); old != nullptr && old != graphic) old->tint = Color{1, 1, 1, 1};
    target_ = graphic != nullptr ? RefTo(*graphic) : Ref<Graphic>();
    targetChosen_ = true;
    ApplyTint();
}

void Button::AddListener(std::function<void()> listener) { listeners_.emplace_back(std::move(listener)); }

void Button::RemoveBound(const BoundMethod<>& bound) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (const auto* entry = std::get_if<BoundMethod<>>(&*it); entry != nullptr && *entry == bound) {
            listeners_.erase(std::next(it).base());
            return;
        }
    }
}

bool Button::Click() {
    if (!interactable_ || !Object().ActiveInHierarchy() || Object().IsDestroying()) return false;
    // A listener may add or remove listeners (or disable this button): the click finishes with
    // the list it started with.
    const std::vector<Listener> snapshot = listeners_;
    for (const Listener& listener : snapshot) {
        if (const auto* function = std::get_if<std::function<void()>>(&listener)) {
            if (*function) (*function)();
        } else {
            const auto& bound = std::get<BoundMethod<>>(listener);
            if (!ReceiverGone(bound)) bound();
        }
    }
    return true;
}

void Button::OnCreate() { ApplyTint(); }

void Button::OnStart() { ApplyTint(); }

void Button::OnPointerClick(const PointerEvent& /*event*/) { Click(); }

void Button::OnDisabled() {
    held_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    // The image is often added after the button while a scene is built; until a target is chosen,
    // the graphic on this object is the target.
    if (!targetChosen_ && !target_.IsAlive()) {
        Graphic* own = Object().GetComponent<Image>();
        if (own == nullptr) own = Object().GetComponent<Graphic>();
        if (own != nullptr) target_ = RefTo(*own);
    }
    if (Graphic* graphic = target_.Get()) graphic->tint = CurrentTint();
}

}  // namespace engine
