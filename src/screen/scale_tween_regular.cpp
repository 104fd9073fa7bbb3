/*
 * Keeps the pulse going by having each step's completion callback start the opposite step.
 */
#include "screen/scale_tween_regular.h"

#include "engine/core/game_object.h"

void ScaleTweenRegular::OnStart() { ScaleUp(); }

void ScaleTweenRegular::ScaleUp() {
    // The first step starts from the object's current scale, whatever that is.
    TweenScale(Object(), engine::Vec3{baseSize, baseSize, baseSize}, kStepSeconds).OnComplete([this] { ScaleDown(); });
}

void ScaleTweenRegular::ScaleDown() {
    const float target = enabled ? baseSize - delta : baseSize;
    TweenScale(Object(), engine::Vec3{target, target, target}, kStepSeconds).OnComplete([this] { ScaleUp(); });
}
