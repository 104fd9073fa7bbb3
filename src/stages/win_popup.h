#pragma once
// The boss fight's win: the content of the "win" popup, which the boss asks for as it dies (before
// its level rises). It offers a tenth of the beaten boss's hit points, or twice that for a rewarded
// ad ("boss_win_x2"), and either way the fight then ends (the bus's returnToIdle). This amount
// comes on top of the reward the roster pays for the win itself.
//
// It sits on the popup's own object among the long-lived popups and listens to onShowPopup from its
// start step to its destruction step (for "win" only). Each showing takes one choice: the first of
// take or take-double counts, a second press (of either) does nothing, so nothing is paid twice and
// the fight is left once. The scene wires each button to close the popup too; none of the methods
// here closes it.
//
// The amount is the player's from the showing: every save step keeps it ("win_reward") until a
// choice pays it, or until the ad asked for answers, so a quit or a crash with the window up pays
// the plain amount at the next start (the fight is over by then, so there is no window to show).

#include <string>

#include "base/big_integer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}  // namespace engine

class WinPopup : public engine::Component {
public:
    static constexpr const char* kPopupName = "win";
    static constexpr const char* kPlacement = "boss_win_x2";
    static constexpr int kHpShare = 10;  // the popup pays the boss's hit points divided by this
    static constexpr const char* kRewardKey = "win_reward";  // the plain amount not yet paid

    // ---- authored ----
    engine::Ref<engine::Text> reward;    // the plain amount: "$" and the big-number form
    engine::Ref<engine::Text> rewardX2;  // the doubled amount, written the same way

    // Subscribes onShowPopup; pays the plain amount a save kept from a window left up (a value
    // that is not a whole number is refused).
    void OnStart() override;
    // The save step: keeps the plain amount while a showing or its ad has not paid, or drops the key.
    void OnSave() override;

    // Bus handler of onShowPopup; for "win" only: money = GetBossHp of Global::activeBoss / 10
    // (0, with a warning, when there is no boss roster), writes both amounts and takes the next
    // choice.
    void onShowPopup(const std::string& name);
    // The amount a choice pays: money, doubled when `isX2`.
    [[nodiscard]] BigInteger getPrizeMoney(bool isX2) const;
    // Take button: the first choice of a showing adds money to Global's money, then raises
    // returnToIdle; later presses do nothing.
    void onWinClose();
    // Take-double button: the first choice of a showing asks for a rewarded ad ("boss_win_x2")
    // (core/rewarded_ad.h) answered by onAdAnswered; later presses do nothing.
    void onWinX2Close();
    // The ad's answer: a paid ad adds twice the amount of the showing it was asked for (an ad
    // that did not pay adds nothing); either way then raises returnToIdle.
    void onAdAnswered(bool rewarded);

    // The plain amount of the latest showing (100 before the first).
    [[nodiscard]] const BigInteger& Money() const { return money; }
    // True from a showing until its choice is made.
    [[nodiscard]] bool AwaitsChoice() const { return awaitsChoice_; }

private:
    BigInteger money = 100;
    BigInteger adPrize_ = 0;     // what the ad on screen pays when watched to its end
    bool awaitsChoice_ = false;  // a showing waits for take or take-double
};
