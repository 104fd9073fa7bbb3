#pragma once
// Tweens: scale, value and colour animations of an object, in game time.
//
// A tween belongs to the object it animates (its target) and ends with it; a completion action
// bound to a component (the one that started the tween) is dropped if that component is gone.
// A tween starts advancing on the frame after the one that created it; its start value (the
// object's scale, the colour) is read when its start delay has passed.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"

namespace engine {

class Engine;

// Easing curves (tweeny's), mapping progress in [0, 1] to eased progress (back and elastic
// curves leave [0, 1] on the way).
enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BounceIn, BounceOut, BounceInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
};

// Eased progress of `ease` at progress `t` (t is clamped to [0, 1]).
float EaseValue(Ease ease, float t);

using TweenId = std::uint64_t;

// Names one tween for further setup right after it is made. Every setter is ignored once the tween
// has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Engine* engine, TweenId id) : engine_(engine), id_(id) {}
    // Sets the easing curve (default Linear).
    TweenHandle& SetEase(Ease ease);
    // Waits `seconds` of game time before the tween starts (default 0).
    TweenHandle& SetDelay(float seconds);
    // Runs `action` once when the tween completes (not when it is cancelled or its target dies).
    TweenHandle& OnComplete(std::function<void()> action);
    // True while the tween has not completed or been cancelled.
    [[nodiscard]] bool IsActive() const;
    // Ends the tween where it stands, without its completion action.
    void Cancel();
    [[nodiscard]] TweenId Id() const { return id_; }

private:
    Engine* engine_ = nullptr;
    TweenId id_ = 0;
};

}  // namespace engine
