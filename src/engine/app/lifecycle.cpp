/*
 * Sorts an SDL event into pause, resume, quit or nothing, then drops the actions that would change
 * nothing. ClassifyLifecycleEvent keeps no state; LifecycleState::Apply takes its result and
 * remembers in paused_ which side the app is on.
 */
#include "engine/app/lifecycle.h"

namespace engine {

LifecycleAction ClassifyLifecycleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return LifecycleAction::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return LifecycleAction::Pause;
        case SDL_APP_DIDENTERFOREGROUND:
            return LifecycleAction::Resume;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    return LifecycleAction::Pause;
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return LifecycleAction::Resume;
                case SDL_WINDOWEVENT_CLOSE:
                    return LifecycleAction::Quit;
                default:
                    return LifecycleAction::None;
            }
        default:
            return LifecycleAction::None;
    }
}

LifecycleAction LifecycleState::Apply(LifecycleAction action) {
    switch (action) {
        case LifecycleAction::Pause:
            if (paused_) return LifecycleAction::None;
            paused_ = true;
            return action;
        case LifecycleAction::Resume:
            // The SHOWN and FOCUS_GAINED of a newly opened window find paused_ still false, so
            // they run no resume step.
            if (!paused_) return LifecycleAction::None;
            paused_ = false;
            return action;
        // Quit passes through paused or not and is not merged: two quit events give Quit twice.
        default:
            return action;
    }
}

}  // namespace engine
