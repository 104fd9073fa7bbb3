#pragma once
// A ball the boss throws: it falls, shows its hit points, takes the hero's hits with a 0.1 s
// hit-stop and tells the bus how it ended.
//
// Start step: tinted with a random one of `colors`; hp = GetBossHp(Global::activeBoss) / 100
// (truncating), shown. Every frame: its body's axis locks are released and it is pushed down by a
// force of 0.0001; once the boss is beaten (the manager's isWin) it goes at once, without any
// event; at 0 hit points or below it raises rockForBossKill, bursts (`explosion`) and goes. A
// ball that falls into a Destroyer raises rockForBossDestr (the destroyer removes it). It gives
// no money and drops nothing.
//
// The template carries the tag "Rock" (a hero touching it goes down), a dynamic body and a
// circle collider on "Enemies" (the beams' layer), the ball's sprite and its world text.

#include <string>
#include <vector>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "field/destroyed_by_destroyer.h"
#include "field/laser_target.h"

class BossManager;
namespace engine {
struct Template;
class Rigidbody2D;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

class RockForBoss : public engine::Component, public LaserTarget, public DestroyedByDestroyer {
public:
    static constexpr float kHitStopSeconds = 0.1f;
    static constexpr float kDownForce = 0.0001f;
    static constexpr int kBossHpDivisor = 100;  // a ball has 1/100 of the boss's full hit points

    // ---- authored ----
    engine::Ref<engine::TextMesh> hpText;      // the hit points on the ball
    engine::Ref<engine::SpriteRenderer> sprite;  // tinted at the start step
    std::vector<engine::Color> colors;         // the tints to pick from (none: the sprite keeps its colour)
    const engine::Template* explosion = nullptr;  // the burst where the hero destroys it (may be absent)

    // ---- state ----
    engine::Ref<BossManager> bossManager;  // the scene's manager, found at the start step
    BigInteger hp = 5000;                  // hit points (5000 until the start step)
    engine::Ref<engine::Rigidbody2D> rb;   // its own body
    bool hasHit = false;                   // the hit-stop runs

    // The hit points of a ball of a boss of `bossHp` full hit points: bossHp / 100, truncated.
    [[nodiscard]] static BigInteger BallHp(const BigInteger& bossHp);

    // Sets and shows the hit points.
    void SetHp(const BigInteger& newHp);
    // Takes `dmg` off the hit points unless the hit-stop runs, then starts it.
    void GetHit(const BigInteger& dmg);
    // Ends the hit-stop (the delayed call of GetHit).
    void stopHit();
    // True during the hit-stop.
    [[nodiscard]] bool GetHasHit() const { return hasHit; }
    // DestroyedByDestroyer: raises rockForBossDestr (the ball escaped; the destroyer removes it).
    void DestroyByDestroyer() override;

    // LaserTarget: GetHasHit (the laser kind does not matter).
    [[nodiscard]] bool OnCooldown(const std::string& /*laserName*/) const override { return GetHasHit(); }
    // LaserTarget: GetHit.
    void TakeHit(const BigInteger& dmg, const std::string& /*laserName*/) override { GetHit(dmg); }

    // Tint, body, manager and hit points.
    void OnStart() override;
    // The push down; gone after a win or at 0 hit points.
    void OnUpdate() override;

private:
    void ShowHp();

    bool shown_ = false;   // the text shows shownHp_ in shownNotation_
    BigIntegerFormatter::Notation shownNotation_ = BigIntegerFormatter::Notation::kSuffix;
    BigInteger shownHp_;
    std::string label_;    // the shown hit points, kept so the per-frame refresh does not allocate
};
