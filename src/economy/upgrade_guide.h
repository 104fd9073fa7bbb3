#pragma once
// Teaches upgrading to a player who only drags the hero. Balls grow tougher much faster than the
// gold they drop, so a player who never buys a laser level is stuck by stage 2; until the first
// level is bought:
//
//   the badge   on the upgrade button, shown exactly while a level of an owned kind is
//               affordable (the money covers its price and the kind is below the reset level);
//   the hint    a callout pointing at the upgrade button, once after the first stage-up and once
//               after the first mini-boss time-out, `kHintDelaySeconds` after the moment (its
//               banner has gone by then) and as soon as a level is affordable from then on; it
//               stays `kHintSeconds`, and goes at once when the upgrade panel shows or a level is
//               bought.
//
// "Bought" is read from the game itself: a kind above level 1, or reset once. A kind taken from a
// chest or by an ad starts at level 1 and is no purchase. Which hints have shown is
// Global::UpgradeGuide (saved as "UpgradeGuide": 1 the stage-up's, 2 the time-out's too), so a
// hint never shows twice, across runs too.
//
// Only looks: it draws no random number and changes nothing but Global::UpgradeGuide.
// Listens to onMoneyIncrease, onLevelUpLaser, onMaxStageLevelUp and onMiniBossTimeOut from its
// start step on (the bus drops a destroyed component's handlers).

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}
class Global;

class UpgradeGuide : public engine::Component {
public:
    static constexpr float kHintDelaySeconds = 3.0f;
    static constexpr float kHintSeconds = 8.0f;
    static constexpr int kStageUpHint = 1;  // values of Global::UpgradeGuide
    static constexpr int kTimeOutHint = 2;

    // ---- authored ----
    engine::ObjectHandle badge;       // on the upgrade button
    engine::ObjectHandle hint;        // the callout over the upgrade button
    engine::Ref<engine::Text> hintText;
    engine::ObjectHandle panel;       // the upgrade panel: the hint goes when it shows
    std::string stageUpText = "Balls get tougher: upgrade your laser!";
    std::string timeOutText = "Too tough? Upgrade your laser!";

    // Hides the hint, shows the badge as the game stands, subscribes.
    void OnStart() override;
    // Takes the hint away once the upgrade panel shows.
    void OnUpdate() override;

    // Bus handlers: the badge follows the money and the levels; a level bought ends the guide.
    void onMoneyIncrease();
    void onLevelUpLaser(const std::string& laser);
    // Bus handler of onMaxStageLevelUp: the first stage-up's hint is due.
    void onMaxStageLevelUp(int stage);
    // Bus handler of onMiniBossTimeOut: the first time-out's hint is due.
    void onMiniBossTimeOut();

    // True once the player has bought a laser level: a kind above level 1, or reset.
    static bool HasBoughtALevel(const Global& global);
    // True when the money covers the next level of an owned kind below the reset level.
    static bool CanBuyALevel(const Global& global);

    [[nodiscard]] bool IsBadgeShown() const;
    [[nodiscard]] bool IsHintShown() const;

private:
    void Due(int which);
    void ShowWhenAffordable();
    void TryShow();
    void HideHint();
    void Refresh();

    int due_ = 0;         // the hint waiting to show (kStageUpHint, kTimeOutHint), 0 for none
    bool waiting_ = false;  // its delay is over: it shows as soon as a level is affordable
};
