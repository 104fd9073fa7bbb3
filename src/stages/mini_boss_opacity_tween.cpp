/*
 * Ties the inherited fade to the mini-boss time-out; both overrides name the same handler, so
 * Unsubscribe matches what Subscribe added.
 */
#include "stages/mini_boss_opacity_tween.h"

#include "core/game_event.h"

void MiniBossOpacityTween::Show() { FadeIn(); }

void MiniBossOpacityTween::Subscribe(GameEvent& bus) { bus.onMiniBossTimeOut.Subscribe(this, &MiniBossOpacityTween::Show); }

void MiniBossOpacityTween::Unsubscribe(GameEvent& bus) {
    bus.onMiniBossTimeOut.Unsubscribe(this, &MiniBossOpacityTween::Show);
}
