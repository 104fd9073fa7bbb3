/*
 * Runs one thrown ball from its start step to its end. GetHit and SetHp only change `hp`; whether
 * the ball is beaten is decided in OnUpdate, so one brought to 0 stays until that step next runs.
 * Changes reach the text through ShowHp, which skips the write while number and notation match the
 * last ones shown.
 */
#include "boss/rock_for_boss.h"

#include "base/big_integer_formatter.h"
#include "boss/boss_manager.h"
#include "boss/global_boss_manager.h"
#include "core/game_event.h"
#include "core/global.h"
#include "field/hit_points.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/services/random.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"

// Integer division drops the remainder: 1250 gives 12, and 99 gives 0, which OnUpdate takes as
// beaten.
BigInteger RockForBoss::BallHp(const BigInteger& bossHp) { return BigInteger(bossHp / kBossHpDivisor); }

void RockForBoss::OnStart() {
    if (engine::SpriteRenderer* look = sprite.Get(); look != nullptr && !colors.empty()) {
        const int pick = GetServices().random->Range(0, static_cast<int>(colors.size()));
        look->color = colors[static_cast<std::size_t>(pick)];
    }
    if (engine::Rigidbody2D* body = Object().GetComponent<engine::Rigidbody2D>()) rb = engine::RefTo(*body);
    if (BossManager* manager = GetEngine().FindObjectOfType<BossManager>()) bossManager = engine::RefTo(*manager);
    // With no roster, `hp` keeps its default of 5000.
    if (GlobalBossManager* roster = GlobalBossManager::instance) hp = BallHp(roster->GetBossHp(Global::instance->activeBoss));
    ShowHp();
}

void RockForBoss::OnUpdate() {
    if (engine::Rigidbody2D* body = rb.Get()) {
        body->ReleaseLocks();
        body->AddForce(engine::Vec2{0.0f, -kDownForce});
    }
    // A win clears the field first: a ball beaten in the same frame counts for nothing.
    if (const BossManager* manager = bossManager.Get(); manager != nullptr && manager->isWin) {
        Destroy(Object());
        return;
    }
    if (hp <= 0) {
        GameEvent::current->rockForBossKill();
        if (explosion != nullptr) Instantiate(*explosion, Object().Parent(), Object().Position());
        Destroy(Object());
        return;
    }
    ShowHp();
}

void RockForBoss::ShowHp() {
    // The hit points are a public field: the text follows it, however it changed.
    if (shown_ && hp == shownHp_ && shownNotation_ == BigIntegerFormatter::CurrentNotation()) return;
    // Until this is set the remembered values count for nothing, so the first call writes whatever
    // `hp` is.
    shown_ = true;
    shownHp_ = hp;
    shownNotation_ = BigIntegerFormatter::CurrentNotation();
    if (engine::TextMesh* text = hpText.Get()) hit_points::Write(text->text, hp, label_);
}

void RockForBoss::SetHp(const BigInteger& newHp) {
    hp = newHp;
    ShowHp();
}

void RockForBoss::GetHit(const BigInteger& dmg) {
    // A hit during the hit-stop is dropped, not queued: two quick hits of 10 on 50 leave 40.
    if (hasHit) return;
    hp -= dmg;
    ShowHp();
    hasHit = true;
    Invoke(&RockForBoss::stopHit, kHitStopSeconds);
}

void RockForBoss::stopHit() { hasHit = false; }

void RockForBoss::DestroyByDestroyer() { GameEvent::current->rockForBossDestr(); }
