/*
 * Runs a boss from full hit points to defeat. Each frame moves it, refreshes the display and then
 * checks for defeat, so damage only lowers hp and the consequences wait for OnUpdate. Laser hits
 * pass through TakeHit to GetHit and are dropped while hasHit or invicible is set; the pattern's
 * Heal skips that gate. Both paths change the same hp, and ShowHp notices by comparing it with the
 * values last written.
 */
#include "boss/boss_general.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <spdlog/spdlog.h>

#include "base/big_integer_formatter.h"
#include "boss/boss_manager.h"
#include "boss/boss_prefab.h"
#include "boss/global_boss_manager.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/services/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "field/gold_text.h"
#include "field/hit_points.h"

void BossGeneral::OnStart() {
    if (GlobalBossManager* roster = GlobalBossManager::instance) {
        hp = hpAll = roster->GetBossHp(Global::instance->activeBoss);
    } else {
        spdlog::warn("[boss] '{}' found no boss roster; it keeps {} hit points", Object().Path(), hpAll.get_str());
        hp = hpAll;
    }
    if (BossManager* manager = GetEngine().FindObjectOfType<BossManager>()) bossManager = engine::RefTo(*manager);
    spots.clear();
    for (engine::GameObject* spot : GetEngine().FindObjectsWithTag("BossSpot")) spots.push_back(spot->Handle());
    // The integer Range leaves out its upper bound: with 3 waypoints it draws 0, 1 or 2, each a
    // valid index into spots.
    randomSpot = GetServices().random->Range(0, static_cast<int>(spots.size()));
    ShowFullHp();
    shown_ = false;
}

void BossGeneral::ShowFullHp() {
    shownNotation_ = BigIntegerFormatter::CurrentNotation();
    if (engine::Text* all = BossHpAllText.Get()) hit_points::Write(all->text, hpAll, label_);
}

void BossGeneral::OnUpdate() {
    Travel(GetTime().DeltaTime());
    ShowHp();
    // beaten_ makes the defeat run once, so the level is raised a single time even if another
    // update comes before the object is gone.
    if (hp <= 0 && !beaten_) Beaten();
}

void BossGeneral::Travel(float deltaTime) {
    // Without waypoints the boss holds its place and only spins.
    if (engine::GameObject* spot = Spot()) {
        const engine::Vec3 at = Object().Position();
        const engine::Vec2 here{at.x, at.y};
        const engine::Vec2 there{spot->Position().x, spot->Position().y};
        const engine::Vec2 way = there - here;
        const float distance = glm::length(way);
        if (distance > kArriveDistance) {
            // The step is capped at the distance left, so a long frame cannot overshoot: at speed
            // 2 and 0.5 s it would be 1, but with 0.6 to go it is 0.6. The distance is above 0.2
            // here, so the division below is never by zero.
            const float step = std::min(speed * deltaTime, distance);
            const engine::Vec2 next = here + way * (step / distance);
            Object().SetPosition(engine::Vec3{next, 0.0f});
        } else {
            engine::Random& random = *GetServices().random;
            rotateSpeed = random.Range(-kSpinRange, kSpinRange);
            randomSpot = random.Range(0, static_cast<int>(spots.size()));
        }
    }
    Object().Rotate(engine::Vec3{0.0f, 0.0f, rotateSpeed * deltaTime});
}

engine::GameObject* BossGeneral::Spot() const {
    if (randomSpot < 0 || randomSpot >= static_cast<int>(spots.size())) return nullptr;
    return spots[static_cast<std::size_t>(randomSpot)].Get();
}

void BossGeneral::ShowHp() {
    // The hit points are public fields: what is shown follows them, however they changed.
    if (shownNotation_ != BigIntegerFormatter::CurrentNotation()) {
        // A new notation changes the spelling while hp stays the same, so the full text is
        // rewritten here and shown_ is cleared to get past the early return below.
        ShowFullHp();
        shown_ = false;
    }
    if (shown_ && hp == shownHp_ && hpAll == shownHpAll_) return;
    shown_ = true;
    shownHp_ = hp;
    shownHpAll_ = hpAll;
    if (engine::Image* bar = BossHp.Get()) bar->SetFillAmount(hit_points::BarFill(hp, hpAll));
    if (engine::Text* text = BossHpText.Get()) hit_points::Write(text->text, hp, label_);
}

void BossGeneral::Beaten() {
    beaten_ = true;
    // A copy, so the level increase and BossBeaten name the same boss even if a handler called in
    // between changes activeBoss.
    const std::string boss = Global::instance->activeBoss;
    // The win popup reads its reward now, from the level the fight was fought at.
    GameEvent::current->showPopup("win");
    if (BossManager* manager = bossManager.Get()) manager->isWin = true;
    if (GlobalBossManager* roster = GlobalBossManager::instance) roster->IncreaseBossLevel(boss);
    GameEvent::current->BossBeaten(boss);
    // The whole placed boss goes, its pattern, its looks and the balls under it with it; the burst
    // is made beside it, so it outlives it.
    engine::GameObject* placed = &Object();
    // Climbs to the top without stopping at the first match, so `placed` ends as the outermost
    // object with a BossPrefab, or this object if none has one.
    for (engine::GameObject* o = &Object(); o != nullptr; o = o->Parent())
        if (o->GetComponent<BossPrefab>() != nullptr) placed = o;
    if (winEffect != nullptr) Instantiate(*winEffect, placed->Parent(), Object().Position());
    Destroy(*placed);
}

void BossGeneral::GetHit(const BigInteger& dmg) {
    if (GetHasHit()) return;
    hp -= dmg;
    hasHit = true;
    Invoke(&BossGeneral::stopHit, kHitStopSeconds);
    GameEvent::current->BossHit();
}

bool BossGeneral::GetHasHit() const { return hasHit || invicible; }

void BossGeneral::stopHit() { hasHit = false; }

bool BossGeneral::OnCooldown(const std::string& /*laserName*/) const { return GetHasHit(); }

void BossGeneral::TakeHit(const BigInteger& dmg, const std::string& /*laserName*/) { GetHit(dmg); }

void BossGeneral::Heal(const BigInteger& amount, bool isDamage) {
    if (isDamage) {
        hp -= amount;
        GameEvent::current->BossHit();
    } else {
        hp += amount;
    }
    // The cap changes hp but not the number shown: at 4990 of 5000, a heal of 50 ends at 5000 and
    // still displays 50.
    if (hp > hpAll) hp = hpAll;
    SpawnHealText(amount);
}

void BossGeneral::SpawnHealText(const BigInteger& amount) {
    if (healText == nullptr) return;
    engine::GameObject& number = Instantiate(*healText, Object().Parent(), Object().Position());
    if (GoldText* text = number.GetComponent<GoldText>()) text->Setup(amount);
}
