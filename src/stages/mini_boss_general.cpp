/*
 * Keeps one mini-boss's hit points from its start step to its death. A hit lowers the total and
 * marks the display stale; the next OnUpdate redraws it and then tests for death, so a burst of
 * hits in one frame ends in one Die. Die pays out the rewards before it raises the stage, because
 * the stage change leads the spawner to remove this object.
 */
#include "stages/mini_boss_general.h"

#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "field/hit_points.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/services/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// A fresh bound in [2, 4] before every further drop, as a key ball does with its own bounds.
constexpr int kDiamondBoundMin = 2;
constexpr int kDiamondBoundMaxExclusive = 5;
constexpr float kDiamondScatter = 0.5f;

}  // namespace

BigInteger MiniBossGeneral::HpForStage(const Global& global) {
    const int factor = global.globalStage <= 4 ? kHpFactorUpToStage4 : kHpFactorFromStage5;
    return global.GetBallHp() * factor;
}

bool MiniBossGeneral::GetHasHit(const std::string& name) const {
    if (invicible) return true;
    const auto it = hasHit.find(name);
    return it != hasHit.end() && it->second;
}

void MiniBossGeneral::GetHit(const BigInteger& dmg, const std::string& name) { StartRoutine(stopHit(dmg, name)); }

// Both parameters are taken by value: the routine reads name again after the wait, when the
// caller's own string may be gone.
engine::Routine MiniBossGeneral::stopHit(BigInteger dmg, std::string name) {
    if (GetHasHit(name)) co_return;
    // Not clamped: 5 points left and a hit of 8 give -3, which OnUpdate's test for 0 or below
    // still catches.
    hp -= dmg;
    shownStale_ = true;
    hasHit[name] = true;
    if (GameEvent* bus = GameEvent::current) bus->MiniBossHit();
    co_await engine::WaitSeconds{kHitCooldownSeconds};
    hasHit[name] = false;
}

void MiniBossGeneral::Mortal() { invicible = false; }

void MiniBossGeneral::OnStart() {
    hpAll = hp = HpForStage(*Global::instance);
    // Comes before ShowHp and records the current notation, so ShowHp does not take it for a
    // change and write the full hit points a second time.
    ShowFullHp();
    shownStale_ = true;
    ShowHp();
    Invoke(&MiniBossGeneral::Mortal, kInvincibleSeconds);
}

void MiniBossGeneral::OnUpdate() {
    ShowHp();
    if (hp <= 0 && !dead_) Die();
}

void MiniBossGeneral::ShowFullHp() {
    shownNotation_ = BigIntegerFormatter::CurrentNotation();
    if (engine::Text* all = BossHpAllText.Get()) hit_points::Write(all->text, hpAll, label_);
}

void MiniBossGeneral::ShowHp() {
    if (shownNotation_ != BigIntegerFormatter::CurrentNotation()) {
        ShowFullHp();
        shownStale_ = true;
    }
    if (!shownStale_) return;
    shownStale_ = false;
    if (engine::Image* bar = BossHp.Get()) bar->SetFillAmount(hit_points::BarFill(hp, hpAll));
    if (engine::Text* text = BossHpText.Get()) hit_points::Write(text->text, hp, label_);
}

void MiniBossGeneral::Die() {
    // Set first, so no later OnUpdate starts a second death.
    dead_ = true;
    Global& global = *Global::instance;
    engine::GameObject* parent = Object().Parent();
    const engine::Vec3 at = Object().Position();

    DropDiamonds();
    if (global.IsLaserChestLevel(true)) {
        const std::string laser = global.GetLaserToUnlock();
        if (!laser.empty()) global.SetLaserOpened(laser);
    }
    global.GetMiniBossReward();
    global.SetLastMiniBossStage(global.globalStage);
    if (GameEvent* bus = GameEvent::current) bus->MiniBossBeaten();
    // Raises the stage: the spawner removes this object and hides the display from its handler.
    global.AddGlobalMaxStage();
    if (effectOnDeath != nullptr) Instantiate(*effectOnDeath, parent, at);
    Destroy(Object());
}

void MiniBossGeneral::DropDiamonds() {
    if (diamond.empty()) {
        spdlog::warn("[stages] MiniBossGeneral on '{}' has no diamond template; it drops nothing", Object().Path());
        return;
    }
    engine::Random& random = *GetServices().random;
    engine::GameObject* parent = Object().Parent();
    const engine::Vec3 at = Object().Position();
    int dropped = 0;
    do {
        const int which = random.Range(0, static_cast<int>(diamond.size()));
        if (const engine::Template* coin = diamond[static_cast<std::size_t>(which)]) {
            engine::GameObject& made = Instantiate(*coin, parent, at);
            const engine::Vec2 offset = random.InsideUnitCircle() * kDiamondScatter;
            made.Translate(engine::Vec3{offset.x, offset.y, 0.0f});
        }
        // An empty template counts as a drop too, so the loop still ends. The bound is drawn anew
        // each pass from 2, 3 or 4: after one drop it goes on for certain, after two only on a 3
        // or 4, after three only on a 4, and after four it stops.
        ++dropped;
    } while (dropped < random.Range(kDiamondBoundMin, kDiamondBoundMaxExclusive));
}

void MiniBossGeneral::OnCollisionEnter(const engine::Collision& collision) {
    if (effectOnContact == nullptr || collision.collider == nullptr) return;
    if (!collision.OtherObject().CompareTag("Border")) return;
    // Without contact points the effect falls back to the mini-boss's own position.
    const engine::Vec2 point =
        collision.contactCount > 0 ? collision.contacts[0].point : engine::Vec2{Object().Position().x, Object().Position().y};
    Instantiate(*effectOnContact, nullptr, engine::Vec3{point, 0.0f});
}
