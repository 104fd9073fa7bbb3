#pragma once
// The motion every banner of the game shares (the new-stage and time-out banners of the idle
// screen, the boss-name banner of a fight's opening, and the dark backdrops behind them): in over
// 0.6 s, a 2 s hold, out over 0.4 s. A banner grows in and shrinks away (its scale, here); its
// backdrop fades in and out in step (backdrop_fade.h).

#include "engine/core/tween.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// The banners' timeline, in seconds.
namespace banner_timing {
inline constexpr float kGrowSeconds = 0.6f;    // growing in (a backdrop: fading in)
inline constexpr float kHoldSeconds = 2.0f;    // full size before shrinking
inline constexpr float kShrinkSeconds = 0.4f;  // shrinking away (a backdrop: fading out)
}  // namespace banner_timing

namespace banner_motion {

// Grows `object` to full size (1, 1, 1) over `seconds`, eased by `ease`; a tween of `by` (it ends
// with `by`).
engine::TweenHandle GrowIn(engine::Component& by, engine::GameObject& object, engine::Ease ease,
                           float seconds = banner_timing::kGrowSeconds);
// After `hold` seconds, shrinks `object` to nothing over the shrink time, eased by `ease`; a tween
// of `by`.
engine::TweenHandle ShrinkAway(engine::Component& by, engine::GameObject& object, engine::Ease ease,
                               float hold = banner_timing::kHoldSeconds);

}  // namespace banner_motion
