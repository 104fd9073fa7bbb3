#include "boss/boss_box.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "boss/boss_box_so.h"
#include "boss/global_boss_manager.h"
#include "core/game_event.h"
#include "core/global.h"
#include "core/rewarded_ad.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetShown(const engine::ObjectHandle& handle, bool shown) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& element, bool shown) {
    if (T* component = element.Get()) component->Object().SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& element, const std::string& text) {
    if (engine::Text* shown = element.Get(); shown != nullptr && shown->text != text) shown->text = text;
}

}  // namespace

void BossBox::Setup(const BossBoxSO& boss) {
    BossName = boss.name;
    enabled = boss.enabled;
    reqLevel = boss.reqLevel;
    image = engine::Sprite{boss.image};
    SetText(nameText, BossName);
    if (engine::Image* picture = Image.Get()) picture->sprite = image;
}

void BossBox::OnStart() {
    if (!enabled) {
        SetShown(freeze, false);
        SetShown(soon, true);
        // Nothing on a coming-soon card is pressable or counts down: only its picture and name show.
        SetShown(button, false);
        SetShown(videoButton, false);
        SetShown(timerText, false);
        SetShown(levelText, false);
        SetShown(lockMark, false);
        return;
    }
    if (GameEvent* bus = GameEvent::current; bus != nullptr && !subscribed_) {
        bus->onStageLevelUp.Subscribe(this, &BossBox::onStageLevelUp);
        subscribed_ = true;
    }
    if (const Global* global = Global::instance) onStageLevelUp(global->globalMaxStage);
    SetShown(soon, false);
}

void BossBox::OnUpdate() {
    if (!enabled) return;
    const GlobalBossManager* roster = GlobalBossManager::instance;
    const int sec = roster != nullptr ? roster->GetBossTimer(BossName) : 0;
    timer = sec > 0;
    ShowCooldown(timer);
    if (!timer) {
        shownSeconds_ = -1;
        if (const Global* global = Global::instance) onStageLevelUp(global->globalMaxStage);
        return;
    }
    if (sec != shownSeconds_) {
        shownSeconds_ = sec;
        SetText(timerText, GlobalBossManager::MillisToStringTime(sec));
    }
    Tint(true);
}

void BossBox::onStageLevelUp(int stage) {
    if (timer) return;
    // The bus passes the stage now played, which goes back when the player picks an earlier one;
    // the requirement is on the highest stage reached.
    if (const Global* global = Global::instance) stage = std::max(stage, global->globalMaxStage);
    const bool unlocked = stage >= reqLevel;
    if (engine::Button* battle = button.Get()) battle->SetInteractable(unlocked);
    Tint(!unlocked);
    SetShown(lockMark, !unlocked);
    if (!unlocked) {
        SetText(buttonText, "Req " + std::to_string(reqLevel) + " stage");
        return;
    }
    SetText(buttonText, "battle");
    if (GlobalBossManager* roster = GlobalBossManager::instance) level = roster->GetBossLevel(BossName);
    SetText(levelText, "level: " + std::to_string(level));
}

void BossBox::StartBossFight() {
    // The scene changes at the end of the frame: a second press in this frame, or the reward of
    // an ad asked for earlier, must not start a second fight (a second cooldown and report).
    if (starting_) return;
    starting_ = true;
    if (GameEvent* bus = GameEvent::current) bus->startBossFight(BossName);
    // Outside a frame the scene loads at once and this card is gone when LoadScene returns: only
    // a load that failed (the card still here) may touch it.
    if (!GetEngine().LoadScene(kFightScene)) {
        spdlog::warn("[boss] no \"{}\" scene to fight \"{}\" in", kFightScene, BossName);
        starting_ = false;
    }
}

void BossBox::StartWithVideo() {
    WithdrawRewardedAd(*this, &BossBox::onAdAnswered);
    OfferRewardedAd(*this, kVideoPlacement, &BossBox::onAdAnswered);
}

void BossBox::onAdAnswered(bool rewarded) {
    if (rewarded) StartBossFight();
}

void BossBox::ShowCooldown(bool running) {
    SetShown(timerText, running);
    SetShown(freeze, running);
    SetShown(videoButton, running);
    SetShown(button, !running);
    if (running) SetShown(lockMark, false);
}

void BossBox::Tint(bool grey) {
    if (engine::Image* picture = Image.Get()) picture->color = grey ? kGrey : kWhite;
}
