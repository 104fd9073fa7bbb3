#pragma once
// The world picker the game runs with: the object whose collider the main camera's ray through a
// screen point meets on the play plane.

#include "engine/input/input_system.h"

namespace engine {

// A picker for `engine`'s main camera and physics world; it finds nothing while either is missing.
WorldPicker CameraWorldPicker(Engine& engine);

}  // namespace engine
