/*
 * Turns each press of Escape into at most one action: Answer tries the popups, then the menu
 * panel, then the marked button, and returns from the first that applies.
 */
#include "popups/escape_key.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "panels/menu_panel_manager.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"

void EscapeKey::OnUpdate() {
    if (GetEngine().Extension<engine::Input>().GetKeyDown(engine::Key::Escape)) Answer();
}

bool EscapeKey::Answer() {
    // The manager's list is in drawing order: the last open popup is the one on top.
    if (const PopupManager* manager = PopupManager::instance) {
        for (auto ref = manager->popups.rbegin(); ref != manager->popups.rend(); ++ref) {
            Popup* popup = ref->Get();
            // A popup still waiting for its effect or delay is not open yet, so the press passes
            // it by.
            if (popup == nullptr || !popup->IsOpen()) continue;
            // Whatever Click returns ends the search, so even a false goes no further down.
            if (engine::Button* close = popup->close.Get()) return close->Click();
            popup->Close();
            return true;
        }
    }
    if (MenuPanelManager* menu = GetEngine().FindObjectOfType<MenuPanelManager>(); menu != nullptr && menu->IsOpen()) {
        menu->Toggle(menu->CurrentPanelName());
        return true;
    }
    if (const EscapePress* press = GetEngine().FindObjectOfType<EscapePress>()) {
        if (engine::Button* button = press->Object().GetComponent<engine::Button>()) return button->Click();
    }
    return false;
}
