/*
 * Overwrites the whole local position each frame: 2 gives (-2, 2, 2).
 */
#include "effects/camera_zoom.h"

#include "engine/core/game_object.h"

void CameraZoom::OnUpdate() { Object().SetLocalPosition(engine::Vec3{-position, position, position}); }
