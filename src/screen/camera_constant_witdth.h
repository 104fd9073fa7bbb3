#pragma once
// Keeps the play field's width in view on any aspect ratio: the field is laid out for a 9:16
// screen at a vertical field of view of 60 degrees, and a taller screen needs a wider vertical
// angle to show the same width:
//   targetFOV = max(targetAspect x 60 / defaultAspect, 50),  defaultAspect = width / height.
// So 9:16 keeps 60, 9:19.5 gets 73.1, and anything wider than 0.675 (a 3:4 tablet) stays at the
// floor of 50 (the field then has room to spare at its sides instead of zooming in further).
// A very thin screen (narrower than about 1:5, a desktop window dragged thin) would need more
// than the camera can do (a field of view of 180 or more turns the picture inside out); it
// stops at 170.
//
// Applied when the scene starts, and again whenever the screen's size changes (a resized desktop
// window), so the field never ends up cut off at the sides.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Camera;
}  // namespace engine

class CameraConstantWitdth : public engine::Component {
public:
    static constexpr float kReferenceFieldOfView = 60.0f;  // vertical degrees at the target aspect
    static constexpr float kMinFieldOfView = 50.0f;        // the floor for wide screens
    static constexpr float kMaxFieldOfView = 170.0f;       // the ceiling for very thin screens

    engine::Ref<engine::Camera> componentCamera;  // the camera fitted (empty: the one on this object)
    float defaultAspect = 0.0f;       // the screen's width / height at the last fit
    float targetAspect = 0.5625f;     // authored: the aspect the field is laid out for (9 / 16)
    float targetFOV = 0.0f;           // the vertical field of view applied, degrees

    // Takes the Camera on its own object when none is authored; warns when there is none.
    void OnCreate() override;
    // Fits the camera to the screen.
    void OnStart() override;
    // Fits it again if the screen's size has changed since the last fit.
    void OnUpdate() override;

private:
    void Fit();
    int fittedWidth_ = 0;
    int fittedHeight_ = 0;
};
