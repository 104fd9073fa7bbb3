#pragma once
// A decoration that turns about its own axes at (speedX, speedY, speedZ) degrees per second of
// game time. Each frame's turn is one Euler rotation in the object's frame (engine order: z, then
// x, then y; see engine::EulerDegrees), so with more than one speed set the axes interact as they
// do for any per-frame Euler spin.
#include "engine/core/component.h"

class RotateObjects : public engine::Component {
public:
    float speedX = 0.0f;  // authored: degrees per second about local x
    float speedY = 0.0f;  // authored: ... about local y
    float speedZ = 0.0f;  // authored: ... about local z

    // Turns the object by (speedX, speedY, speedZ) x frame time degrees.
    void OnUpdate() override;
};
