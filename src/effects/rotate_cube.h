#pragma once
// A decoration that spins about its own vertical (local y) axis at `speed` degrees per second of
// game time.
#include "engine/core/component.h"

class RotateCube : public engine::Component {
public:
    float speed = 10.0f;  // authored: degrees per second about local y

    // Sets `speed` (degrees per second); takes effect from the next frame.
    void AdjustSpeed(float newSpeed) { speed = newSpeed; }

    // Turns the object by speed x frame time about its local y axis.
    void OnUpdate() override;
};
