#include "screen/scale_button_tween.h"

#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"

void ScaleButtonTween::ScaleUp() {
    TweenScale(Object(), engine::Vec3{1.0f, 1.0f, 1.0f}, kLegSeconds).OnComplete([this] { ScaleDown(); });
}

void ScaleButtonTween::ScaleDown() {
    TweenScale(Object(), engine::Vec3{kLowScale, kLowScale, kLowScale}, kLegSeconds).OnComplete([this] { ScaleUp(); });
}

void ScaleButtonTween::OnStart() {
    if (engine::Button* button = Object().GetComponent<engine::Button>()) {
        _button = engine::RefTo(*button);
    } else {
        spdlog::warn("[ui] ScaleButtonTween on '{}' finds no button; it pulses whatever its state", Object().Path());
    }
    ScaleUp();
}

void ScaleButtonTween::OnUpdate() {
    const engine::Button* button = _button.Get();
    if (button == nullptr) return;
    if (button->IsInteractable()) {
        GetEngine().ResumeTweens(Object());
    } else {
        GetEngine().PauseTweens(Object());
    }
}
