#pragma once
// The button that opens the settings popup, from the idle screen or the pause menu.

#include "engine/core/component.h"

class SettingsButton : public engine::Component {
public:
    static constexpr const char* kSettingsPopup = "settings";

    // Bound to the button: raises showPopup("settings") on the bus.
    void OpenSettings();
};
