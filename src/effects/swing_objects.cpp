/*
 * Slides the object along x on a sine around its recorded start.
 */
#include "effects/swing_objects.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void SwingObjects::OnStart() {
    start_ = Object().LocalPosition();
    startedAt_ = GetTime().TimeSinceStart();
}

void SwingObjects::OnUpdate() {
    // Also rejects NaN, and keeps the division below from dividing by zero.
    if (!(period > 0.0f)) return;
    const double t = GetTime().TimeSinceStart() - startedAt_;
    // With period 1.6, t = 2.0 wraps to 0.4, a quarter swing, so the offset is +amplitude.
    const double phase = 2.0 * 3.14159265358979323846 * std::fmod(t, static_cast<double>(period)) / period;
    Object().SetLocalPosition(start_ + engine::Vec3{amplitude * static_cast<float>(std::sin(phase)), 0.0f, 0.0f});
}
