/*
 * Sends the popup request over the current event bus, if any.
 */
#include "settings/settings_button.h"

#include "core/game_event.h"

void SettingsButton::OpenSettings() {
    if (GameEvent* bus = GameEvent::current) bus->showPopup(kSettingsPopup);
}
