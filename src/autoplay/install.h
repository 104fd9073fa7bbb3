#pragma once
// Puts the automatic player and its report into a game about to start, and gives the game's
// hooks the player's options (options.h) and its installation.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Engine;
class InputSystem;
struct GameHooks;
}  // namespace engine

namespace autoplay {

struct Options;
class AutoPlayer;
class Recorder;

// What Install made; both objects live across scene loads and belong to the engine.
struct Installed {
    AutoPlayer* player = nullptr;
    Recorder* recorder = nullptr;
};

// Adds the player of strategy `strategy` (pressing through `input`, which must outlive it) and,
// when `reportPath` or `plotPath` is given, the recorder writing them at the quit step. Returns
// the objects, or nothing with `error` naming the strategies known when `strategy` is not one.
std::optional<Installed> Install(engine::Engine& engine, engine::InputSystem& input, const std::string& strategy,
                                 const std::filesystem::path& reportPath, const std::filesystem::path& plotPath,
                                 std::string& error);

// Adds the automatic player to `hooks`: its options (CommandLineOptions), read into `options` at
// every parse (Read), and, when a strategy is given, its installation before the first scene
// (GameHooks::prepareRun: Install, whose unknown strategy stops the run with exit code 2).
// `options` must outlive every use of `hooks`.
void AddTo(engine::GameHooks& hooks, Options& options);

}  // namespace autoplay
