#pragma once
// The game's scenes, registered with an engine by name.

namespace engine {
class Engine;
}

namespace scenes {

inline constexpr const char* kIdle = "Idle";  // the play field, the stage strip, the panels, the popups
inline constexpr const char* kBoss = "Boss";  // one boss fight

// Registers "Idle" and "Boss" with `engine`.
void RegisterAll(engine::Engine& engine);

}  // namespace scenes
