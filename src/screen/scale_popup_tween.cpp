/*
 * Starts the grow-in on enable and cuts it short on disable, with grow_ as the link between the
 * two.
 */
#include "screen/scale_popup_tween.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void ScalePopupTween::ScaleUp() {
    grow_.Cancel();
    if (GetTime().TimeScale() <= 0.0f) {
        Object().SetLocalScale(defScale);
        return;
    }
    Object().SetLocalScale(engine::Vec3{0.0f, 0.0f, 0.0f});
    grow_ = TweenScale(Object(), defScale, kGrowSeconds);
}

void ScalePopupTween::OnEnabled() {
    defScale = Object().LocalScale();
    ScaleUp();
}

void ScalePopupTween::OnDisabled() {
    // With no grow-in running, the scale is left untouched.
    if (!grow_.IsActive()) return;
    grow_.Cancel();
    Object().SetLocalScale(defScale);
}
