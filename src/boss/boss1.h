#pragma once
// The first pattern: the boss throws single balls from where it stands, the first 2 s into the
// fight and then one every 0.5 to 1 s. Its balls do nothing to it. The boss can be hit from its
// first throw on (until then it is invincible).
//
// Sits on the boss's object, next to its BossGeneral; the balls are made from `rock` under the
// boss's parent. Throwing ends with the boss (its calls go with it) and stands still with time.

#include "engine/core/component.h"
#include "engine/core/handle.h"

class BossGeneral;
namespace engine {
struct Template;
}

class Boss1 : public engine::Component {
public:
    static constexpr float kFirstThrowSeconds = 2.0f;
    static constexpr float kMinThrowDelay = 0.5f;
    static constexpr float kMaxThrowDelay = 1.0f;

    // ---- authored ----
    const engine::Template* rock = nullptr;  // the thrown ball (a RockForBoss)

    // ---- state ----
    engine::Ref<BossGeneral> general;  // the boss on this object

    // Finds the boss, throws the first ball 2 s later.
    void OnStart() override;
    // Makes the boss mortal, throws one ball from its position, and the next one 0.5 to 1 s later.
    void SpawnRock();
};
