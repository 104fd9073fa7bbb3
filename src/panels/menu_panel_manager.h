#pragma once
// The idle screen's menu: a row of buttons, each naming one panel (PanelBox), with at most one
// panel shown. A button's press calls Toggle with its panel's name: the first press shows the
// panel, a press of another button switches to that panel at once, and a second press of the
// shown panel's button hides it on the next frame.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

class PanelBox;

class MenuPanelManager : public engine::Component {
public:
    // ---- authored ----
    std::vector<engine::Ref<PanelBox>> panels;  // the first of a name wins

    // Switches on every panel's object, so that each panel's own start step runs (and hides its
    // content).
    void OnStart() override;
    // Hides the panel whose hide a second press asked for.
    void OnUpdate() override;

    // A menu button's action: shows, switches or hides as above. A name no panel has changes
    // nothing. A press in the frame of a pending hide completes that hide first.
    void Toggle(const std::string& name);

    // True while a panel is shown (a hide asked for this frame counts as done).
    [[nodiscard]] bool IsOpen() const { return isOpen; }
    // The panel chosen last ("" before the first press).
    [[nodiscard]] const std::string& CurrentPanelName() const { return currentPanelName; }

private:
    [[nodiscard]] PanelBox* Find(const std::string& name) const;
    // Hides the panel a second press asked to hide, if that hide is still pending.
    void FinishHide();

    bool isOpen = false;
    bool closed = true;  // false while a hide waits for the next frame
    std::string currentPanelName;
};
