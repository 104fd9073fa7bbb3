/*
 * Combines the light's own switch with its object's current state.
 */
#include "engine/visual/light.h"

#include "engine/core/game_object.h"

namespace engine {

bool Light::IsLit() const { return enabled && Object().ActiveInHierarchy() && !Object().IsDestroying(); }

}  // namespace engine
