#pragma once
// The dark backdrops behind the banners. A backdrop starts invisible (its Image's alpha 0, its
// colour kept); on its event it fades to black at alpha 0.5 over 0.6 s, holds for 2 s and fades
// to black at alpha 0 over 0.4 s, in step with its banner.
//
// BackdropFade does the fading; the two components only pick the event:
//   OpacityTween          onMaxStageLevelUp   behind the new-stage banner (ScaleTween)
//   MiniBossOpacityTween  onMiniBossTimeOut   behind the time-out banner (MiniBossTimeOut)
// Each sits on the backdrop's own element (with its Image) and listens from its start step to its
// destruction step.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"

class GameEvent;
namespace engine {
class Image;
}

class BackdropFade : public engine::Component {
public:
    // ---- authored ----
    engine::Ease inType = engine::Ease::QuadOut;  // fading in
    engine::Ease outType = engine::Ease::QuadIn;  // fading out

    // Takes the Image on this object, clears its alpha, subscribes to the event.
    void OnStart() override;

    // Fades out after the hold.
    void Hide();

    // The backdrop's image (nullptr before the start step or when the object has none).
    [[nodiscard]] engine::Image* Img() const;

protected:
    // Fades in, then Hide. A backdrop still on screen starts over from where it stands.
    void FadeIn();

private:
    // The event this backdrop follows.
    virtual void Subscribe(GameEvent& bus) = 0;
    engine::TweenHandle FadeTo(float alpha, float seconds);

    engine::Ref<engine::Image> img;
    engine::TweenHandle step_;  // the latest step, ended by a new fade-in
};

class OpacityTween final : public BackdropFade {
public:
    // Bus handler of onMaxStageLevelUp; the stage does not matter.
    void Show(int stage);

private:
    void Subscribe(GameEvent& bus) override;
};
