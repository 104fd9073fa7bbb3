#pragma once
// A decoration that slides back and forth along its parent's x axis around where it was placed:
// x = start + amplitude × sin(2π t / period), t the game time since its first frame. It eases at
// both ends like a finger dragging there and back (the swipe hint's hand), and stops with the
// game's time scale.
#include "engine/core/component.h"
#include "engine/core/math.h"

class SwingObjects : public engine::Component {
public:
    float amplitude = 1.0f;  // authored: world units either side of the start
    float period = 1.6f;     // authored: seconds for one swing there and back (> 0)

    // Remembers the start (the local position) and the moment.
    void OnStart() override;
    // Moves the object to its place on the swing for the time since its first frame.
    void OnUpdate() override;

private:
    engine::Vec3 start_{0.0f, 0.0f, 0.0f};
    double startedAt_ = 0.0;
};
