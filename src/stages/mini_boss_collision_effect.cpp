/*
 * Turns the authored duration into a single removal request, testing for NaN and infinity first
 * because a NaN would pass the <= 0 test and reach the delayed Destroy.
 */
#include "stages/mini_boss_collision_effect.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"

void MiniBossCollisionEffect::OnStart() {
    if (!std::isfinite(duration)) {
        spdlog::warn("[stages] MiniBossCollisionEffect on '{}' has no usable duration ({}); removed at once",
                     Object().Path(), duration);
        Destroy(Object());
        return;
    }
    if (duration <= 0.0f) {
        Destroy(Object());
        return;
    }
    Destroy(Object(), duration);
}
