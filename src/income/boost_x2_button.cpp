/*
 * Drives the gold boost's button by polling: each frame, and once more right after a press,
 * Refresh asks BoostManager for the seconds left and picks the running or the stopped look. The
 * start step has to save the scene's texts before the first refresh, because the countdown
 * overwrites them and ShowStopped puts them back.
 */
#include "income/boost_x2_button.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "income/boost_manager.h"

void BoostX2Button::OnStart() {
    if (auto* own = Object().GetComponent<engine::Button>()) {
        _button = engine::RefTo(*own);
        own->AddListener(this, &BoostX2Button::OnClick);
    } else {
        spdlog::warn("[boost] BoostX2Button on '{}' has no Button on its object; it cannot be pressed", Object().Path());
    }
    if (engine::Text* t = title.Get()) startTitle = t->text;
    if (engine::Text* s = sub.Get()) startSubTitle = s->text;
}

void BoostX2Button::OnUpdate() { Refresh(); }

void BoostX2Button::OnClick() {
    if (BoostManager* boosts = BoostManager::instance) boosts->ActivateBoost(kBoostType);
    // An answer inside the request (no ad ready, or a paid one) shows in this frame already.
    Refresh();
}

void BoostX2Button::Refresh() {
    BoostManager* boosts = BoostManager::instance;
    // Not a plain read: the first call that finds the boost over also clears its active flag and
    // recomputes the laser damages. Without a manager the button counts as stopped.
    const int secondsLeft = boosts != nullptr ? boosts->GetBoostTime(kBoostType) : 0;
    if (secondsLeft > 0) {
        ShowRunning(secondsLeft);
    } else {
        ShowStopped();
    }
}

void BoostX2Button::ShowRunning(int secondsLeft) {
    // Formatted once a second, not every frame: an idle frame allocates nothing.
    if (secondsLeft != shownSeconds_) {
        if (engine::Text* t = title.Get()) t->text = BoostManager::MillisToStringTime(secondsLeft);
        if (engine::Text* s = sub.Get()) s->text = kRunningSub;
        shownSeconds_ = secondsLeft;
    }
    if (engine::Text* m = mins.Get()) m->Object().SetActive(false);
    // Set only on a change, so a running boost does not set the button again every frame.
    if (engine::Button* b = _button.Get(); b != nullptr && b->IsInteractable()) b->SetInteractable(false);
    SetEffects(true);
}

void BoostX2Button::ShowStopped() {
    // Zero can mark the stopped state because ShowRunning is only reached with more than 0
    // seconds. The texts are thus restored once, on the first frame after a countdown.
    if (shownSeconds_ != 0) {
        if (engine::Text* t = title.Get()) t->text = startTitle;
        if (engine::Text* s = sub.Get()) s->text = startSubTitle;
        shownSeconds_ = 0;
    }
    if (engine::Text* m = mins.Get()) m->Object().SetActive(true);
    if (engine::Button* b = _button.Get(); b != nullptr && !b->IsInteractable()) b->SetInteractable(true);
    SetEffects(false);
}

void BoostX2Button::SetEffects(bool shown) {
    if (engine::GameObject* e = effect.Get()) e->SetActive(shown);
    if (engine::GameObject* e = effect2.Get()) e->SetActive(shown);
}
