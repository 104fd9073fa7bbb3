#pragma once
// One row of the upgrade panel's idle tab: an idle upgrade's key, level, current value and the
// price of its next level, with the button that buys that level.
//
//   "crystal_drop_chance"   the chance that a ball drops a diamond: "N%", price 300 x 3^(L-1)
//                           (300 at level 0 too); at level 100 the row is done for good
//   "offline_time"          the cap on paid offline time: "0.5h" a level, price 500 x 5^(L-1)
//   "offline_productivity"  the share of the offline estimate paid: "5%" a level, price
//                           400 x 3^(L-1)
//
// The title is the upgrade's key, as stored; the line under it (`subTitleText`) says what the
// upgrade does in a player's words, from the upgrade's authored record (UpgradeBoxSO). A level
// bought shows on the row (PurchaseFeedback): it pulses and the level's gain floats up in the
// value's own unit ("+1%", "+0.5h", "+5%").
//
// The buy button is interactable exactly when the row is not done and the money covers the
// price; a press is checked against the money again, so a press the button has not caught up
// with cannot buy without the money.
//
// Listens to onMoneyIncrease from Setup to its destruction step.

#include <string>

#include "base/big_integer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/visual/sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class PurchaseFeedback;
struct UpgradeBoxSO;

class IdleUpgradeBox : public engine::Component {
public:
    static constexpr int kMaxDiamondChance = 100;

    // ---- authored, in declaration order ----
    engine::Ref<engine::Text> idleName;    // the row's title
    engine::Ref<engine::Text> levelText;   // "Level: N"
    engine::Ref<engine::Text> valueText;   // "Value: ..."
    engine::Ref<engine::Text> priceText;   // "$" + the price
    engine::ObjectHandle upgradeButton;    // the object holding the buy button
    engine::Ref<engine::Image> image;      // the row's icon
    engine::Ref<engine::Text> subTitleText;  // under the title: what the upgrade does
    engine::Ref<PurchaseFeedback> feedback;  // the row's pulse and floating gain

    // Makes the row for the upgrade `upgradeName` (a key of Global::upgradeData) with `icon`:
    // takes the buy button, subscribes onMoneyIncrease and onNotationChanged, shows the row's data and button state.
    void Setup(const std::string& upgradeName, const engine::Sprite& icon);

    // Shows the record's line under the title when the record is this row's (its `type` is the
    // row's key); another record changes nothing.
    void ShowRecord(const UpgradeBoxSO& record);

    // Reads the level again and refreshes the texts, the price and the done flag; also the bus
    // handler of onNotationChanged.
    void UpdateData();
    // Bus handler of onMoneyIncrease: the buy button's interactable state (see above).
    void onMoneyIncrease();
    // The buy button: pays the price and adds one level; without the money, nothing.
    void UpgradeIdle();

    // The price of the next level of `type` at its current level.
    static BigInteger GetUpgradePrice(const std::string& type);
    // The value of `type` at its current level, as the row shows it ("0.5h", "5%").
    static std::string GetValue(const std::string& type);
    // The value text of `type` at `level` (GetValue without the game state).
    static std::string ValueAt(const std::string& type, int level);
    // What one level of `type` adds, in its value's unit: "+0.5h", "+1%", "+5%" ("" for another key).
    static std::string GainOf(const std::string& type);
    // The price of the next level of `type` from `level` (GetUpgradePrice without the game state).
    static BigInteger PriceAt(const std::string& type, int level);

    // The upgrade's key ("" before Setup).
    [[nodiscard]] const std::string& Name() const { return name; }
    // The price shown.
    [[nodiscard]] const BigInteger& Price() const { return upgradePrice; }
    // True once the row has reached its maximum.
    [[nodiscard]] bool IsDone() const { return upgradeDisabled; }

private:
    std::string name;
    int level = 0;
    engine::Ref<engine::Button> upgradeButtonBtn;
    BigInteger upgradePrice = 0;
    bool upgradeDisabled = false;
    bool subscribed_ = false;
};
