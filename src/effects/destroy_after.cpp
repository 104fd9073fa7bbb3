/*
 * Turns the authored timeout into one delayed call that destroys the object.
 */
#include "effects/destroy_after.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"

void DestroyAfter::Done() { Destroy(Object()); }

void DestroyAfter::OnStart() {
    float delay = timeout;
    // Catches NaN and infinity only; negative values go on to Invoke unchanged.
    if (!std::isfinite(delay)) {
        spdlog::warn("[effects] DestroyAfter on '{}' has timeout {}; removing it now", Object().Path(), delay);
        delay = 0.0f;
    }
    Invoke(&DestroyAfter::Done, delay);
}
