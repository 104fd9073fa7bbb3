/*
 * Starts the inherited fade after the base's start step has run.
 */
#include "boss/opacity_boss_tween.h"

void OpacityBossTween::OnStart() {
    BackdropFade::OnStart();
    Show();
}

void OpacityBossTween::Show(const std::string& /*boss*/) { FadeIn(); }
