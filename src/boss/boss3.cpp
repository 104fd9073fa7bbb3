/*
 * Keeps a chain of waves going: SpawnRock throws the balls, draws the next wave's size and
 * schedules itself again. DecreaseRockHp then lowers each thrown ball's hit points, while
 * onRockForBossKill turns a destroyed ball into damage through Heal. Both use the ballHp that
 * OnStart reads once from the roster.
 */
#include "boss/boss3.h"

#include <spdlog/spdlog.h>

#include "boss/boss_general.h"
#include "boss/global_boss_manager.h"
#include "boss/rock_for_boss.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/services/random.h"

void Boss3::OnStart() {
    if (BossGeneral* own = Object().GetComponent<BossGeneral>()) {
        general = engine::RefTo(*own);
    } else {
        spdlog::warn("[boss] the pattern on '{}' has no BossGeneral beside it", Object().Path());
    }
    GameEvent::current->onRockForBossKill.Subscribe(this, &Boss3::onRockForBossKill);
    if (GlobalBossManager* roster = GlobalBossManager::instance)
        ballHp = RockForBoss::BallHp(roster->GetBossHp(Global::instance->activeBoss));
    Invoke(&Boss3::SpawnRock, kFirstWaveSeconds);
}

void Boss3::SpawnRock() {
    engine::Random& random = *GetServices().random;
    engine::GameObject* area = spawnArea.Get();
    const engine::Vec3 from = area != nullptr ? area->Position() : Object().Position();
    for (int i = 0; i < spawnCount && rock != nullptr; ++i) {
        engine::GameObject& ball = Instantiate(*rock, area, from);
        // The routine holds a Ref, not a pointer, because the ball may be destroyed before the
        // wait ends.
        if (RockForBoss* thrown = ball.GetComponent<RockForBoss>()) StartRoutine(DecreaseRockHp(engine::RefTo(*thrown)));
        const engine::Vec2 offset = random.InsideUnitCircle() * kWaveRadius;
        ball.Translate(engine::Vec3{offset.x, offset.y, 0.0f});
    }
    // Drawn after the loop, so the authored spawnCount applies to the first wave only.
    spawnCount = random.Range(defaultSpawnCount, defaultSpawnCount + 4);
    Invoke(&Boss3::SpawnRock, random.Range(kMinWaveDelay, kMaxWaveDelay));
}

engine::Routine Boss3::DecreaseRockHp(engine::Ref<RockForBoss> ball) {
    co_await engine::WaitSeconds{kLowerAfterSeconds};
    // With a ballHp of 50 the ball is set to 50 / 5 = 10.
    if (RockForBoss* thrown = ball.Get()) thrown->SetHp(ballHp / kLoweredDivisor);
}

void Boss3::onRockForBossKill() {
    if (BossGeneral* boss = general.Get()) boss->Heal(ballHp, true);
}
