#pragma once
// The ball spawner of the idle field: a self-rescheduling chain of waves of 4 or 5 balls dropped
// around the spawner, with the occasional boom, diamond or key ball.
//
// Delays: `repeat` (1.3 s) after a wave, 0.1 s while the guard zone is occupied, 0.5 s on an
// unbeaten mini-boss stage. Balls are counted toward the key ball only on the highest stage
// reached and only until that stage's key ball has dropped; the 41st counted ball on stage 1
// and the 51st on later stages is the key ball, always of size class 2. Counters live in memory
// and start over with every load of the scene.
//
// A key ball that leaves the field without dying (leaving the stage takes every ball without
// reward) has not raised the highest stage; the next wave that finds it gone while its stage is
// still the highest clears `keySpawned`, so that stage counts toward a new key ball from 0.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
struct Template;
}
class NonSpawnArea;
class Rock;

class Spawner : public engine::Component {
public:
    const engine::Template* rock = nullptr;          // authored: the ball template
    engine::Ref<NonSpawnArea> spawnArea;             // authored: the guard zone (none: never held)
    float time = 0.0f;                               // delay before the first wave, seconds
    float repeat = 1.3f;                             // delay between waves, seconds
    int defaultSpawnCount = 4;                       // base balls per wave
    int spawnCount = 4;                              // balls in the next wave
    bool Enabled = true;                             // authored: whether waves start at all
    std::vector<float> size = {1.5f, 2.0f, 2.5f};    // scale factor by size class
    bool keySpawned = false;                         // the key ball of keySpawnedStage has dropped
    int keySpawnedStage = 1;                         // stage of the last key ball
    engine::Ref<Rock> keyBall;                       // the last key ball, while it is on the field
    int currentStage = 1;                            // the stage seen at the last unblocked wave
    int spawnOnCurrentStage = 0;                     // balls counted toward the key ball
    int spawnCountForKey = 50;                       // key threshold on every stage but 1
    bool boomSpawnOn2Stage = false;                  // the one stage-2 boom ball has dropped

    static constexpr int kKeyThresholdOnStage1 = 40;  // key threshold on stage 1

    // Samples the stage and starts the wave chain (when Enabled).
    void OnStart() override;
    // One wave; always schedules the next one.
    void Spawn();
};
