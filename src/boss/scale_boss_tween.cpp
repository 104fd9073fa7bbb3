/*
 * Plays the boss banner as two chained tweens: Show sets the text and grows the object, and its
 * completion callback starts Hide.
 */
#include "boss/scale_boss_tween.h"

#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

using namespace boss_banner_timing;

void ScaleBossTween::OnStart() {
    if (!text) {
        if (auto* own = Object().GetComponent<engine::Text>()) text = engine::RefTo(*own);
    }
    Object().SetLocalScale(0.0f);
    Show(Global::instance->activeBoss);
}

void ScaleBossTween::Show(const std::string& boss) {
    if (engine::Text* t = text.Get()) t->text = "Boss " + boss;
    TweenScale(Object(), engine::Vec3{1.0f, 1.0f, 1.0f}, kGrowSeconds).SetEase(inType).OnComplete([this] { Hide(); });
}

void ScaleBossTween::Hide() {
    // The delay is the hold, so the banner is gone 0.6 + 2.0 + 0.4 = 3.0 s after Show.
    TweenScale(Object(), engine::Vec3{0.0f, 0.0f, 0.0f}, kShrinkSeconds).SetDelay(kHoldSeconds).SetEase(outType);
}
