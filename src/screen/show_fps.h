#pragma once
// The frame-rate readout of debug builds: a box "FPS: 60" in the overlay column, 50 pixels below
// whatever readout comes before it, in a 30-pixel font. Where (and whether) it is placed is the
// scenes' choice; release builds leave it out.
//
// The rate is 1 / the frame's real length (Time::UnscaledDeltaTime), not the game-time delta:
// the boss fight's pause sets the time scale to 0, and the loop's rate does not change with it
// (1 / 0 would be infinite, and an infinite float does not convert to an integer). Before the
// first frame there is no frame length and the rate reads 0. The shown number is rounded, since
// a 60 Hz frame is 0.0166666675 s as a float and 1 / that truncates to 59.
#include "engine/visual/overlay.h"

class ShowFPS : public engine::OverlayComponent {
public:
    static constexpr float kSpacePixels = 50.0f;
    static constexpr int kFontSize = 30;

    static inline float fps = 0.0f;  // the last rate measured, shared by every readout

    // Measures the rate into `fps` and adds its box to the overlay column.
    void OnOverlay(engine::OverlayBuilder& builder) override;
};
