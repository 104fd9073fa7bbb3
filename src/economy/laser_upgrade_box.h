#pragma once
// One row of the upgrade panel's laser tab, for one laser kind (`label`). What it shows follows
// the kind's state, read again at every refresh:
//
//   locked   (level 0, not opened)  the "Available after level: N" block; no button
//   opened   (level 0, opened)      the unlock button: a rewarded ad ("unlock_new_gun") takes the
//                                   kind (level 1); a failed ad changes nothing
//   owned    (level 1 to 49)        level, reset count, damage and the price of the next level,
//                                   with the upgrade button, interactable when the money covers it
//   at 50    (level 50 or more)     the same figures, with the reset button instead: pressable one
//                                   second after it shows, and only once a rewarded ad has loaded;
//                                   its ad ("reset_laser_" + kind) resets the kind to level 1 with
//                                   a five times higher base (three for "splash"); a line of the row
//                                   (`resetInfoText`) says so while the reset button shows
//
// Every level bought, every kind taken and every reset shows on the row (PurchaseFeedback): it
// pulses and its gain floats up: the damage gained ("+5 damage", in the player's notation), the
// new kind's damage, or the reset's new base ("base x5").
//
// A press of the upgrade button is checked against the money again before it pays: two presses
// in one frame, or a press from a script, cannot pay twice or drive the money below zero.
//
// Listens to onMoneyIncrease, onLoadedRewardedAd, onAddNewLaser and onLaserOpened from Setup to
// its destruction step, so a row made once follows the kind for the panel's whole life.

#include <string>

#include "base/big_integer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Image;
class Text;
class SpriteRenderer;
}  // namespace engine

class PurchaseFeedback;

class LaserUpgradeBox : public engine::Component {
public:
    static constexpr int ResetLevel = 50;
    static constexpr const char* kUnlockPlacement = "unlock_new_gun";
    static constexpr const char* kResetPlacementPrefix = "reset_laser_";

    // ---- authored, in declaration order ----
    engine::Ref<engine::Text> laserName;             // the kind's name
    engine::Ref<engine::Text> levelText;             // "Level: N"
    engine::Ref<engine::Text> resetText;             // "Reset: N"
    engine::Ref<engine::Text> damageText;            // "Damage: " + the damage of one hit
    engine::Ref<engine::Text> priceText;             // "$" + the price of the next level
    engine::Ref<engine::Image> image;                // the kind's icon
    engine::ObjectHandle upgradeButton;              // the buy-next-level button
    engine::ObjectHandle unlockButton;               // the take-by-ad button of an opened kind
    engine::ObjectHandle unlockedContainer;          // shown when the kind becomes owned while the row lives
    engine::ObjectHandle laserInfoContainer;         // level, reset, damage and price
    engine::ObjectHandle resetButton;                // the reset-by-ad button
    engine::ObjectHandle laserInfoToUnlockContainer; // the "available after level" block
    engine::Ref<engine::Text> unlockLevel;           // its text
    engine::Ref<engine::Text> resetInfoText;         // what the reset does, shown with the reset button
    engine::Ref<PurchaseFeedback> feedback;          // the row's pulse and floating gain

    // Makes the row for `kind` with the look of `icon` (the kind's hero, may be null): takes the
    // buttons, shows the blocks of the kind's state, subscribes to the bus, refreshes.
    void Setup(const std::string& kind, const engine::SpriteRenderer* icon);
    // Reads the kind again and shows its state (see above); a freshly shown reset button waits a
    // second before it takes presses.
    void UpdateData();
    // Bus handler of onMoneyIncrease: the button state (the unlock button of a kind not owned is
    // always pressable; the upgrade button when the money covers the price).
    void onMoneyIncrease();
    // Bus handler of onLoadedRewardedAd: the reset button may ask for ads from now on.
    void onLoadedAd();
    // Bus handler of onAddNewLaser: the row of a kind that has just become owned shows its figures.
    void onAddNewLaser(const std::string& name);
    // Bus handler of onLaserOpened: the row of a kind a chest has just opened shows its unlock button.
    void onLaserOpened(const std::string& laser);
    // Bus handler of onNotationChanged: the damage and the price show again in the new notation.
    void onNotationChanged();

    // The upgrade button: pays the price and adds a level, when the money covers the price.
    void UpgradeLaser();
    // The unlock button: asks for a rewarded ad ("unlock_new_gun").
    void UnlockLaser();
    // The reset button: asks for a rewarded ad ("reset_laser_" + kind), when the button takes
    // presses (its gate, ads/ad_button_gate.h, holds them back while no ad is ready).
    void ResetLaser();
    // Makes the reset button pressable (a second after it showed).
    void activateReset();

    // The answers of the two ads (core/rewarded_ad.h): a paid unlock adds the kind's first
    // level; a paid reset resets the kind and shows the upgrade button again.
    void onUnlockAd(bool rewarded);
    void onResetAd(bool rewarded);

    // The line of the reset button of `kind` after `reset` resets: "RESET: back to level 1, 5x
    // damage per level" (the factor the kind's next reset brings, 3 for "splash").
    static std::string ResetInfo(const std::string& kind, int reset);

    // ---- what the row holds ----
    [[nodiscard]] const std::string& Label() const { return label; }
    [[nodiscard]] const BigInteger& Price() const { return upgradePrice; }
    [[nodiscard]] bool IsLocked() const { return isLocked; }
    [[nodiscard]] bool IsAdLoaded() const { return isAdLoaded; }

private:
    void Subscribe();
    [[nodiscard]] engine::Button* ResetButtonBtn() const;
    void ShowGain(const std::string& gain);

    std::string label;
    int level = 0;
    int reset = 0;
    engine::Ref<engine::Button> upgradeButtonBtn;
    engine::Ref<engine::Button> unlockButtonBtn;
    BigInteger upgradePrice = 0;
    bool isLocked = false;
    bool isOpen = false;
    bool isAdLoaded = false;
    bool subscribed_ = false;
};
