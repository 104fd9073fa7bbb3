/*
 * Works through the attached setting while its owner lives and through soundEnabled otherwise.
 * setting_ is a raw pointer, so owner_ is checked before it is used.
 */
#include "settings/settings_sound.h"

#include "settings/settings_switch.h"

void SettingsSound::StopUsingSetting() {
    // Copied before the link is dropped, or the switch could fall back to an older state.
    if (SoundSetting* setting = LiveSetting()) soundEnabled = setting->SoundEnabled();
    owner_ = {};
    setting_ = nullptr;
}

bool SettingsSound::SoundEnabled() const {
    // Being const, this skips a dead link rather than clearing it.
    return owner_.IsAlive() && setting_ != nullptr ? setting_->SoundEnabled() : soundEnabled;
}

void SettingsSound::ToggleSound() {
    const bool on = !SoundEnabled();
    if (SoundSetting* setting = LiveSetting()) setting->SetSoundEnabled(on);
    soundEnabled = on;
    Refresh();
}

void SettingsSound::Refresh() {
    if (SoundSetting* setting = LiveSetting()) soundEnabled = setting->SoundEnabled();
    settings_switch::Show(text, background, kLabel, soundEnabled);
}

void SettingsSound::OnEnabled() { Refresh(); }

SoundSetting* SettingsSound::LiveSetting() {
    if (setting_ != nullptr && !owner_.IsAlive()) {
        owner_ = {};
        setting_ = nullptr;
    }
    return setting_;
}
