/*
 * Points the player to the laser upgrades until a first level is bought, with a badge that follows
 * the money and a timed hint. A new top stage or a mini-boss timeout makes a hint due; after a
 * delay it shows once a level is affordable, and each money increase tries again. Global's
 * UpgradeGuide keeps the highest hint shown, so the same or a lower one does not return. Buying a
 * level ends it all.
 */
#include "economy/upgrade_guide.h"

#include <algorithm>

#include "core/game_event.h"
#include "core/global.h"
#include "core/laser_price.h"
#include "economy/laser_upgrade_box.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace {

bool Shown(const engine::ObjectHandle& handle) {
    const engine::GameObject* object = handle.Get();
    return object != nullptr && object->ActiveInHierarchy();
}

void SetShown(const engine::ObjectHandle& handle, bool shown) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

}  // namespace

void UpgradeGuide::OnStart() {
    SetShown(hint, false);
    if (GameEvent* bus = GameEvent::current) {
        bus->onMoneyIncrease.Subscribe(this, &UpgradeGuide::onMoneyIncrease);
        bus->onLevelUpLaser.Subscribe(this, &UpgradeGuide::onLevelUpLaser);
        bus->onMaxStageLevelUp.Subscribe(this, &UpgradeGuide::onMaxStageLevelUp);
        bus->onMiniBossTimeOut.Subscribe(this, &UpgradeGuide::onMiniBossTimeOut);
    }
    Refresh();
}

void UpgradeGuide::OnUpdate() {
    if (IsHintShown() && Shown(panel)) HideHint();
}

void UpgradeGuide::onMoneyIncrease() {
    Refresh();
    if (waiting_) TryShow();
}

void UpgradeGuide::onLevelUpLaser(const std::string& /*laser*/) { Refresh(); }

void UpgradeGuide::onMaxStageLevelUp(int /*stage*/) { Due(kStageUpHint); }

void UpgradeGuide::onMiniBossTimeOut() { Due(kTimeOutHint); }

void UpgradeGuide::Due(int which) {
    const Global* global = Global::instance;
    // A hint at or below the recorded one is dropped here, before any timer starts.
    if (global == nullptr || global->UpgradeGuide >= which || HasBoughtALevel(*global)) return;
    due_ = std::max(due_, which);
    // Clearing this keeps a money increase from showing the hint before the restarted delay ends.
    waiting_ = false;
    CancelInvoke(&UpgradeGuide::ShowWhenAffordable);
    Invoke(&UpgradeGuide::ShowWhenAffordable, kHintDelaySeconds);
}

void UpgradeGuide::ShowWhenAffordable() {
    waiting_ = true;
    TryShow();
}

void UpgradeGuide::TryShow() {
    Global* global = Global::instance;
    if (global == nullptr || due_ == 0) return;
    if (HasBoughtALevel(*global) || global->UpgradeGuide >= due_) {
        due_ = 0;
        waiting_ = false;
        return;
    }
    // The panel already open is the hint's own end: the player is where it would point.
    if (!CanBuyALevel(*global) || Shown(panel)) return;
    if (engine::Text* text = hintText.Get()) text->text = due_ == kTimeOutHint ? timeOutText : stageUpText;
    SetShown(hint, true);
    // Recorded only on showing, so a hint that was due but not shown can come due again.
    global->UpgradeGuide = due_;
    due_ = 0;
    waiting_ = false;
    // A timer left from an earlier hint would cut this one short.
    CancelInvoke(&UpgradeGuide::HideHint);
    Invoke(&UpgradeGuide::HideHint, kHintSeconds);
}

void UpgradeGuide::HideHint() {
    CancelInvoke(&UpgradeGuide::HideHint);
    SetShown(hint, false);
}

void UpgradeGuide::Refresh() {
    const Global* global = Global::instance;
    // A missing Global counts as bought, which also keeps the badge line below from dereferencing
    // null.
    const bool bought = global == nullptr || HasBoughtALevel(*global);
    if (bought) {
        HideHint();
        due_ = 0;
        waiting_ = false;
    }
    SetShown(badge, !bought && CanBuyALevel(*global));
}

bool UpgradeGuide::HasBoughtALevel(const Global& global) {
    return std::any_of(global.lasers.begin(), global.lasers.end(), [&](const std::string& kind) {
        // A reset puts the level back to 1, so level 1 with one reset still counts as bought.
        return global.GetLaserLevel(kind) > 1 || global.GetLaserReset(kind) > 0;
    });
}

bool UpgradeGuide::CanBuyALevel(const Global& global) {
    return std::any_of(global.lasers.begin(), global.lasers.end(), [&](const std::string& kind) {
        const int level = global.GetLaserLevel(kind);
        // Level 0 is not owned yet, and from 50 the row offers a reset instead, so 49 is the last
        // level that counts.
        return level >= 1 && level < LaserUpgradeBox::ResetLevel &&
               global.money >= LaserPrice::Get(kind, level, global.GetLaserReset(kind));
    });
}

bool UpgradeGuide::IsBadgeShown() const { return Shown(badge); }

bool UpgradeGuide::IsHintShown() const { return Shown(hint); }
