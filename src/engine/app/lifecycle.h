#pragma once
// How the OS's window and app events map onto the game's pause and quit steps.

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

}  // namespace engine
