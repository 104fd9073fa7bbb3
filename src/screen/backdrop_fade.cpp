/*
 * Runs a backdrop's colour as a two-step chain: FadeIn darkens it, and its completion calls Hide,
 * which waits out the hold and clears it. Both build their tween in FadeTo, and step_ keeps the
 * latest one. OnStart has to fill img first, or the tweens have nothing to colour.
 */
#include "screen/backdrop_fade.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "screen/banner_motion.h"

using namespace banner_timing;

void BackdropFade::OnStart() {
    if (auto* own = Object().GetComponent<engine::Image>()) {
        img = engine::RefTo(*own);
        own->color.a = 0.0f;
    } else {
        spdlog::warn("[screen] backdrop on '{}' has no Image on its object; it will not fade", Object().Path());
    }
}

void BackdropFade::FadeIn() {
    // Ends a fade or a waiting Hide, which would otherwise write the same colour against the new
    // tween.
    step_.Cancel();
    step_ = FadeTo(kShownAlpha, kGrowSeconds).SetEase(inType).OnComplete([this] { Hide(); });
}

void BackdropFade::Hide() { step_ = FadeTo(0.0f, kShrinkSeconds).SetDelay(kHoldSeconds).SetEase(outType); }

engine::Image* BackdropFade::Img() const { return img.Get(); }

engine::TweenHandle BackdropFade::FadeTo(float alpha, float seconds) {
    // The image is read through its handle: the fade must not outlive it.
    const engine::Ref<engine::Image> image = img;
    return TweenColor(
        Object(), [image] { return image ? image->color : engine::Color{0.0f, 0.0f, 0.0f, 0.0f}; },
        [image](const engine::Color& c) {
            if (engine::Image* i = image.Get()) i->color = c;
        },
        engine::Color{0.0f, 0.0f, 0.0f, alpha}, seconds);
}
