#pragma once
// A ball of the idle field: falls and bounces, takes laser hits, and dies at zero hit points.
//
// Kinds (set by the spawner before the ball's first frame; a split child is always normal):
//   normal   shows its hit points; drops one coin (gold, or a diamond by the crystal chance) and
//            splits into one smaller ball unless it is of size 0 or died by InstantDeath;
//   key      5x hit points, "next stage"; drops 2 to 7 diamonds and raises the highest stage;
//   diamond  "?"; drops 7 to 9 diamonds;
//   boom     half hit points, no text; its death kills every ball within radius 2 (chaining
//            through other boom balls) and drops nothing itself.
//
// Hit points are taken from Global on the first frame (OnStart), by size class: 0 as is, 1 x 3/2,
// 2 x 2. Each laser name damages a ball at most once per 0.1 s of game time; "blaster" never
// cools down. The ball's coins, effects and split child are independent objects under its parent.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "core/killable_ball.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/services/audio.h"
#include "field/laser_target.h"

namespace engine {
struct Template;
class Rigidbody2D;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

class Rock : public engine::Component, public KillableBall, public LaserTarget {
public:
    const engine::Template* explosion = nullptr;          // authored: effect where a non-boom ball dies
    engine::ClipId deathSound;                            // authored: handed down to the split child
    const engine::Template* gold = nullptr;               // authored: the gold coin
    std::vector<const engine::Template*> diamond;         // authored: diamond variants, one picked per drop
    BigInteger hp = 35;                                   // current hit points (set on the first frame)
    engine::SpriteRenderer* sprite = nullptr;             // authored: its colour shows the kind
    engine::TextMesh* textHp = nullptr;                   // authored: the world text on the ball
    int size = 0;                                         // size class 0, 1 or 2
    std::unordered_map<std::string, bool> hasHit;         // per laser name: cooldown running
    bool isKey = false;
    engine::GameObject* keyEffect = nullptr;              // authored: shown on a key ball
    bool death = false;                                   // set by InstantDeath: the ball never splits
    std::vector<engine::Color> colors;                    // authored: candidate colours, not empty
    engine::Color keyColor;                               // authored
    static constexpr float mediumSize = 130.0f;           // scale of the child of a size-1 ball
    static constexpr float bigSize = 170.0f;              // scale of the child of a size-2 ball
    bool isBoomBall = false;
    engine::GameObject* boomEffect = nullptr;             // authored: shown on a boom ball
    const engine::Template* boomExplosion = nullptr;      // authored: effect where a boom ball explodes
    engine::GameObject* hand = nullptr;                   // authored: hint on the first boom ball ever
    bool isDiamonds = false;
    engine::GameObject* diamondEffect = nullptr;          // authored: shown on a diamond ball
    engine::Rigidbody2D* rb = nullptr;                    // the ball's body, found on the first frame

    // Makes this a diamond ball; call before its first frame.
    void SetDiamonds();
    // Makes this a boom ball (showing the hand hint once per saved game); call before its first frame.
    void SetBoom();
    // Makes this a key ball, overriding boom and diamond; call before its first frame.
    void SetKey();
    // Sets the size class (0, 1, 2); call before its first frame.
    void setSize(int newSize);
    // True while `name`'s hit cooldown runs on this ball; always false for "blaster".
    [[nodiscard]] bool GetHasHit(const std::string& name) const;
    // Subtracts `dmg` unless `name` is cooling down, then starts that name's 0.1 s cooldown.
    void getHit(const BigInteger& dmg, const std::string& name);
    // The ball dies at its next frame with its reward, never splitting (a boom ball still explodes).
    void InstantDeath() override;
    // Removes the ball at the end of the frame: no effect, no coin, no split.
    void InstantDeathWithoutReward() override;
    // The explosion of a boom ball; does nothing for other kinds.
    void BoomBoom();
    // Drops one coin from `coin` near the ball, under the ball's parent.
    void DropGold(const engine::Template& coin);

    // LaserTarget: true while `laserName` cools down on this ball (GetHasHit).
    [[nodiscard]] bool OnCooldown(const std::string& laserName) const override { return GetHasHit(laserName); }
    // LaserTarget: one hit of `dmg` from `laserName` (getHit).
    void TakeHit(const BigInteger& dmg, const std::string& laserName) override { getHit(dmg, laserName); }

    // First frame: body, colour and hit points by size and kind.
    void OnStart() override;
    // Dies at zero hit points; otherwise refreshes the shown hit points.
    void OnUpdate() override;

private:
    engine::Routine stopHit(BigInteger dmg, std::string name);
    void Die();
    void DropDiamonds(int boundMin, int boundMaxExclusive);
    void Split();
    void Pulse(float intensity, float sharpness);
    void SetText(const std::string& text);
    void SetColor(const engine::Color& color);
    static void Show(engine::GameObject* effect, bool shown);

    std::string label_;  // the shown hit points, kept so the per-frame refresh does not allocate
    bool shownHpStale_ = true;  // hp changed since the text last showed it
    BigIntegerFormatter::Notation shownNotation_ = BigIntegerFormatter::Notation::kSuffix;  // of the text
};
