#pragma once
// A light that breathes: its intensity and colour follow a periodic wave of engine time.
//
// Every frame, with the wave w evaluated afresh for each use:
//   - when `affectsIntensity`, intensity = originalIntensity x w;
//   - by `colorChannel`: `all` sets the colour to originalColor x w (alpha too); `red`, `green`
//     or `blue` sets only that channel to the original's channel x w and keeps the other three
//     as the light has them now.
// The light is the Light on the same object; the originals are recorded when the component
// starts, so an authored colour and intensity are the wave's full scale.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Light;
}  // namespace engine

// Which part of the light's colour the wave drives.
enum class enColorchannels : int { all = 0, red = 1, blue = 2, green = 3 };

// The shape of the wave over one period, x in [0, 1):
//   sinus sin(2 pi x); triangle 4x - 1 up to x = 0.5, then 3 - 4x; square 1 then -1;
//   sawtooth x; inverted_saw 1 - x; noise 1 - 2r with r a fresh uniform draw in [0, 1].
// A value outside these (bad authored data) is a flat 1.
enum class enWaveFunctions : int { sinus = 0, triangle = 1, square = 2, sawtooth = 3, inverted_saw = 4, noise = 5 };

class FlickeringLightsDimer : public engine::Component {
public:
    enColorchannels colorChannel = enColorchannels::all;   // authored
    enWaveFunctions waveFunction = enWaveFunctions::sinus;  // authored
    float offset = 0.0f;            // authored: added to the scaled wave
    float amplitude = 1.0f;         // authored: the wave's scale
    float phase = 0.0f;             // authored: seconds added to the engine time
    float frequency = 0.5f;         // authored: periods per second (0: the wave stands at x = 0)
    bool affectsIntensity = true;   // authored
    engine::Color originalColor{0.0f, 0.0f, 0.0f, 0.0f};  // the light's colour when the component started
    float originalIntensity = 0.0f;                       // the light's intensity then

    // The wave now: y(x) x amplitude + offset, with x = frac((engine time + phase) x frequency).
    // A noise wave takes one draw from the game's random source per call.
    [[nodiscard]] float EvalWave();

    // Finds the Light on its own object; warns when there is none.
    void OnCreate() override;
    // Records the light's colour and intensity.
    void OnStart() override;
    // Applies the wave to the intensity and the colour channel.
    void OnUpdate() override;

private:
    engine::Ref<engine::Light> light_;
};
