#pragma once
// The play field of the "Idle" scene: camera, walls, the ball floor, the coin funnel into the
// collector, the destroyer zones, the hero line with its borders and laser manager, and the
// spawner with its guard zone. What it places comes from templates.h; its measures and layers
// are field_measures.h's. docs/field-layout.md gives the reasons for them.

namespace engine {
class Engine;
}

namespace scenes {

// Builds the field into the scene being built.
void BuildIdleField(engine::Engine& engine);

}  // namespace scenes
