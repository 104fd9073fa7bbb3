#pragma once
// What the Escape key (and a phone's back button) does, in every scene: it closes the topmost
// open popup by pressing its close control, so the popup's own way out runs (the pause menu
// resumes the fight, the chest declines); else it hides the open menu panel, as a second press of
// its button does; else it presses the scene's EscapePress button when there is one (the boss
// fight's pause button: the pause menu opens); else it does nothing.
//
// One EscapeKey lives on the long-lived popups' object (scenes/popups.cpp) and polls the key
// once a frame (engine/input/input.h), whatever the time scale.

#include "engine/core/component.h"

// Marks the button Escape presses when no popup or panel is open (the boss fight's pause).
class EscapePress : public engine::Component {};

class EscapeKey : public engine::Component {
public:
    // Answers a press of Escape that came in before this frame.
    void OnUpdate() override;

    // Does what one press of Escape does (see above); true when it did something.
    bool Answer();
};
