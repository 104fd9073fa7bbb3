/*
 * Keeps the throwing going as a chain of timed calls: OnStart books the first SpawnRock, and each
 * SpawnRock books the next.
 */
#include "boss/boss1.h"

#include <spdlog/spdlog.h>

#include "boss/boss_general.h"
#include "engine/core/engine.h"
#include "engine/services/random.h"

void Boss1::OnStart() {
    if (BossGeneral* own = Object().GetComponent<BossGeneral>()) {
        general = engine::RefTo(*own);
    } else {
        spdlog::warn("[boss] the pattern on '{}' has no BossGeneral beside it", Object().Path());
    }
    Invoke(&Boss1::SpawnRock, kFirstThrowSeconds);
}

void Boss1::SpawnRock() {
    // Repeated on every throw; when OnStart found no BossGeneral, `general` is empty and the balls
    // still fly.
    if (BossGeneral* boss = general.Get()) boss->invicible = false;
    if (rock != nullptr) Instantiate(*rock, Object().Parent(), Object().Position());
    Invoke(&Boss1::SpawnRock, GetServices().random->Range(kMinThrowDelay, kMaxThrowDelay));
}
