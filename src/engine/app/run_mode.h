#pragma once
// A way of running the game: the platform's side of a run. Each way is one class behind this
// contract in a file of its own: HeadlessRun (headless_run.h: fixed frames as fast as the CPU
// goes, offscreen screenshots), WindowedRun (windowed_run.h: an SDL window on the desktop),
// BrowserRun (browser_run.h, the web build: the window's way in the page's canvas), and the
// ports to come (a phone). The game's side of a run is the RunSession
// (run_session.h), the same for every way: the engine, the frame step, the pause, the quit and
// the saves. MakeRunMode chooses the way of a run.
//
// What a port must provide:
//   Prepare(engine)    Before the first scene loads, what the engine must know of the device from
//                      the start (a screen of a fixed size). Nothing is open yet.
//   Run(session)       The loop. Open the device (a window, a canvas, fonts, a drawer); then, until
//                      session.ShouldStop(): hand the platform's events on (pointers and keys to
//                      session.Input(); going to the background to session.Pause(); coming back
//                      to session.Resume(); closing ends the loop), run session.StepFrame()
//                      for each frame the platform's time owes the game at the engine's target
//                      frame rate (none while paused), and present. When the loop ends, return
//                      session.Finish(): the quit step, its save, the checks and the exit
//                      code. A device that cannot be had returns 1 without finishing (no window,
//                      no font), its reason told on stderr.
//                      A platform that drives the loop itself (a browser calls a frame function:
//                      emscripten_set_main_loop with simulate_infinite_loop) hands it a function
//                      that does one pass of the loop above, and never returns from Run: the
//                      run's objects on the stack stay alive, and the pass that ends the run calls
//                      session.Finish(), cancels the loop and ends the program with the code.
//                      (The browser's way does not: with C++ exceptions on, that unwinding gives
//                      the run's stack back. It waits for each animation frame with its stack
//                      kept instead, and returns as the others do: browser_run.h.)
//   TakeShots(shots, due)  Draw the frame that has just run and write it as every shot of `due`
//                      (Screenshots::Write), or, when nothing can be drawn, Screenshots::Fail them.
//                      The frame step calls it, only with shots due.
//   WriteSave(store)   The device's own rows of the save (a window's place), written in every
//                      save step before the flush; most ways write none.
//   SaveFlushed()      After every save step's flush: where the save's folder is only a copy of
//                      the real storage (a page's file system over IndexedDB), the way copies it
//                      out here. Most ways do nothing.
// Everything runs on one thread; the session calls back into the way only from inside its own
// calls (StepFrame, Pause, Finish) and from the save steps the game runs in a frame.

#include <memory>
#include <vector>

namespace engine {

class Engine;
class KeyValueStore;
class RunSession;
class Screenshots;
struct AppOptions;
struct ShotRequest;

class RunMode {
public:
    virtual ~RunMode() = default;

    // Before the first scene loads: the device's fixed facts (a screen size). Default: none.
    virtual void Prepare(Engine& /*engine*/) {}
    // Plays the run and finishes it: session.Finish()'s exit code, or 1 without finishing
    // when the device cannot be had (see above).
    virtual int Run(RunSession& session) = 0;
    // Draws the frame that has just run and writes it as every shot of `due`, or fails them.
    virtual void TakeShots(Screenshots& shots, const std::vector<ShotRequest>& due) = 0;
    // Writes the device's own rows of the save before a save step's flush. Default: none.
    virtual void WriteSave(KeyValueStore& /*store*/) {}
    // After every save step's flush: copies the save out to lasting storage. Default: nothing.
    virtual void SaveFlushed() {}
};

// The way of running `options` ask for: headless with --headless, else a window (in the browser
// build, the page's canvas).
std::unique_ptr<RunMode> MakeRunMode(const AppOptions& options);

}  // namespace engine
