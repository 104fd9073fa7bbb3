#include "stages/mini_boss_time_out.h"

#include "core/game_event.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "stages/scale_tween.h"

using namespace banner_timing;

void MiniBossTimeOut::OnStart() {
    if (auto* own = Object().GetComponent<engine::Text>()) text = engine::RefTo(*own);
    Object().SetLocalScale(0.0f);
    GameEvent::current->onMiniBossTimeOut.Subscribe(this, &MiniBossTimeOut::Show);
}

void MiniBossTimeOut::Show() {
    step_.Cancel();
    step_ = TweenScale(Object(), engine::Vec3{1.0f, 1.0f, 1.0f}, kGrowSeconds).SetEase(inType).OnComplete([this] { Hide(); });
}

void MiniBossTimeOut::Hide() {
    step_ = TweenScale(Object(), engine::Vec3{0.0f, 0.0f, 0.0f}, kShrinkSeconds).SetDelay(kHoldSeconds).SetEase(outType);
}

engine::Text* MiniBossTimeOut::TextElement() const { return text.Get(); }
