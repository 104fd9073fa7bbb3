/*
 * Turns linear progress into eased progress and adjusts tweens that already exist. A handle holds
 * just an engine pointer and an id, so each change goes to ConfigureTween as a small function that
 * edits the TweenRecord. A default-made handle has no engine: its setters return it unchanged,
 * Cancel does nothing and IsActive is false.
 */
#include "engine/core/tween.h"

#include <algorithm>

#include <tweeny/easing.h>

#include "engine/core/engine.h"
#include "engine/core/tween_record.h"

namespace engine {

namespace {
// The unnamed argument serves only to deduce the curve's type, whose static run is then called
// from 0 to 1, so the result is the eased fraction itself: QuadIn at 0.5 gives 0.25.
template <class Curve>
float Run(const Curve&, float t) {
    return Curve::template run<float>(t, 0.0f, 1.0f);
}
}  // namespace

float EaseValue(Ease ease, float t) {
    using E = tweeny::easing;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::QuadIn: return Run(E::quadraticIn, t);
        case Ease::QuadOut: return Run(E::quadraticOut, t);
        case Ease::QuadInOut: return Run(E::quadraticInOut, t);
        case Ease::CubicIn: return Run(E::cubicIn, t);
        case Ease::CubicOut: return Run(E::cubicOut, t);
        case Ease::CubicInOut: return Run(E::cubicInOut, t);
        case Ease::QuartIn: return Run(E::quarticIn, t);
        case Ease::QuartOut: return Run(E::quarticOut, t);
        case Ease::QuartInOut: return Run(E::quarticInOut, t);
        case Ease::QuintIn: return Run(E::quinticIn, t);
        case Ease::QuintOut: return Run(E::quinticOut, t);
        case Ease::QuintInOut: return Run(E::quinticInOut, t);
        case Ease::SineIn: return Run(E::sinusoidalIn, t);
        case Ease::SineOut: return Run(E::sinusoidalOut, t);
        case Ease::SineInOut: return Run(E::sinusoidalInOut, t);
        case Ease::ExpoIn: return Run(E::exponentialIn, t);
        case Ease::ExpoOut: return Run(E::exponentialOut, t);
        case Ease::ExpoInOut: return Run(E::exponentialInOut, t);
        case Ease::CircIn: return Run(E::circularIn, t);
        case Ease::CircOut: return Run(E::circularOut, t);
        case Ease::CircInOut: return Run(E::circularInOut, t);
        case Ease::BounceIn: return Run(E::bounceIn, t);
        case Ease::BounceOut: return Run(E::bounceOut, t);
        case Ease::BounceInOut: return Run(E::bounceInOut, t);
        case Ease::ElasticIn: return Run(E::elasticIn, t);
        case Ease::ElasticOut: return Run(E::elasticOut, t);
        case Ease::ElasticInOut: return Run(E::elasticInOut, t);
        case Ease::BackIn: return Run(E::backIn, t);
        case Ease::BackOut: return Run(E::backOut, t);
        case Ease::BackInOut: return Run(E::backInOut, t);
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets here, and it
    // acts as Linear.
    return t;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    return engine_ ? engine_->ConfigureTween(*this, [ease](TweenRecord& t) { t.ease = ease; }) : *this;
}

// Replaces any earlier delay rather than adding to it; 0.5 s is stored as 150,000 ticks and a
// negative delay as 0.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    return engine_ ? engine_->ConfigureTween(*this, [seconds](TweenRecord& t) { t.delay = SecondsToTicks(seconds); }) : *this;
}

// Keeps one action, so a second call replaces the first. The lambda refers to the parameter and
// moves from it, so it must run before this call returns.
TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    return engine_ ? engine_->ConfigureTween(*this, [&action](TweenRecord& t) { t.onComplete = std::move(action); }) : *this;
}

bool TweenHandle::IsActive() const { return engine_ && engine_->TweenActive(id_); }

// Just sets the flag; the record is not erased here.
void TweenHandle::Cancel() {
    if (engine_) engine_->ConfigureTween(*this, [](TweenRecord& t) { t.ended = true; });
}

}  // namespace engine
