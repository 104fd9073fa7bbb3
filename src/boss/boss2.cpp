/*
 * Answers each onRockForBossDestr from the bus by healing the boss by ballHp, an amount read once
 * in OnStart; without a roster it stays 0.
 */
#include "boss/boss2.h"

#include "boss/boss_general.h"
#include "boss/global_boss_manager.h"
#include "boss/rock_for_boss.h"
#include "core/game_event.h"
#include "core/global.h"

void Boss2::OnStart() {
    Boss1::OnStart();
    GameEvent::current->onRockForBossDestr.Subscribe(this, &Boss2::onRockForBossDestr);
    if (GlobalBossManager* roster = GlobalBossManager::instance)
        ballHp = RockForBoss::BallHp(roster->GetBossHp(Global::instance->activeBoss));
}

void Boss2::onRockForBossDestr() {
    if (BossGeneral* boss = general.Get()) boss->Heal(ballHp, false);
}
