#pragma once
// The mini-boss chest: the content of the "miniboss" popup, which the mini-boss's death asks for.
// A chest appears 1 s after the popup opens and its open button 2 s after; opening it offers the
// next laser kind still at level 0 for a rewarded ad ("chest_new_gun") when the stage just beaten
// is a laser chest stage and a kind is left, and otherwise pays 200 balls' gold of the stage now
// played, shown first with a burst over the window and, 1 s later, the amount and its take button.
//
// It sits on the popup's own object among the long-lived popups and listens to onShowPopup from
// its start step to its destruction step (for "miniboss" only). Global::IsChestPopupEnabled is
// held while the chest is up, so no interstitial plays over it: set on showing, cleared by each
// final button (take the laser, decline, take the money) and, a frame later at the latest, by
// the popup closing in any other way (a scene load closes every popup). Decline and take-money
// then ask for an unforced interstitial. The scene wires each final button to close the popup
// too; none of the methods here closes it.
//
// A chest shown and not yet answered is the player's: every save step keeps it ("chest_stage",
// with "chest_laser" once a laser offer shows or "chest_cash" once a money chest is opened), and
// the next start shows it again where it stood: the closed chest, the kind on offer, or the
// amount. The close control takes a money chest's amount (an unopened one is opened for it) and
// declines a laser offer, whose kind stays on offer in the upgrade panel; the popup closed in any
// other way, or shown again for a new mini-boss, settles the chest still up in the same way.
// Paying and forgetting the chest happen together, so one save step holds both.
//
// Every wait is game time. Showing the popup again starts the sequence over.

#include <map>
#include <string>

#include "base/big_integer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/visual/sprite.h"

namespace engine {
class Image;
class Text;
struct Template;
}  // namespace engine
class Popup;

class MiniBossWinPopup : public engine::Component {
public:
    static constexpr const char* kPopupName = "miniboss";
    static constexpr const char* kPlacement = "chest_new_gun";
    static constexpr int kCashGoldPrices = 200;   // a money chest pays this many balls' gold
    static constexpr float kCashDelay = 1.0f;     // seconds from opening a money chest to its amount
    // The save's keys of a chest still up: the mini-boss stage beaten (int), and once opened the
    // kind on offer (text) or the amount (decimal text).
    static constexpr const char* kStageKey = "chest_stage";
    static constexpr const char* kLaserKey = "chest_laser";
    static constexpr const char* kCashKey = "chest_cash";

    // How the offer shows a laser kind: its picture and its name.
    struct LaserLook {
        engine::Sprite picture;
        std::string title;
    };

    // ---- authored, in declaration order ----
    engine::ObjectHandle popupContent;           // the new-laser offer
    engine::ObjectHandle popupCashContent;       // the money view
    engine::Ref<engine::Text> popupCashText;     // the money amount: "$" and the big-number form
    engine::ObjectHandle chestContent;           // the chest view
    engine::ObjectHandle openChestButton;        // the button that opens the chest
    std::map<std::string, LaserLook> laserLooks; // per laser kind (every kind of Global::lasers)
    const engine::Template* openCashChestEffect = nullptr;  // made when a money chest opens (may be absent; outlives the popup)
    engine::ObjectHandle LaserChest;             // the laser chest's look
    engine::ObjectHandle GoldChest;              // the money chest's look
    engine::Ref<engine::Image> laserImage;       // shows the offered kind's picture
    engine::Ref<engine::Text> laserName;         // shows the offered kind's name

    // Finds the Popup on this object, hides every part of the content, subscribes onShowPopup and
    // shows again a chest the save kept (a value it cannot use is refused and shows nothing).
    void OnStart() override;
    // Notices the popup closed without a final button (see the top): settles the chest still up,
    // drops the flag and whatever of the sequence still waits.
    void OnUpdate() override;
    // The save step: keeps the chest still up under its keys, or removes them.
    void OnSave() override;

    // Bus handler of onShowPopup; for "miniboss" only: hides every part, sets the flag, and
    // schedules ShowChest after 1 s and ShowChestButton after 2 s (dropping any earlier run, and
    // settling a chest still up from it first).
    void onShowPopup(const std::string& name);
    // Delayed call: shows the chest, with the laser look when the stage just beaten (the highest
    // reached minus one once the death's frame is over) is a laser chest stage, else the money look.
    void ShowChest();
    // Delayed call: shows the open button.
    void ShowChestButton();
    // Open button: hides the chest and either shows the laser offer (a laser chest stage with a
    // kind left) or computes the cash (200 x Global::GetGoldPrice now), writes it, makes the burst
    // and shows the money view after 1 s.
    void OnShowChestClick();
    // Takes Global::GetLaserToUnlock as the kind on offer and, when there is one, shows its
    // picture and name (a kind without a look logs a warning and shows its own name).
    void SetLaserToUnlock();
    // Delayed call: shows the money view.
    void showCashPopup();
    // Take-laser button: with a kind on offer, asks for a rewarded ad ("chest_new_gun") with
    // onAdAnswered waiting for its answer (core/rewarded_ad.h); clears the flag in every case.
    void UnlockLaser();
    // The ad's answer: a paid ad takes the kind asked for from level 0 to 1 (Global::AddLaserLevel;
    // a kind that is owned by then gets nothing more); an ad that did not pay grants nothing.
    void onAdAnswered(bool rewarded);
    // Decline button: clears the flag and asks for an unforced interstitial.
    void JustClose();
    // Take-money button: clears the flag, adds the amount the money view shows (once), and asks
    // for an unforced interstitial.
    void GetCash();
    // Close control (and Escape): a money chest pays its amount, opened or not, a laser offer is
    // declined; then as JustClose.
    void OnCloseClick();

    // The kind on offer, or "" (a money chest, before the chest is opened, once the ad is asked for).
    [[nodiscard]] const std::string& NextLaser() const { return nextLaser; }
    // The amount the money view shows and GetCash pays; 0 when there is none to take.
    [[nodiscard]] const BigInteger& Cash() const { return cash_; }
    // The burst of the money chest still on screen, or nullptr.
    [[nodiscard]] engine::GameObject* CashEffect() const { return effect_.Get(); }

private:
    // What the chest on screen still owes: nothing, the closed chest, the laser offer, the money.
    enum class Owed { kNothing, kChest, kLaser, kCash };

    void HideAll();
    void StopSequence();
    // The mini-boss stage whose chest this is: the highest stage less one, taken once the death
    // that asked for the popup has raised it (its frame is over by the first frame, save or
    // press that asks).
    int BeatenStage();
    // The beaten stage is a laser chest stage and a kind is still at level 0.
    bool OffersLaser();
    // Puts `kind`'s picture and name into the offer.
    void ShowLaserLook(const std::string& kind);
    // Writes the amount and remembers it as owed.
    void SetCash(const BigInteger& amount);
    // Pays what the chest still owes (the money of a money chest, opened or not); a laser offer
    // is declined. Nothing is owed afterwards.
    void SettleOwed();
    // Shows the chest the save kept, if it kept one the game can use.
    void RestoreKept();

    Owed owed_ = Owed::kNothing;
    int beatenStage_ = 0;      // 0 until BeatenStage takes it

    float buttonDelay = 2.0f;  // seconds from showing to the open button
    float chestDelay = 1.0f;   // seconds from showing to the chest
    std::string nextLaser;
    std::string rewardLaser_;   // the kind the ad on screen was asked for
    BigInteger cash_ = 0;
    bool up_ = false;           // a chest sequence runs (from showing until the popup is seen closed)
    engine::Ref<Popup> popup_;  // the popup on this object
    engine::ObjectHandle effect_;
};
