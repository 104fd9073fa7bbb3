/*
 * Starts the backdrop's fade-in whenever the bus raises onMiniBossTimeOut.
 */
#include "stages/mini_boss_opacity_tween.h"

#include "core/game_event.h"

void MiniBossOpacityTween::Show() { FadeIn(); }

void MiniBossOpacityTween::Subscribe(GameEvent& bus) { bus.onMiniBossTimeOut.Subscribe(this, &MiniBossOpacityTween::Show); }
