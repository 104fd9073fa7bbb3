/*
 * Drops balls in waves through one method that reschedules itself: OnStart queues the first Spawn,
 * and each path through Spawn ends by queuing exactly one more. The stage is read from Global at a
 * wave's start and compared with the highest stage to decide whether balls count toward the key
 * ball. Those counters carry over from wave to wave.
 */
#include "field/spawner.h"

#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/services/random.h"
#include "field/non_spawn_area.h"
#include "field/rock.h"

namespace {
constexpr float kBlockedRetrySeconds = 0.1f;
constexpr float kMiniBossRetrySeconds = 0.5f;
}  // namespace

void Spawner::OnStart() {
    keySpawnedStage = currentStage = Global::instance->globalStage;
    // With Enabled false nothing is queued here, and since Spawn is what queues its successor, the
    // chain does not start by itself later.
    if (Enabled) Invoke(&Spawner::Spawn, time);
}

void Spawner::Spawn() {
    if (NonSpawnArea* area = spawnArea.Get(); area != nullptr && area->HasBlocks()) {
        Invoke(&Spawner::Spawn, kBlockedRetrySeconds);
        return;
    }

    Global& global = *Global::instance;
    if (currentStage != global.globalStage) {
        currentStage = global.globalStage;
        // Only a climb past the last key's stage clears the flag; going back to a lower stage
        // keeps it.
        if (currentStage > keySpawnedStage) keySpawned = false;
    }
    // Its death would have raised the highest stage; gone without that, it strands the stage.
    if (keySpawned && !keyBall.IsAlive() && global.globalMaxStage == keySpawnedStage) keySpawned = false;
    if (global.IsMiniBossStage()) {
        Invoke(&Spawner::Spawn, kMiniBossRetrySeconds);
        return;
    }

    engine::Random& random = *GetServices().random;
    for (int n = 0; n < spawnCount; ++n) {
        engine::GameObject& ball = Instantiate(*rock, &Object(), Object().Position());
        const engine::Vec2 jitter = random.InsideUnitCircle();
        ball.Translate(engine::Vec3{jitter.x, jitter.y, 0.0f});
        int sizeClass = random.Range(0, static_cast<int>(size.size()));
        ball.SetLayer(engine::kEnemiesLayer);
        Rock& made = *ball.GetComponent<Rock>();

        if (currentStage >= 4) {
            if (random.Range(0, 100) <= 1) {
                made.SetBoom();
            } else if (random.Range(0, 100) <= 1) {
                made.SetDiamonds();
            }
        } else if (currentStage == 2 && !boomSpawnOn2Stage && spawnOnCurrentStage >= 6) {
            made.SetBoom();
            boomSpawnOn2Stage = true;
        }

        // Balls that do not qualify reset the count, so a partial count is lost on leaving the
        // highest stage.
        if (keySpawned || currentStage != global.globalMaxStage) {
            spawnOnCurrentStage = 0;
        } else {
            ++spawnOnCurrentStage;
            const int threshold = currentStage == 1 ? kKeyThresholdOnStage1 : spawnCountForKey;
            if (spawnOnCurrentStage > threshold) {
                keySpawned = true;
                keySpawnedStage = currentStage;
                made.SetKey();
                keyBall = engine::RefTo(made);
                sizeClass = 2;
                spawnOnCurrentStage = 0;
            }
        }

        // Scaling waits until here because the key branch may replace the random size class; index
        // 2 needs three entries in size.
        ball.SetLocalScale(ball.LocalScale() * size[static_cast<std::size_t>(sizeClass)]);
        made.setSize(sizeClass);
    }

    spawnCount = random.Range(defaultSpawnCount, defaultSpawnCount + 2);
    Invoke(&Spawner::Spawn, repeat);
}
