/*
 * Turns the object about local y, independent of frame rate.
 */
#include "effects/rotate_cube.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void RotateCube::OnUpdate() { Object().Rotate(engine::Vec3{0.0f, speed * GetTime().DeltaTime(), 0.0f}); }
