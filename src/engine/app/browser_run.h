#pragma once
// The browser's way of running (run_mode.h), compiled only for the web build: the windowed way
// in the page's canvas, its loop driven by the browser. Run opens the device as the window does
// (SDL's window is the canvas, sized by the page and its device pixel ratio; fingers and the
// mouse come through the same pointer feed), then hands the browser one pass of the window's
// loop for each animation frame and never returns: the pass that ends the run finishes it and
// ends the program with its code.
//
// The page's visibility is the phone's background: hidden pauses (the pause step saves) and
// visible resumes, handled the moment the browser tells it, since no animation frame runs while
// hidden. The browser's window focus means nothing here (a tap on the address bar is not the
// player leaving). After every save step's flush the save's folder, which lives on IndexedDB, is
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

    // Opens the canvas and hands the loop to the browser; returns only when the device cannot be
    // had (1) or a quit came during start-up (the quit step's code).
    int Run(RunSession& session) override;
    // Asks the page to copy the save's folder out to IndexedDB.
    void SaveFlushed() override;

private:
    static void OnePass(void* self);
    static int FilterLifecycle(void* self, SDL_Event* event);
    bool filtering_ = false;
};

}  // namespace engine
