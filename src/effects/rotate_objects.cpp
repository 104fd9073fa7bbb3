/*
 * Scales three axis speeds by frame time into one rotation.
 */
#include "effects/rotate_objects.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void RotateObjects::OnUpdate() {
    Object().Rotate(engine::Vec3{speedX, speedY, speedZ} * GetTime().DeltaTime());
}
