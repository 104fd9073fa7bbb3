#pragma once
// One panel of the idle screen's menu, known to the menu (menu_panel_manager.h) by `name`. Its
// content is the first interface element on its own object or beneath it (depth first, its own
// object first), taken and switched off when the panel starts; Toggle switches it on and off.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class PanelBox : public engine::Component {
public:
    // ---- authored ----
    std::string name;  // the name the menu buttons use

    // Takes the content (see above) and switches it off.
    void OnStart() override;

    // Flips isOpen and switches the content on when it is now open, off when closed. Before the
    // start step there is no content yet, and only the flag flips.
    void Toggle();

    // True while the panel is meant to show.
    [[nodiscard]] bool IsOpen() const { return isOpen; }
    // The content switched on and off (nullptr before the start step or with no element).
    [[nodiscard]] engine::GameObject* Panel() const { return panel.Get(); }

private:
    bool isOpen = false;
    engine::ObjectHandle panel;
};
