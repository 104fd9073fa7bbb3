#pragma once
// A developer's shortcut in the settings popup of debug builds only: a press grants a large sum
// of money (Global::AddDebugMoney). A release build has no such button.

#include "engine/core/component.h"

class DebugButton : public engine::Component {
public:
    // Bound to the button: adds 999,999,999,999 to the money.
    void onClick();
};
