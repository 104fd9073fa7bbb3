/*
 * Plays the time-out banner as two chained tweens, growing in and then shrinking away, with step_
 * holding the latest one.
 */
#include "stages/mini_boss_time_out.h"

#include "core/game_event.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "screen/banner_motion.h"

void MiniBossTimeOut::OnStart() {
    if (auto* own = Object().GetComponent<engine::Text>()) text = engine::RefTo(*own);
    Object().SetLocalScale(0.0f);
    GameEvent::current->onMiniBossTimeOut.Subscribe(this, &MiniBossTimeOut::Show);
}

void MiniBossTimeOut::Show() {
    // Cancelled first, so an earlier run's tween cannot go on scaling the same object.
    step_.Cancel();
    step_ = banner_motion::GrowIn(*this, Object(), inType).OnComplete([this] { Hide(); });
}

void MiniBossTimeOut::Hide() {
    step_ = banner_motion::ShrinkAway(*this, Object(), outType);
}

engine::Text* MiniBossTimeOut::TextElement() const { return text.Get(); }
