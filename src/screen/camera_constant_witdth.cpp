/*
 * Fits a camera's vertical field of view to the screen's aspect. OnCreate settles which camera,
 * OnStart makes the first fit, and OnUpdate compares the screen with the size Fit stored, so later
 * fits happen only after a resize.
 */
#include "screen/camera_constant_witdth.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/visual/camera.h"
#include "engine/visual/screen.h"

void CameraConstantWitdth::OnCreate() {
    if (componentCamera.IsAlive()) return;
    if (engine::Camera* own = Object().GetComponent<engine::Camera>()) {
        componentCamera = engine::RefTo(*own);
    } else {
        spdlog::warn("[ui] CameraConstantWitdth on '{}' has no camera to fit", Object().Path());
    }
}

void CameraConstantWitdth::OnStart() { Fit(); }

void CameraConstantWitdth::OnUpdate() {
    const engine::Screen& screen = GetEngine().Extension<engine::Screen>();
    if (screen.Width() != fittedWidth_ || screen.Height() != fittedHeight_) Fit();
}

void CameraConstantWitdth::Fit() {
    const engine::Screen& screen = GetEngine().Extension<engine::Screen>();
    fittedWidth_ = screen.Width();
    fittedHeight_ = screen.Height();
    defaultAspect = screen.Aspect();  // the screen is at least 1 x 1, so this is finite and positive
    // A 1080 x 2400 screen has aspect 0.45, so 0.5625 * 60 / 0.45 gives 75; a square one gives
    // 33.75, raised to 50.
    targetFOV = std::clamp(targetAspect * kReferenceFieldOfView / defaultAspect, kMinFieldOfView, kMaxFieldOfView);
    if (engine::Camera* camera = componentCamera.Get()) camera->fieldOfView = targetFOV;
}
