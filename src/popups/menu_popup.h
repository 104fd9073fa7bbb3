#pragma once
// The pause menu's own piece: closing the menu resumes the paused boss fight.

#include "engine/core/component.h"

class MenuPopup : public engine::Component {
public:
    // Bound to the menu's close controls: raises restorePause on the bus (the boss fight sets its
    // time scale back to 1). Closing the popup itself is the control's other listener.
    void onClose();
};
