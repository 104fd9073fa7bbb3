#pragma once
// What the game gives the engine's app (src/main.cpp fills it): its names, its scenes and looks,
// the words of its help and summary, its own command-line options and what it adds to a run. The
// engine knows no game: every word, folder, variable and option of the game comes through here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/game_options.h"
#include "engine/config/settings.h"
#include "engine/store/stored_value.h"

namespace engine {

class Engine;
class InputSystem;
class LookRegistry;

// The game's names, wherever the program shows or files something. An empty one is made from
// the others, as ResolvedNames tells.
struct GameNames {
    std::string title;    // the window's title ("Beamfall"); empty: the program's name
    std::string program;  // begins every message ("beamfall: ..."), names the program in --help and the
                          // log ("beamfall"); empty: the file name of args[0]
    ConfigNames config;   // the game's folder under the XDG homes ("beamfall"; empty: the program's name) and
                          // the settings' environment prefix ("BEAMFALL_"; empty: the folder in capitals and "_")
};

struct GameHooks {
    GameNames names;
    std::function<void(Engine&)> registerScenes;       // registers every scene by name
    std::string firstScene;                            // loaded at start
    std::function<std::string(Engine&)> summary;       // words about the game for the headless summary (may be empty)
    std::filesystem::path dataDir;                     // the game's data/ folder (defaults.ini, authored records, sprites/)
    std::function<void(LookRegistry&)> registerLooks;  // adds the game's looks to the engine's own (may be empty);
                                                       // called once a run, before anything is drawn
    std::string description;                           // the first line of --help (may be empty)
    std::vector<GameOption> options;                   // the game's own options, listed in --help after the engine's
    GameOptionsReader readOptions;                     // reads and checks them (game_options.h); may be empty
    // Puts what the game's options ask for into the run (its automatic player), pressing through the
    // run's input system, which outlives the run's objects; called once the services are open,
    // before the first scene loads. Returns "" or why it cannot: the run then stops with exit code
    // 2. May be empty.
    std::function<std::string(Engine&, InputSystem&)> prepareRun;
    // Words about what a save's rows hold for the player ("highest stage 12, money $1.23K"), for
    // --export-save and --import-save; may be empty (the rows are then only counted).
    std::function<std::string(const StoredValues&)> describeSave;
};

// `game.names` with every empty name made from the others (args[0] is the program's path).
[[nodiscard]] GameNames ResolvedNames(const GameHooks& game, const std::vector<std::string>& args);

}  // namespace engine
