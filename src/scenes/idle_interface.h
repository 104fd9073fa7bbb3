#pragma once
// The interface of the "Idle" scene over the play field: the safe-area root, the stage strip at
// the top with the money counter, the new-stage and time-out banners over their dark backdrops,
// the confetti, and (in debug builds) the frame-rate readout. docs/interface-layout.md gives the
// measures.

namespace engine {
class Engine;
}

namespace scenes {

// Builds the interface into the scene being built (after the field: it reads no field object).
void BuildIdleInterface(engine::Engine& engine);

}  // namespace scenes
