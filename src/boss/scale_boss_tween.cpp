/*
 * Chains the banner's two motions: the grow-in's completion calls Hide, so Show alone runs the
 * whole sequence.
 */
#include "boss/scale_boss_tween.h"

#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "screen/banner_motion.h"

void ScaleBossTween::OnStart() {
    if (!text) {
        if (auto* own = Object().GetComponent<engine::Text>()) text = engine::RefTo(*own);
    }
    // Set before Show, which sets no scale itself.
    Object().SetLocalScale(0.0f);
    Show(Global::instance->activeBoss);
}

void ScaleBossTween::Show(const std::string& boss) {
    if (engine::Text* t = text.Get()) t->text = "Boss " + boss;
    banner_motion::GrowIn(*this, Object(), inType).OnComplete([this] { Hide(); });
}

void ScaleBossTween::Hide() {
    banner_motion::ShrinkAway(*this, Object(), outType);
}
