#pragma once
// How the OS's window and app events map onto the game's pause and quit steps, and when the
// game saves in between.

#include <SDL2/SDL_events.h>

namespace engine {

enum class LifecycleAction {
    None,
    Pause,   // the app goes to the background: pause(true), and the game stops running frames
    Resume,  // it comes back: pause(false)
    Quit,    // the quit step, then exit
};

// What `event` means for the app's lifecycle.
LifecycleAction ClassifyLifecycleEvent(const SDL_Event& event);

// Turns a stream of actions into the steps to run: a pause only when running, a resume only when
// paused (hiding a window also takes its focus away; that is one pause, not two).
class LifecycleState {
public:
    // The action to carry out for `action` now (None when it changes nothing).
    LifecycleAction Apply(LifecycleAction action);
    [[nodiscard]] bool Paused() const { return paused_; }

private:
    bool paused_ = false;
};

// When the timed autosave is due: an interval of the run's time after the last save. The run's
// time is what the player lives through: real seconds in a window, the seconds of frames played
// headless (the game clock's time).
class AutosaveTimer {
public:
    // Due every `intervalSeconds`; 0 (or less) never.
    explicit AutosaveTimer(double intervalSeconds) : interval_(intervalSeconds) {}
    // True when `nowSeconds` lies a whole interval or more after the last save (or the start).
    [[nodiscard]] bool Due(double nowSeconds) const { return interval_ > 0 && nowSeconds - last_ >= interval_; }
    // A save was made or tried at `nowSeconds` (any save: the pause's, the quit's, a requested
    // one): the next is due an interval after it, not sooner.
    void Restart(double nowSeconds) { last_ = nowSeconds; }

private:
    double interval_;
    double last_ = 0.0;
};

}  // namespace engine
