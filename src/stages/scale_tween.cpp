/*
 * Runs the banner as two separate tween chains that Show starts together: the banner's own and, on
 * a mini-boss stage, the line's. The end of each growth starts a shrink that waits out the hold
 * first, and the end of each shrink hides the confetti. Each handle keeps its chain's latest step,
 * which lets a new Show stop both.
 */
#include "stages/scale_tween.h"

#include <string>

#include <spdlog/spdlog.h>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

using namespace banner_timing;
using banner_motion::GrowIn;
using banner_motion::ShrinkAway;

namespace {

void SetShown(const engine::ObjectHandle& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void ScaleTween::OnStart() {
    HideConfetti();
    if (auto* own = Object().GetComponent<engine::Text>()) {
        text = engine::RefTo(*own);
    } else {
        spdlog::warn("[stages] ScaleTween on '{}' has no Text on its object; the banner will not show the stage",
                     Object().Path());
    }
    Object().SetLocalScale(0.0f);
    GameEvent::current->onMaxStageLevelUp.Subscribe(this, &ScaleTween::Show);
}

void ScaleTween::Show(int stage) {
    // Two rises close together: the first banner's pending shrink must not cut the second short.
    bannerStep_.Cancel();
    // Otherwise a line still shrinking for the earlier banner would finish under the new one and
    // hide its confetti early.
    miniStep_.Cancel();

    SetShown(leftConfetti, true);
    SetShown(rightConfetti, true);
    if (engine::Text* t = text.Get()) t->text = "Stage " + std::to_string(stage);
    const bool miniBoss = Global::instance->IsMiniBossStage();
    engine::GameObject* line = miniBossText.Get();
    if (line != nullptr) line->SetActive(miniBoss);

    bannerStep_ = GrowIn(*this, Object(), inType).OnComplete([this] { Hide(); });
    if (miniBoss && line != nullptr) {
        // The line grows from nothing every time, whatever scale it was authored or left at.
        line->SetLocalScale(0.0f);
        miniStep_ = GrowIn(*this, *line, inType, kMiniGrowSeconds).OnComplete([this] { HideMini(); });
    }
}

void ScaleTween::Hide() {
    // Replaces the finished growth's handle, so a Cancel from Show reaches the shrink even during
    // its hold.
    bannerStep_ = ShrinkAway(*this, Object(), outType).OnComplete([this] { HideConfetti(); });
}

void ScaleTween::HideMini() {
    engine::GameObject* line = miniBossText.Get();
    if (line == nullptr) return;
    // Ends 0.1 s before the banner's shrink, whose own HideConfetti then finds the confetti
    // already hidden.
    miniStep_ = ShrinkAway(*this, *line, outType, kMiniHoldSeconds).OnComplete([this] { HideConfetti(); });
}

void ScaleTween::HideConfetti() {
    SetShown(leftConfetti, false);
    SetShown(rightConfetti, false);
}

engine::Text* ScaleTween::TextElement() const { return text.Get(); }
