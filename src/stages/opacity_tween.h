#pragma once
// The dark backdrops behind the idle screen's banners: the fade of BackdropFade
// (screen/backdrop_fade.h), started by a bus event, in step with its banner.
//
// StageBackdrop listens from its start step on (its subscription ends with it); the two components
// only pick the event:
//   OpacityTween          onMaxStageLevelUp   behind the new-stage banner (ScaleTween)
//   MiniBossOpacityTween  onMiniBossTimeOut   behind the time-out banner (MiniBossTimeOut)

#include "screen/backdrop_fade.h"

class GameEvent;

class StageBackdrop : public BackdropFade {
public:
    // Takes the image (BackdropFade::OnStart), then subscribes to the event.
    void OnStart() override;

private:
    // The event this backdrop follows.
    virtual void Subscribe(GameEvent& bus) = 0;
};

class OpacityTween final : public StageBackdrop {
public:
    // Bus handler of onMaxStageLevelUp; the stage does not matter.
    void Show(int stage);

private:
    void Subscribe(GameEvent& bus) override;
};
