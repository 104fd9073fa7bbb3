/*
 * Runs one row of idle upgrades. Setup binds the row to a key, and UpdateData reads that key's
 * level from Global and derives the texts, the cached price and the done flag from it.
 * onMoneyIncrease then compares the money with that cached price, so it has to run after
 * UpdateData whenever the level changes. The price, value and gain formulas are static and depend
 * on the key and level alone, which lets them be used without a row.
 */
#include "income/idle_upgrade_box.h"

#include <charconv>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "income/purchase_feedback.h"
#include "income/upgrade_box_so.h"

namespace {

// What one level adds to each upgrade's value.
constexpr float kHoursPerLevel = 0.5f;
constexpr int kDiamondPercentPerLevel = 1;
constexpr int kProductivityPercentPerLevel = 5;

// A float as the shortest text that reads back as the same float ("0.5", "1", "1.5").
std::string ShortestText(float value) {
    // 32 characters are more than the shortest form of a float can need, so the "0" fallback is
    // only a guard.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

}  // namespace

void IdleUpgradeBox::Setup(const std::string& upgradeName, const engine::Sprite& icon) {
    name = upgradeName;
    if (engine::Text* title = idleName.Get()) title->text = name;
    if (engine::Image* picture = image.Get()) picture->sprite = icon;
    if (engine::GameObject* holder = upgradeButton.Get())
        if (engine::Button* button = holder->GetComponent<engine::Button>()) upgradeButtonBtn = engine::RefTo(*button);
    // The flag keeps a repeated Setup from subscribing the row twice. A notation change only needs
    // UpdateData, since it alters how the price is written and not whether the money covers it.
    if (GameEvent* bus = GameEvent::current; bus != nullptr && !subscribed_) {
        bus->onMoneyIncrease.Subscribe(this, &IdleUpgradeBox::onMoneyIncrease);
        bus->onNotationChanged.Subscribe(this, &IdleUpgradeBox::UpdateData);
        subscribed_ = true;
    }
    UpdateData();
    onMoneyIncrease();
}

void IdleUpgradeBox::UpdateData() {
    Global* global = Global::instance;
    if (global == nullptr) return;
    level = global->GetDataValue(name);
    if (engine::Text* text = levelText.Get()) text->text = "Level: " + std::to_string(level);
    if (engine::Text* text = valueText.Get()) text->text = "Value: " + ValueAt(name, level);
    upgradePrice = PriceAt(name, level);
    if (engine::Text* text = priceText.Get()) text->text = "$" + BigIntegerFormatter::FormatWithSuffix(upgradePrice, false);
    // Level 99 can still be bought up to 100; from 100 on the flag is set, and nothing in this
    // class clears it again.
    if (name == "crystal_drop_chance" && level >= kMaxDiamondChance) upgradeDisabled = true;
}

void IdleUpgradeBox::onMoneyIncrease() {
    engine::Button* button = upgradeButtonBtn.Get();
    Global* global = Global::instance;
    if (button == nullptr || global == nullptr) return;
    button->SetInteractable(!upgradeDisabled && global->money >= upgradePrice);
}

void IdleUpgradeBox::UpgradeIdle() {
    Global* global = Global::instance;
    // The done row is refused here too: its button may not have caught up with the last level.
    if (global == nullptr || upgradeDisabled || global->money < upgradePrice) return;
    // The amount taken is the cached price that was just checked, which is also the one the row
    // shows. It must be paid before UpdateData replaces it with the next level's price.
    global->AddMoney(-upgradePrice);
    if (name == "crystal_drop_chance") {
        global->AddDiamondChance(1);
    } else if (name == "offline_time") {
        global->AddOfflineTime(1);
    } else if (name == "offline_productivity") {
        global->AddOfflineProductivity(1);
    }
    // The new price comes first, then the button is judged against it. At the last diamond level
    // this also sets the done flag, so the button goes dead in the same press.
    UpdateData();
    onMoneyIncrease();
    if (PurchaseFeedback* shown = feedback.Get()) shown->Show(GainOf(name));
}

void IdleUpgradeBox::ShowRecord(const UpgradeBoxSO& record) {
    // Records of other upgrades may be passed in; only the one whose type equals the row's key
    // changes the line, so Setup must have set the key before.
    if (record.type != name) return;
    if (engine::Text* line = subTitleText.Get()) line->text = record.subTitle;
}

BigInteger IdleUpgradeBox::GetUpgradePrice(const std::string& type) {
    const Global* global = Global::instance;
    return global == nullptr ? BigInteger(0) : PriceAt(type, global->GetDataValue(type));
}

std::string IdleUpgradeBox::GetValue(const std::string& type) {
    const Global* global = Global::instance;
    return global == nullptr ? std::string() : ValueAt(type, global->GetDataValue(type));
}

BigInteger IdleUpgradeBox::PriceAt(const std::string& type, int level) {
    // The exponent is level - 1, so level 1 costs the base price. At level 3 this gives 500 x 25 =
    // 12,500, and the productivity line below gives 400 x 9 = 3,600. An unknown key costs 0.
    if (type == "offline_time") return 500 * Power(5, level - 1);
    if (type == "offline_productivity") return 400 * Power(3, level - 1);
    if (type == "crystal_drop_chance") return 300 * Power(3, level - 1);
    return 0;
}

std::string IdleUpgradeBox::ValueAt(const std::string& type, int level) {
    // Level 1 reads "0.5h", level 2 "1h" and level 3 "1.5h", as the shortest text drops a trailing
    // ".0".
    if (type == "offline_time") return ShortestText(static_cast<float>(level) * kHoursPerLevel) + "h";
    if (type == "crystal_drop_chance") return std::to_string(kDiamondPercentPerLevel * level) + "%";
    if (type == "offline_productivity") return std::to_string(kProductivityPercentPerLevel * level) + "%";
    return "";
}

// Uses the same per-level constants as ValueAt, so the gain shown after a purchase matches the
// step in the row's value.
std::string IdleUpgradeBox::GainOf(const std::string& type) {
    if (type == "offline_time") return "+" + ShortestText(kHoursPerLevel) + "h";
    if (type == "crystal_drop_chance") return "+" + std::to_string(kDiamondPercentPerLevel) + "%";
    if (type == "offline_productivity") return "+" + std::to_string(kProductivityPercentPerLevel) + "%";
    return "";
}
