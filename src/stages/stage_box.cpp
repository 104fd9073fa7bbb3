/*
 * Turns a stage number and a lock state, both set by StageManager::Render, into what the box shows
 * and how it answers a press. A press goes through the manager to Global, and the stage event that
 * follows makes the strip render again and renumber its boxes, so a click changes nothing in the
 * box itself.
 */
#include "stages/stage_box.h"

#include <string>

#include <spdlog/spdlog.h>

#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screen/scale_tween_regular.h"
#include "stages/stage_manager.h"

void StageBox::OnCreate() {
    if (auto* own = Object().GetComponent<engine::Image>()) {
        img = engine::RefTo(*own);
    } else {
        spdlog::warn("[stages] StageBox on '{}' has no Image on its object; locking will not show", Object().Path());
    }
}

void StageBox::OnStart() {
    if (auto* own = Object().GetComponent<engine::Button>()) {
        button = engine::RefTo(*own);
        own->AddListener(this, &StageBox::OnClick);
    } else {
        spdlog::warn("[stages] StageBox on '{}' has no Button on its object; it cannot be pressed", Object().Path());
    }
}

// Null clears the link, after which presses do nothing.
void StageBox::SetManager(StageManager* mng) { manager = mng != nullptr ? engine::RefTo(*mng) : engine::Ref<StageManager>(); }

void StageBox::SetStage(int stage) {
    _stage = stage;
    if (engine::Text* t = text.Get()) t->text = std::to_string(stage);
    engine::GameObject* boss = bossObj.Get();
    // Without a mini-boss look, the plain one is left as it stands.
    if (boss == nullptr) return;
    const bool miniBoss = Global::instance->IsStageMiniBossStage(stage);
    boss->SetActive(miniBoss);
    if (engine::GameObject* plain = stageObj.Get()) plain->SetActive(!miniBoss);
}

void StageBox::Lock() {
    isLocked = true;
    if (engine::Image* i = img.Get()) i->color = kLockedColor;
    SetPulse(false);
}

void StageBox::UnLock() {
    isLocked = false;
    if (engine::Image* i = img.Get()) i->color = kUnlockedColor;
    SetPulse(true);
}

void StageBox::Show() { Object().SetActive(true); }

void StageBox::Hide() { Object().SetActive(false); }

void StageBox::OnClick() {
    // Lock leaves the Button itself untouched, so a press on a locked box still arrives and must
    // be dropped: with stage 5 both current and highest, the box for 6 stops here.
    if (isLocked) return;
    if (StageManager* m = manager.Get()) m->SetGlobalStage(_stage);
}

engine::Button* StageBox::GetButton() const { return button.Get(); }

engine::Image* StageBox::Img() const { return img.Get(); }

void StageBox::SetPulse(bool on) {
    // Looked up each time: the pulse may be added to the object after this box was created.
    if (auto* pulse = Object().GetComponent<ScaleTweenRegular>()) pulse->enabled = on;
}
