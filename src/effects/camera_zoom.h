#pragma once
// Places its object (a camera rig's child) along the diagonal (-position, position, position) of
// its parent, every frame, so one number moves it in and out; AdjustPosition sets that number
// (a slider or a tween drives it).
#include "engine/core/component.h"

class CameraZoom : public engine::Component {
public:
    float position = 1.0f;  // authored: distance along the diagonal, in world units per axis

    // Sets `position`; the object moves there at the next frame.
    void AdjustPosition(float newPosition) { position = newPosition; }

    // Sets the object's local position to (-position, position, position).
    void OnUpdate() override;
};
