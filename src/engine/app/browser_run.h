#pragma once
// The browser's way of running (run_mode.h), compiled only for the web build: the windowed way
// in the page's canvas, its loop driven by the browser. Run opens the device as the window does
// (SDL's window is the canvas, sized by the page and its device pixel ratio; fingers and the
// mouse come through the same pointer feed), then runs one pass of the window's loop per
// animation frame of the browser, giving the page back to the browser in between, and finishes
// the run when the loop ends.
//
// Why it waits for the animation frame (ASYNCIFY keeps the wasm's stack while it waits) rather
// than handing the browser a frame function (emscripten_set_main_loop with its simulated infinite
// loop): that loop unwinds the stack, and with C++ exceptions on, each call frame on the way
// out gives its stack memory back, so the run's objects that live on it (the session, the
// plan, the services) are written over by the first frame function.
//
// The page's visibility is the phone's background: hidden pauses (the pause step saves) and
// visible resumes. No animation frame runs while the page is hidden, so a change of visibility
// also ends the wait for one: the pass that follows sees SDL's hidden or shown and acts as the
// window does. (Acting inside the browser's event handler instead, while the loop waits, broke
// the waiting stack.) The browser's window focus means nothing here (a tap on the address bar
// is not the player leaving). After every save step's flush the save's folder, which lives on IndexedDB, is
// copied out (the page's glue, web/glue.js, runs FS.syncfs and queues a second copy behind a
// running one).

#include "engine/app/windowed_run.h"

union SDL_Event;

namespace engine {

class BrowserRun final : public WindowedRun {
public:
    BrowserRun() = default;
    ~BrowserRun() override;
    BrowserRun(const BrowserRun&) = delete;
    BrowserRun& operator=(const BrowserRun&) = delete;

    // Opens the canvas and plays one pass per animation frame until the run ends, then finishes
    // it; 1 without finishing when the canvas or a font cannot be had.
    int Run(RunSession& session) override;
    // Asks the page to copy the save's folder out to IndexedDB.
    void SaveFlushed() override;

private:
    static int DropFocus(void* self, SDL_Event* event);
    bool filtering_ = false;
};

}  // namespace engine
