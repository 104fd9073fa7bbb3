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

// Builds the game again from its save, as at a start: every long-lived object (the game state,
// the boss roster, the boosts, the offline earnings, the sounds, the popups, the ads) is destroyed
// without saving, and "Idle" is loaded at the end of the frame, whose new long-lived objects read
// the save afresh. The time scale goes back to 1 (a paused boss fight is left). For a save whose
// rows were just replaced (an import): the old objects would otherwise write their state over it.
void ReloadFromSave(engine::Engine& engine);

// A few words on the game's state for the headless summary ("stage 3 (highest 3), money 1.2K,
// 4 balls on the field, coins 120 dropped, 118 banked, 0 lost").
std::string Summary(engine::Engine& engine);

}  // namespace scenes
