/*
 * Starts the inherited pulse, then matches the object's tweens to the button's state on every
 * update, without remembering the previous state.
 */
#include "screen/scale_button_tween.h"

#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

void ScaleButtonTween::OnStart() {
    if (engine::Button* button = Object().GetComponent<engine::Button>()) {
        _button = engine::RefTo(*button);
    } else {
        spdlog::warn("[ui] ScaleButtonTween on '{}' finds no button; it pulses whatever its state", Object().Path());
    }
    ScaleTweenRegular::OnStart();
}

void ScaleButtonTween::OnUpdate() {
    const engine::Button* button = _button.Get();
    // With no button, or once it is gone, the tweens stay as they were last left.
    if (button == nullptr) return;
    if (button->IsInteractable()) {
        GetEngine().ResumeTweens(Object());
    } else {
        GetEngine().PauseTweens(Object());
    }
}
