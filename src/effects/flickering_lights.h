#pragma once
// A light that flickers at random: every frame it is on with probability `speed`, so 0.95 reads
// as a steady light with the odd dropout and 0.5 as a broken tube.
//
// Draws come from the game's random source (Services::random), one per frame while the light
// lives.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Light;
}  // namespace engine

class FlickeringLights : public engine::Component {
public:
    engine::Ref<engine::Light> flashingLight;  // authored: the light it switches (empty: the Light on this object)
    float randomNumber = 0.0f;                 // the last draw, uniform in [0, 1]
    float speed = 0.95f;                       // authored: the probability of being on in a frame

    // Takes the Light on its own object when none is authored; warns when there is none.
    void OnCreate() override;
    // Switches the light off, so it comes on by the first draw.
    void OnStart() override;
    // Draws r in [0, 1] into `randomNumber`; the light is on exactly when r <= speed.
    void OnUpdate() override;
};
