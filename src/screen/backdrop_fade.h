#pragma once
// The dark backdrop behind a banner: its Image starts invisible (alpha 0, its colour kept); a
// fade-in turns it black at alpha 0.5 over 0.6 s (`inType`), holds for 2 s and clears to alpha 0
// over 0.4 s (`outType`), in step with its banner (banner_motion.h). It sits on the backdrop's
// own element, with its Image.
//
// What starts the fade is the user's: the idle screen's backdrops follow a bus event
// (stages/opacity_tween.h), the fight's opening fades in at once (boss/opacity_boss_tween.h).

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
}

class BackdropFade : public engine::Component {
public:
    static constexpr float kShownAlpha = 0.5f;

    // ---- authored ----
    engine::Ease inType = engine::Ease::QuadOut;  // fading in
    engine::Ease outType = engine::Ease::QuadIn;  // fading out

    // Takes the Image on this object (warns when there is none: the backdrop then never shows) and
    // clears its alpha.
    void OnStart() override;

    // Fades in, then Hide. A backdrop still on screen starts over from where it stands.
    void FadeIn();
    // Fades out after the hold.
    void Hide();

    // The backdrop's image (nullptr before the start step or when the object has none).
    [[nodiscard]] engine::Image* Img() const;

private:
    engine::TweenHandle FadeTo(float alpha, float seconds);

    engine::Ref<engine::Image> img;
    engine::TweenHandle step_;  // the latest step, ended by a new fade-in
};
