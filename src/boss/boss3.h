#pragma once
// The third pattern: waves of balls from a spawn area: 4 balls 3 s into the fight, then 8 to 11
// every 2 to 3 s, each within 2 units of the area's centre. The boss takes no laser hits (it
// stays invincible); every ball the hero destroys takes 1 % of its full hit points (ballHp) off
// it instead, with the amount shown. A wave ball starts with 1/100 of the boss's hit points, like
// every thrown ball, and is lowered to 1/500 a tenth of a second later.
//
// Sits on the boss's object, next to its BossGeneral; the balls are made from `rock` under
// `spawnArea`. Waves end with the boss and stand still with time.

#include "base/big_integer.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

class BossGeneral;
class RockForBoss;
namespace engine {
struct Template;
}

class Boss3 : public engine::Component {
public:
    static constexpr float kFirstWaveSeconds = 3.0f;
    static constexpr float kMinWaveDelay = 2.0f;
    static constexpr float kMaxWaveDelay = 3.0f;
    static constexpr float kWaveRadius = 2.0f;     // balls land within this of the area's centre
    static constexpr float kLowerAfterSeconds = 0.1f;
    static constexpr int kLoweredDivisor = 5;      // a wave ball ends with ballHp / 5

    // ---- authored ----
    const engine::Template* rock = nullptr;  // the thrown ball (a RockForBoss)
    engine::ObjectHandle spawnArea;          // where waves come from, and their balls' parent
    int defaultSpawnCount = 8;               // later waves hold 8 to 11 balls
    int spawnCount = 4;                      // the next wave's size (the first wave's 4)

    // ---- state ----
    engine::Ref<BossGeneral> general;  // the boss on this object
    BigInteger ballHp = 0;             // what one destroyed ball takes off the boss: GetBossHp / 100

    // Finds the boss, follows onRockForBossKill, takes ballHp, the first wave 3 s later.
    void OnStart() override;
    // One wave of spawnCount balls, the next wave's size, the next wave 2 to 3 s later.
    void SpawnRock();
    // Bus handler: a ball was destroyed; the boss loses ballHp.
    void onRockForBossKill();
    // Lowers `ball` to ballHp / 5 a tenth of a second from now, if it still exists then.
    engine::Routine DecreaseRockHp(engine::Ref<RockForBoss> ball);
};
