#pragma once
// The sound switch of the settings popup: reads "SOUND: ON" or "SOUND: OFF" and turns the game's
// sound on or off through a SoundSetting.
//
// Until a sound registry hands itself over (UseSetting), the switch keeps the flag in its own
// `soundEnabled`, which is not saved: a restart has sound on again. Once the registry is gone the
// switch keeps the last state it showed and goes on with its own flag.

#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "settings/sound_setting.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class SettingsSound : public engine::Component {
public:
    static constexpr const char* kLabel = "SOUND";

    // ---- authored ----
    engine::Ref<engine::Text> text;         // the switch's label
    engine::Ref<engine::Image> background;  // coloured by the state (may be empty)

    // The switch's own flag, used while no SoundSetting is attached (not saved).
    bool soundEnabled = true;

    // Makes the switch read and set `owner`'s setting for as long as `owner` lives; shows its state.
    template <class T>
    void UseSetting(T& owner) {
        static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<SoundSetting, T>,
                      "the sound setting must be a component (so the switch can tell when it is gone)");
        owner_ = owner.SelfRef();
        setting_ = &owner;
        Refresh();
    }
    // Goes back to the switch's own flag, keeping the current state.
    void StopUsingSetting();

    // True while sound is on (the attached setting's answer, else the own flag).
    [[nodiscard]] bool SoundEnabled() const;
    // Bound to the switch: turns sound off when on and on when off, then shows the new state.
    void ToggleSound();
    // Shows the current state.
    void Refresh();

    // Shows the state each time the popup's content is switched on.
    void OnEnabled() override;

private:
    // The attached setting while its owner lives; otherwise drops it (keeping its last answer).
    SoundSetting* LiveSetting();

    engine::Ref<engine::Component> owner_;
    SoundSetting* setting_ = nullptr;
};
