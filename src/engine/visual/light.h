#pragma once
// A point light, drawn as a soft glow around its object's position: colour, intensity, range.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
public:
    Color color;             // the glow's colour (alpha scales it too)
    float intensity = 1.0f;  // brightness multiplier (0: dark)
    float range = 10.0f;     // world radius the glow reaches
    bool enabled = true;     // switched on

    // True when the light is on, its object is active in the hierarchy and not being destroyed.
    [[nodiscard]] bool IsLit() const;
};

}  // namespace engine
