/*
 * Flips and shows the flag held in Global, with no copy of its own.
 */
#include "settings/settings_vibration.h"

#include "core/global.h"
#include "settings/settings_switch.h"

void SettingsVibration::ToggleVibration() {
    Global* global = Global::instance;
    // Without a Global there is no flag to flip, and the label stays as it was.
    if (global == nullptr) return;
    global->vibrationEnabled = !global->vibrationEnabled;
    Refresh();
}

void SettingsVibration::Refresh() {
    if (const Global* global = Global::instance) settings_switch::Show(text, background, kLabel, global->vibrationEnabled);
}

void SettingsVibration::OnEnabled() { Refresh(); }
