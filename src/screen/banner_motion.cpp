/*
 * Starts a banner's scale tweens through the engine, with the calling component as owner, and
 * returns their handles.
 */
#include "screen/banner_motion.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace banner_motion {

// As Component::TweenScale, which only the component itself may call.
engine::TweenHandle GrowIn(engine::Component& by, engine::GameObject& object, engine::Ease ease, float seconds) {
    return by.GetEngine().TweenScale(object, engine::Vec3{1.0f, 1.0f, 1.0f}, seconds, &by).SetEase(ease);
}

engine::TweenHandle ShrinkAway(engine::Component& by, engine::GameObject& object, engine::Ease ease, float hold) {
    // With the default hold the scale reaches zero 2.4 s after the call: 2 s waiting, 0.4 s
    // shrinking.
    return by.GetEngine().TweenScale(object, engine::Vec3{0.0f, 0.0f, 0.0f}, banner_timing::kShrinkSeconds, &by).SetDelay(hold).SetEase(ease);
}

}  // namespace banner_motion
