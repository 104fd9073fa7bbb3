/*
 * Computes the rate afresh on each overlay call from a single frame's length, without averaging,
 * so a 0.02 s frame reads 50.
 */
#include "screen/show_fps.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"

void ShowFPS::OnOverlay(engine::OverlayBuilder& builder) {
    const float frame = GetTime().UnscaledDeltaTime();
    fps = frame > 0.0f ? 1.0f / frame : 0.0f;
    builder.Space(kSpacePixels);
    builder.SetFontSize(kFontSize);
    builder.Box("FPS: " + std::to_string(std::lround(fps)));
}
