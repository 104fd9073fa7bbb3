/*
 * Relays the menu's closing to the current event bus, if any.
 */
#include "popups/menu_popup.h"

#include "core/game_event.h"

void MenuPopup::onClose() {
    if (GameEvent* bus = GameEvent::current) bus->restorePause();
}
