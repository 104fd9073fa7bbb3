/*
 * Runs the backdrop as two chained colour tweens: the fade started by Show calls Hide when it
 * completes, and the delay on Hide's fade is the hold. The fades therefore follow one another and
 * do not write the colour at the same time.
 */
#include "boss/opacity_boss_tween.h"

#include "boss/scale_boss_tween.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

using namespace boss_banner_timing;

void OpacityBossTween::OnStart() {
    if (!img) {
        if (auto* own = Object().GetComponent<engine::Image>()) img = engine::RefTo(*own);
    }
    if (engine::Image* image = img.Get()) image->color.a = 0.0f;
    Show();
}

void OpacityBossTween::Show(const std::string& /*boss*/) {
    FadeTo(kShownAlpha, kGrowSeconds).SetEase(inType).OnComplete([this] { Hide(); });
}

void OpacityBossTween::Hide() { FadeTo(0.0f, kShrinkSeconds).SetDelay(kHoldSeconds).SetEase(outType); }

engine::TweenHandle OpacityBossTween::FadeTo(float alpha, float seconds) {
    // Read through the handle: the fade must not outlive its image.
    const engine::Ref<engine::Image> image = img;
    return TweenColor(
        Object(), [image] { return image ? image->color : engine::Color{0.0f, 0.0f, 0.0f, 0.0f}; },
        [image](const engine::Color& c) {
            // The whole colour is tweened towards black, not just alpha, so an image authored in
            // another colour darkens as it appears.
            if (engine::Image* i = image.Get()) i->color = c;
        },
        engine::Color{0.0f, 0.0f, 0.0f, alpha}, seconds);
}
