#pragma once
// The dark backdrop of a fight's opening, behind the boss-name banner: its image starts clear
// (alpha 0), turns black at alpha 0.5 over 0.6 s (`inType`), holds for 2 s and clears again over
// 0.4 s (`outType`), in step with the banner. It sits on the backdrop's own element, with its
// Image, and never catches the pointer.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"

namespace engine {
class Image;
}

class OpacityBossTween : public engine::Component {
public:
    static constexpr float kShownAlpha = 0.5f;

    // ---- authored ----
    engine::Ease inType = engine::Ease::QuadOut;
    engine::Ease outType = engine::Ease::QuadIn;
    engine::Ref<engine::Image> img;  // its own image (the Image on this object when unset)

    // Alpha 0 at once, then Show.
    void OnStart() override;

    // Darkens, then Hide. The boss's name is not used.
    void Show(const std::string& boss = {});
    // Clears after the hold.
    void Hide();

private:
    engine::TweenHandle FadeTo(float alpha, float seconds);
};
