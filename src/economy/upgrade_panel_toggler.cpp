/*
 * Keeps one flag, `current`, and has Show derive both lists' visibility and both tab colours from
 * it, so the two sides cannot disagree.
 */
#include "economy/upgrade_panel_toggler.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"

void UpgradePanelToggler::OnStart() { Show(); }

void UpgradePanelToggler::onTabClick(bool showLasers) {
    if (showLasers == current) return;
    current = showLasers;
    Show();
}

void UpgradePanelToggler::Show() {
    // Each part is set on its own, so a missing list or tab image does not stop the rest.
    if (engine::GameObject* list = lasers.Get()) list->SetActive(current);
    if (engine::GameObject* list = idle.Get()) list->SetActive(!current);
    if (engine::Image* tab = lasersButton.Get()) tab->color = current ? activeColor : defaultColor;
    if (engine::Image* tab = idleButton.Get()) tab->color = current ? defaultColor : activeColor;
}
