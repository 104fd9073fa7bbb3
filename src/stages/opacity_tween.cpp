/*
 * Starts a backdrop's fade when the highest stage rises; the stage number itself is ignored.
 */
#include "stages/opacity_tween.h"

#include "core/game_event.h"

void StageBackdrop::OnStart() {
    BackdropFade::OnStart();
    Subscribe(*GameEvent::current);
}

void OpacityTween::Show(int /*stage*/) { FadeIn(); }

void OpacityTween::Subscribe(GameEvent& bus) { bus.onMaxStageLevelUp.Subscribe(this, &OpacityTween::Show); }

