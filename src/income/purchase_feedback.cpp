/*
 * Plays two tweens side by side for one purchase: a scale pulse on the row's object, and a
 * progress value from 0 to 1 that Place turns into the gain text's position and alpha. Position
 * and alpha are worked out from the resting values OnStart captures once. Show cancels whatever
 * still runs before it starts again.
 */
#include "income/purchase_feedback.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

engine::RectTransform* RectOf(const engine::Text* text) {
    return text != nullptr ? text->Object().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void PurchaseFeedback::OnStart() {
    engine::Text* text = gainText.Get();
    if (text == nullptr) return;
    // Captured once only: Show may run this step early, and a second capture in mid-float would
    // take a raised, faded text for the resting one.
    if (!rested_) {
        if (const engine::RectTransform* rect = RectOf(text)) restAt_ = rect->anchoredPosition;
        restAlpha_ = text->color.a;
        rested_ = true;
    }
    if (!IsShowing()) text->Object().SetActive(false);
}

void PurchaseFeedback::Show(const std::string& gain) {
    engine::Text* text = gainText.Get();
    if (text == nullptr) return;
    if (!rested_) OnStart();
    float_.Cancel();
    pulse_.Cancel();
    text->text = gain;
    text->Object().SetActive(true);
    Place(0.0f);

    engine::GameObject& row = Object();
    // A cancelled pulse can leave the row part-way up, so the new one starts from 1.
    row.SetLocalScale(1.0f);
    pulse_ = TweenScale(row, engine::Vec3{pulseScale, pulseScale, 1.0f}, kPulseUpSeconds)
                 .SetEase(engine::Ease::QuadOut)
                 .OnComplete([this] {
                     // Stored in the same handle, so a Show during the way down cancels this half
                     // too.
                     pulse_ = TweenScale(Object(), engine::Vec3{1.0f, 1.0f, 1.0f}, kPulseDownSeconds).SetEase(engine::Ease::QuadIn);
                 });
    float_ = TweenValue(text->Object(), 0.0f, 1.0f, kFloatSeconds, [this](float t) { Place(t); })
                 .SetEase(engine::Ease::Linear)
                 .OnComplete([this] {
                     if (engine::Text* shown = gainText.Get()) {
                         Place(0.0f);
                         shown->Object().SetActive(false);
                     }
                 });
}

bool PurchaseFeedback::IsShowing() const { return float_.IsActive(); }

// The gain eases out as it rises and fades in the second half, so it reads at full colour first.
void PurchaseFeedback::Place(float progress) {
    progress_ = progress;
    engine::Text* text = gainText.Get();
    if (text == nullptr) return;
    const float eased = engine::EaseValue(engine::Ease::QuadOut, progress);
    if (engine::RectTransform* rect = RectOf(text)) rect->anchoredPosition = restAt_ - engine::Vec2{0.0f, rise * eased};
    // Full until 0.4, then linear to 0: progress 0.7 gives 1 - 0.3 / 0.6 = 0.5.
    const float fade = progress < 0.4f ? 1.0f : 1.0f - (progress - 0.4f) / 0.6f;
    text->color.a = restAlpha_ * fade;
}
