#include "panels/menu_panel_manager.h"

#include "engine/core/game_object.h"
#include "panels/panel_box.h"

void MenuPanelManager::OnStart() {
    for (const engine::Ref<PanelBox>& box : panels)
        if (PanelBox* panel = box.Get()) panel->Object().SetActive(true);
}

void MenuPanelManager::OnUpdate() { FinishHide(); }

void MenuPanelManager::FinishHide() {
    if (closed) return;
    closed = true;
    if (PanelBox* current = Find(currentPanelName); current != nullptr && current->IsOpen()) current->Toggle();
}

void MenuPanelManager::Toggle(const std::string& name) {
    PanelBox* found = Find(name);
    if (found == nullptr) return;
    // A second press within the frame of a hide first completes that hide: otherwise the late
    // hide would close whatever this press shows, and a further press could leave two shown.
    FinishHide();
    if (!isOpen) {
        isOpen = true;
        found->Toggle();
    } else if (found->IsOpen() && currentPanelName == name) {
        isOpen = false;
        closed = false;
    } else {
        if (!currentPanelName.empty() && currentPanelName != name)
            if (PanelBox* current = Find(currentPanelName)) current->Toggle();
        found->Toggle();
    }
    currentPanelName = name;
}

PanelBox* MenuPanelManager::Find(const std::string& name) const {
    for (const engine::Ref<PanelBox>& box : panels)
        if (PanelBox* panel = box.Get(); panel != nullptr && panel->name == name) return panel;
    return nullptr;
}
