#pragma once
// The dark backdrop of a fight's opening, behind the boss-name banner: the fade of BackdropFade
// (screen/backdrop_fade.h), started at once, in step with the banner (ScaleBossTween). It never
// catches the pointer.

#include <string>

#include "screen/backdrop_fade.h"

class OpacityBossTween final : public BackdropFade {
public:
    // Alpha 0 at once (BackdropFade::OnStart), then Show.
    void OnStart() override;

    // Darkens, then clears after the hold. The boss's name is not used.
    void Show(const std::string& boss = {});
};
