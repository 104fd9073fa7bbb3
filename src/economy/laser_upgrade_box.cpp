#include "economy/laser_upgrade_box.h"

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "core/laser_damage.h"
#include "core/laser_price.h"
#include "core/rewarded_ad.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/visual/sprite_renderer.h"
#include "income/boost_manager.h"
#include "income/purchase_feedback.h"

namespace {

constexpr float kResetHoldSeconds = 1.0f;

// "+5 damage": a damage gained, as every amount is shown.
std::string Gain(const BigInteger& damage) { return "+" + BigIntegerFormatter::FormatWithSuffix(damage, false) + " damage"; }

// How many times the damage of one level the next reset of `kind` brings: the formulas' own
// answer, so the line can never tell another rule than the one that is played.
BigInteger ResetFactor(const std::string& kind, int reset) {
    const BigInteger now = LaserDamage::Get(kind, 1, reset, 1);
    return now > 0 ? LaserDamage::Get(kind, 1, reset + 1, 1) / now : BigInteger(0);
}

void SetShown(const engine::ObjectHandle& handle, bool shown) {
    if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& element, std::string text) {
    if (engine::Text* shown = element.Get()) shown->text = std::move(text);
}

// Gives an empty reference when the object is gone or carries no Button, so callers test the
// result of Get() before using it.
engine::Ref<engine::Button> ButtonOn(const engine::ObjectHandle& handle) {
    if (engine::GameObject* object = handle.Get())
        if (engine::Button* button = object->GetComponent<engine::Button>()) return engine::RefTo(*button);
    return {};
}

}  // namespace

void LaserUpgradeBox::Setup(const std::string& kind, const engine::SpriteRenderer* icon) {
    label = kind;
    // Sprite and colour are copied together; with no icon the picture keeps the look its template
    // gave it.
    if (engine::Image* picture = image.Get(); picture != nullptr && icon != nullptr) {
        picture->sprite = icon->sprite;
        picture->color = icon->color;
    }
    Global* global = Global::instance;
    // Without a Global the level counts as 0, so the row starts locked and UpdateData later
    // returns early, leaving the blocks as they are set here.
    level = global != nullptr ? global->GetLaserLevel(label) : 0;
    upgradeButtonBtn = ButtonOn(upgradeButton);
    unlockButtonBtn = ButtonOn(unlockButton);
    SetText(laserName, label);
    // Only ever sets the flag; onAddNewLaser is the one place that clears it, and UpdateData
    // leaves it alone.
    if (level == 0) isLocked = true;
    SetShown(laserInfoContainer, !isLocked);
    SetShown(laserInfoToUnlockContainer, isLocked);
    SetShown(upgradeButton, !isLocked);
    if (isLocked && global != nullptr) SetText(unlockLevel, global->GetLaserOpenLevel(label));
    // An ad that loaded before this row was made (the panel is built when it is first opened)
    // counts as loaded: the ad controller loads the next one only after it has shown this one.
    if (const BoostManager* boosts = BoostManager::instance; boosts != nullptr && boosts->IsRewardedAdLoaded())
        isAdLoaded = true;
    Subscribe();
    UpdateData();
}

void LaserUpgradeBox::Subscribe() {
    GameEvent* bus = GameEvent::current;
    // subscribed_ keeps a second Setup from adding each handler twice. With no bus it stays false,
    // so a later Setup can still subscribe.
    if (bus == nullptr || subscribed_) return;
    bus->onMoneyIncrease.Subscribe(this, &LaserUpgradeBox::onMoneyIncrease);
    bus->onLoadedRewardedAd.Subscribe(this, &LaserUpgradeBox::onLoadedAd);
    bus->onAddNewLaser.Subscribe(this, &LaserUpgradeBox::onAddNewLaser);
    bus->onLaserOpened.Subscribe(this, &LaserUpgradeBox::onLaserOpened);
    bus->onNotationChanged.Subscribe(this, &LaserUpgradeBox::onNotationChanged);
    subscribed_ = true;
}

void LaserUpgradeBox::UpdateData() {
    Global* global = Global::instance;
    if (global == nullptr) return;
    level = global->GetLaserLevel(label);
    reset = global->GetLaserReset(label);
    isOpen = global->IsLaserOpened(label);
    SetShown(unlockButton, isOpen && level == 0);
    SetShown(laserInfoToUnlockContainer, isLocked && !isOpen);
    SetText(levelText, "Level: " + std::to_string(level));
    SetText(resetText, "Reset: " + std::to_string(reset));
    upgradePrice = LaserPrice::Get(label, level, reset);
    onNotationChanged();
    SetShown(resetButton, level >= ResetLevel);
    if (engine::Text* info = resetInfoText.Get()) {
        info->Object().SetActive(level >= ResetLevel);
        if (level >= ResetLevel) info->text = ResetInfo(label, reset);
    }
    if (level >= ResetLevel) {
        SetShown(upgradeButton, false);
        if (engine::Button* button = ResetButtonBtn()) button->SetInteractable(false);
        CancelInvoke(&LaserUpgradeBox::activateReset);
        Invoke(&LaserUpgradeBox::activateReset, kResetHoldSeconds);
    }
    onMoneyIncrease();
}

