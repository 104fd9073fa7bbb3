#pragma once
// The app: command line, settings, services, the engine and its loop, windowed or headless.
//
// The app knows nothing of the game; the game hands it its scenes, its looks, the words of the
// help text and a line for the summary. A window draws every frame (FrameDrawer) with the shown
// ad's card over it; headless runs draw offscreen only for screenshots; both draw the engine's
// own looks and the game's. docs/command-line.md tells every option and exit code.
// The OS lifecycle maps onto the engine's steps: closing the window, SIGINT and SIGTERM run the
// quit step (which saves) and exit 0; the window hidden, minimised or losing focus (on phones:
// going to the background) runs pause(true) and stops the game's frames; coming back runs
// pause(false). After every pause and quit step the save is flushed and the analytics buffer sent.
// A signal that arrives during start-up is kept: the quit step runs as soon as start-up is done.
// In between, the autosave saves every save.autosave_interval seconds of the run's time and when
// the game asks (engine::SaveRequest), the way a pause does but without pausing. A save that
// fails is told (in a window by a banner over the game) and tried again at the next one.
// The wall clock of a window is the system's; a headless run keeps a game clock that starts at
// --now (or the real moment) and advances with the frames played, whatever the time scale.
// Once the quit step has run, --dump-interface lists every interface element for script authors
// (app/interface_dump.h).

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/store/stored_value.h"

namespace engine {

class Engine;
class LookRegistry;
class InputSystem;
struct AppOptions;

struct GameHooks {
    std::function<void(Engine&)> registerScenes;       // registers every scene by name
    std::string firstScene;                            // loaded at start
    std::function<std::string(Engine&)> summary;       // words about the game for the headless summary (may be empty)
    std::filesystem::path dataDir;                     // the game's data/ folder (defaults.ini, authored records, sprites/)
    std::function<void(LookRegistry&)> registerLooks;  // adds the game's looks to the engine's own (may be empty);
                                                       // called once a run, before anything is drawn
    std::string description;                           // the first line of --help (may be empty)
    // Puts the game's automatic player for --autoplay (with its --report and --plot) into the run,
    // pressing through the run's input system; called before the first scene loads. Returns ""
    // or why it cannot (an unknown strategy): the run then stops with exit code 2. May be empty:
    // --autoplay is then refused the same way.
    std::function<std::string(Engine&, InputSystem&, const AppOptions&)> autoplay;
    // Words about what a save's rows hold for the player ("highest stage 12, money $1.23K"), for
    // --export-save and --import-save; may be empty (the rows are then only counted).
    std::function<std::string(const StoredValues&)> describeSave;
};

// Runs the program with `args` (args[0] is the program name) and returns its exit code: 0 after a
// normal quit; 2 for a bad command line, script or config file (before anything runs); 1 when no
// window can be opened or no font found for it, and, after the quit step, when a screenshot or the
// interface dump asked for could not be written; 3 when the save file could be written but the
// last save, the quit step's, failed (the changes since the last save that worked are lost); 4 when
// another copy of the game has the save open (its lock, engine/store/save_lock.h): nothing is played.
int RunApp(const std::vector<std::string>& args, const GameHooks& game);

// Asks a running app to quit as soon as the current frame ends (what SIGINT and SIGTERM do).
void RequestQuit();

}  // namespace engine
