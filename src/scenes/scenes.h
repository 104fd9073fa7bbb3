#pragma once
// The game's scenes, registered with an engine by name.

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

inline constexpr const char* kIdle = "Idle";  // the play field, the stage strip, the panels, the popups
inline constexpr const char* kBoss = "Boss";  // one boss fight

// What "Idle" holds: everything, or only the long-lived objects (for tests that lay out a field
// of their own).
enum class IdleContent { Full, LongLivedOnly };

// Registers "Idle" and "Boss" with `engine`; authored records are read from `dataDir`.
void RegisterAll(engine::Engine& engine, const std::filesystem::path& dataDir, IdleContent idle = IdleContent::Full);

// A few words on the game's state for the headless summary ("stage 3 (highest 3), money 1.2K,
// 4 balls on the field, coins 120 dropped, 118 banked, 0 lost").
std::string Summary(engine::Engine& engine);

}  // namespace scenes
