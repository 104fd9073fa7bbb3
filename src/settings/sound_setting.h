#pragma once
// What the settings popup's sound switch asks of whoever plays the game's sounds: whether sound
// is on, and to turn it on or off. The sound registry implements it and hands itself to the
// switch (SettingsSound::UseSetting); until then the switch keeps the flag itself.

class SoundSetting {
public:
    virtual ~SoundSetting() = default;
    // True while the game's sounds play.
    [[nodiscard]] virtual bool SoundEnabled() const = 0;
    // Turns the game's sounds on or off (keeping the choice, if it is kept, is the implementer's).
    virtual void SetSoundEnabled(bool enabled) = 0;
};
