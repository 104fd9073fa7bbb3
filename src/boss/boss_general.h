#pragma once
// The boss of a fight: its hit points and their bar, its wandering between the waypoints tagged
// "BossSpot", its spin, the 0.1 s hit-stop after every landed hit, and the heal (or damage) its
// pattern deals it.
//
// Start step: hp = hpAll = GlobalBossManager::GetBossHp(Global::activeBoss); the waypoints are
// every object tagged "BossSpot" (one picked at random); the full hit points are shown.
// Every frame: travel toward the waypoint at `speed` (within 0.2 of it: a new random waypoint,
// which may be the same, and a new spin in [-50, 50] degrees per second), spin about the view
// axis, show the bar (thousandths of hp over hpAll, truncated) and the hit points; at 0 hit
// points or below the boss is beaten: "win" is asked for (the win popup reads the reward of the
// level before the increase), the manager's isWin is set, the roster raises the boss's level
// (paying its reward), `winEffect` plays beside it and the boss's placed object (the template's
// root) goes, its pattern and the balls thrown under it with it.
//
// Hits (LaserTarget): none lands while `invicible` (the patterns clear it) or during the hit-stop;
// so the boss takes at most one hit per 0.1 s whatever its source. A landed hit and the pattern's
// damage (Heal with isDamage) raise the bus's BossHit. The boss's collider is tagged
// "Boss" (a hero touching it goes down); the template puts the pattern component on this object.

#include <vector>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "field/laser_target.h"

class BossManager;
namespace engine {
struct Template;
class Image;
class Text;
}  // namespace engine

class BossGeneral : public engine::Component, public LaserTarget {
public:
    static constexpr float kHitStopSeconds = 0.1f;
    static constexpr float kArriveDistance = 0.2f;  // a waypoint this close counts as reached
    static constexpr float kSpinRange = 50.0f;      // a new spin is drawn in [-50, 50] degrees per second

    // ---- authored ----
    float speed = 2.0f;                                 // travel, world units per second
    float rotateSpeed = 2.0f;                           // spin about the view axis, degrees per second
    bool invicible = true;                              // no hit lands while set (the patterns clear it)
    const engine::Template* healText = nullptr;         // the floating amount of a heal or pattern damage (a GoldText)
    const engine::Template* winEffect = nullptr;        // played where the boss is beaten (may be absent)

    // ---- handed over by the manager when it places the boss ----
    engine::Ref<engine::Image> BossHp;        // the bar (its fill amount)
    engine::Ref<engine::Text> BossHpText;     // current hit points
    engine::Ref<engine::Text> BossHpAllText;  // full hit points

    // ---- state ----
    engine::Ref<BossManager> bossManager;     // the scene's manager, found at the start step
    BigInteger hp = 5000;                     // current hit points (may go below 0 in the frame it is beaten)
    BigInteger hpAll = 5000;                  // full hit points (5000 until the start step)
    bool hasHit = false;                      // the hit-stop runs
    std::vector<engine::ObjectHandle> spots;  // the waypoints
    int randomSpot = 0;                       // index of the current waypoint

    // Takes `dmg` off the hit points unless invincible or in the hit-stop, then starts the hit-stop.
    void GetHit(const BigInteger& dmg);
    // True while a hit would be dropped: during the hit-stop or while invincible.
    [[nodiscard]] bool GetHasHit() const;
    // Ends the hit-stop (the delayed call of GetHit).
    void stopHit();
    // The pattern's heal (`isDamage` false) or damage (true) of `amount`, never lifting the hit
    // points above the full; neither the hit-stop nor invincibility stops it. Shows the amount.
    void Heal(const BigInteger& amount, bool isDamage);
    // Shows `amount` rising from the boss (healText at its position, under its parent).
    void SpawnHealText(const BigInteger& amount);

    // LaserTarget: GetHasHit (the laser kind does not matter).
    [[nodiscard]] bool OnCooldown(const std::string& laserName) const override;
    // LaserTarget: GetHit.
    void TakeHit(const BigInteger& dmg, const std::string& laserName) override;

    // Hit points from the roster, the manager, the waypoints, the full hit points shown.
    void OnStart() override;
    // Travel, spin, bar and texts; beaten at 0 or below.
    void OnUpdate() override;

private:
    void Travel(float deltaTime);
    void ShowHp();
    void ShowFullHp();
    void Beaten();
    [[nodiscard]] engine::GameObject* Spot() const;

    bool beaten_ = false;
    bool shown_ = false;     // the bar and the text show shownHp_ of shownHpAll_
    BigInteger shownHp_;     // what they show, so a frame without a change costs two comparisons
    BigInteger shownHpAll_;
    std::string label_;      // the shown hit points, kept so the per-frame refresh does not allocate
    BigIntegerFormatter::Notation shownNotation_ = BigIntegerFormatter::Notation::kSuffix;  // of both texts
};
