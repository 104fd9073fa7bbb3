#pragma once
// The dark backdrop of the time-out banner: the fade of StageBackdrop (opacity_tween.h) on
// onMiniBossTimeOut.

#include "stages/opacity_tween.h"

class MiniBossOpacityTween final : public StageBackdrop {
public:
    // Bus handler of onMiniBossTimeOut.
    void Show();

private:
    void Subscribe(GameEvent& bus) override;
};
