/*
 * Keeps a running count that relies on each enter being matched by one exit.
 */
#include "field/non_spawn_area.h"

void NonSpawnArea::OnTriggerEnter(engine::Collider& /*other*/) { ++blocks; }

void NonSpawnArea::OnTriggerExit(engine::Collider& /*other*/) { --blocks; }
