#pragma once
// The mini-boss: one large body that bounces around the idle field for the 30 s of its fight. It
// holds its hit points (10 x the stage's ball hit points up to stage 4, 20 x from stage 5 on),
// takes the heroes' hits through LaserTarget, keeps the HP display up to date every frame and,
// at zero hit points, dies with its reward:
//   2 to 4 diamonds where it died; the next laser kind opened on a laser chest stage; the chest
//   popup ("miniboss"); its stage marked beaten (lastMiniBossStage); the next highest stage;
//   the death effect.
//
// It takes no damage for its first 2 s (from its start step); each laser kind lands at most one
// hit every 0.1 s ("blaster" too), different kinds independently; each landed hit raises the bus's
// MiniBossHit. Hits show their damage numbers (ShowsDamage). Every solid contact with a collider tagged "Border" (the field's walls, the
// entry wall once closed) leaves `effectOnContact` at the first contact point.
//
// The template carries the tag "Boss", a Rigidbody2D, a collider and this component; the spawner
// (MiniBossSpawner) creates it and hands it the display, the diamonds and the effects before its
// first frame.

#include <string>
#include <unordered_map>
#include <vector>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "field/laser_target.h"

class Global;
namespace engine {
struct Template;
class Image;
class Text;
}  // namespace engine

class MiniBossGeneral : public engine::Component, public LaserTarget {
public:
    static constexpr float kInvincibleSeconds = 2.0f;    // no damage this long after the start step
    static constexpr double kHitCooldownSeconds = 0.1;   // per laser kind
    static constexpr int kHpFactorUpToStage4 = 10;       // hit points per ball hit points, stages 1 to 4
    static constexpr int kHpFactorFromStage5 = 20;       // and from stage 5 on

    // ---- handed over by the spawner before the first frame ----
    engine::Ref<engine::Image> BossHp;         // the bar (its fill amount)
    engine::Ref<engine::Text> BossHpText;      // current hit points
    engine::Ref<engine::Text> BossHpAllText;   // full hit points
    std::vector<const engine::Template*> diamond;     // diamond drops, one picked per drop
    const engine::Template* effectOnContact = nullptr;  // where it strikes a wall (may be unset)
    const engine::Template* effectOnDeath = nullptr;    // where it dies (may be unset)

    std::unordered_map<std::string, bool> hasHit;  // per laser name: its cooldown runs
    bool invicible = true;                         // hits are refused while set

    // The full hit points of a mini-boss on Global's current stage.
    [[nodiscard]] static BigInteger HpForStage(const Global& global);

    // True while invincible; otherwise whether `name`'s hit cooldown runs (false for a name never
    // seen). A beam asks this first and deals nothing while it is true.
    [[nodiscard]] bool GetHasHit(const std::string& name) const;
    // Deals one hit of `dmg` from `name` (refused while GetHasHit(name) is true), starting its cooldown.
    void GetHit(const BigInteger& dmg, const std::string& name);
    // Ends the invincibility (the delayed call of the start step).
    void Mortal();

    // Hit points left (may be below 0 in the frame it dies) and full hit points (500000 until the
    // start step takes the stage's).
    [[nodiscard]] const BigInteger& Hp() const { return hp; }
    [[nodiscard]] const BigInteger& HpAll() const { return hpAll; }
    // True from the frame its death began.
    [[nodiscard]] bool IsDead() const { return dead_; }

    // LaserTarget: GetHasHit.
    [[nodiscard]] bool OnCooldown(const std::string& laserName) const override { return GetHasHit(laserName); }
    // LaserTarget: every hit on the mini-boss shows its damage.
    [[nodiscard]] bool ShowsDamage() const override { return true; }
    // LaserTarget: GetHit.
    void TakeHit(const BigInteger& dmg, const std::string& laserName) override { GetHit(dmg, laserName); }

    // Takes the stage's hit points, shows them, and ends the invincibility 2 s later.
    void OnStart() override;
    // Shows the bar and the hit points; dies at 0 or below.
    void OnUpdate() override;
    // A wall tagged "Border" struck: the contact effect at the first contact point.
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine stopHit(BigInteger dmg, std::string name);
    void ShowHp();
    void ShowFullHp();
    void Die();
    void DropDiamonds();

    BigInteger hp = 500000;
    BigInteger hpAll = 500000;
    bool dead_ = false;
    bool shownStale_ = true;  // hp changed since the display last showed it
    BigIntegerFormatter::Notation shownNotation_ = BigIntegerFormatter::Notation::kSuffix;  // of both texts
    std::string label_;       // the shown hit points, kept so the per-frame refresh does not allocate
};
