#pragma once
// The app: command line, settings, services, the engine and its loop, in one of its ways of
// running (run_mode.h: a window, headless, and the ports to come).
//
// The app knows nothing of the game; the game hands it its names, scenes, looks, options and the
// words of its help and summary (game_hooks.h). docs/command-line.md tells every option and exit
// code. A run goes through these phases (app.cpp), each in a file of its own:
//   1. watch for a quit (quit_request.h): SIGINT, SIGTERM, SIGHUP and SIGXFSZ are kept from here on;
//   2. plan (run_plan.h): the command line, the script and the settings, or an exit code;
//   3. a save command instead of a run, if asked (save_commands.h);
//   4. services (run_services.h): the clock, the save (with its lock), analytics, ads, sound...;
//   5. play (run_session.h): the engine and the app's systems, the first scene, the way of
//      running's loop around the one frame step every way shares, then the quit step, the
//      interface dump and, headless, the summary.
// The OS lifecycle maps onto the engine's steps: closing the window and those signals run the
// quit step and exit 0; the window hidden, minimised or losing focus (on phones: going to the
// background) runs pause(true) and stops the game's frames; coming back runs pause(false). The
// pause to the background and the quit each end in the save step (Engine::Save), and the
// autosave runs that step alone, without a pause (saves.h): every save step is one flush of the
// save and one send of the analytics buffer.
// The wall clock of a window is the system's; a headless run keeps a game clock that starts at
// --now (or the real moment) and advances with the frames played, whatever the time scale.
// Once the quit step has run, --dump-interface lists every interface element for script authors
// (app/interface_dump.h).

#include <string>
#include <vector>

#include "engine/app/game_hooks.h"

namespace engine {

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