// Only the amounts: the rest of UpdateData would restart the reset button's wait.
void LaserUpgradeBox::onNotationChanged() {
    const Global* global = Global::instance;
    if (global == nullptr) return;
    SetText(damageText, "Damage: " + BigIntegerFormatter::FormatWithSuffix(global->GetLaserDamage(label), false));
    SetText(priceText, "$" + BigIntegerFormatter::FormatWithSuffix(upgradePrice, false));
}

void LaserUpgradeBox::onMoneyIncrease() {
    // Unlocking is paid for with an ad, so the money plays no part while the row is locked.
    if (isLocked) {
        if (engine::Button* button = unlockButtonBtn.Get()) button->SetInteractable(true);
        return;
    }
    const Global* global = Global::instance;
    if (engine::Button* button = upgradeButtonBtn.Get(); button != nullptr && global != nullptr)
        button->SetInteractable(global->money >= upgradePrice);
}

void LaserUpgradeBox::onLoadedAd() { isAdLoaded = true; }

void LaserUpgradeBox::onAddNewLaser(const std::string& name) {
    // A repeated event for a kind already owned stops here. The flag has to drop before
    // UpdateData, or onMoneyIncrease would take its locked branch and never set the upgrade
    // button.
    if (!isLocked || name != label) return;
    isLocked = false;
    SetShown(unlockedContainer, true);
    SetShown(laserInfoContainer, true);
    SetShown(laserInfoToUnlockContainer, false);
    SetShown(upgradeButton, true);
    UpdateData();
}

void LaserUpgradeBox::onLaserOpened(const std::string& laser) {
    if (laser == label) UpdateData();
}

void LaserUpgradeBox::UpgradeLaser() {
    Global* global = Global::instance;
    // The button's state alone is no guard: a second press in the frame of the first, or a press
    // from a script, comes before the button has caught up with the new money and price.
    if (global == nullptr || global->money < upgradePrice) return;
    global->AddMoney(-upgradePrice);
    const BigInteger before = global->GetLaserDamage(label);
    global->AddLaserLevel(label);
    UpdateData();
    ShowGain(Gain(global->GetLaserDamage(label) - before));
}

void LaserUpgradeBox::UnlockLaser() {
    // One offer at a time: a second press while the ad is asked for must not pay twice.
    WithdrawRewardedAd(*this, &LaserUpgradeBox::onUnlockAd);
    OfferRewardedAd(*this, kUnlockPlacement, &LaserUpgradeBox::onUnlockAd);
}

void LaserUpgradeBox::onUnlockAd(bool rewarded) {
    if (!rewarded) return;
    Global* global = Global::instance;
    if (global != nullptr) global->AddLaserLevel(label);
    UpdateData();
    if (global != nullptr) ShowGain(Gain(global->GetLaserDamage(label)));
}

void LaserUpgradeBox::ResetLaser() {
    const engine::Button* button = ResetButtonBtn();
    if (button == nullptr || !button->IsInteractable()) return;
    WithdrawRewardedAd(*this, &LaserUpgradeBox::onResetAd);
    OfferRewardedAd(*this, kResetPlacementPrefix + label, &LaserUpgradeBox::onResetAd);
}

void LaserUpgradeBox::onResetAd(bool rewarded) {
    if (!rewarded) return;
    Global* global = Global::instance;
    const int before = global != nullptr ? global->GetLaserReset(label) : 0;
    if (global != nullptr) global->AddLaserReset(label);
    SetShown(upgradeButton, true);
    SetShown(resetButton, false);
    UpdateData();
    ShowGain("base x" + ToDecimal(ResetFactor(label, before)));
}

void LaserUpgradeBox::activateReset() {
    if (engine::Button* button = ResetButtonBtn()) button->SetInteractable(true);
}

std::string LaserUpgradeBox::ResetInfo(const std::string& kind, int reset) {
    return "RESET: back to level 1, " + ToDecimal(ResetFactor(kind, reset)) + "x damage per level";
}

void LaserUpgradeBox::ShowGain(const std::string& gain) {
    if (PurchaseFeedback* shown = feedback.Get()) shown->Show(gain);
}

// Looked up on each call instead of being kept from Setup like the other two buttons; null when
// the object or its Button is missing.
engine::Button* LaserUpgradeBox::ResetButtonBtn() const {
    engine::GameObject* object = resetButton.Get();
    return object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
}
