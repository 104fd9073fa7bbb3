#pragma once
// The vibration switch of the settings popup: it flips Global::vibrationEnabled (saved with the
// game) and reads "VIBRATION: ON" or "VIBRATION: OFF". Every haptic pulse of the game checks the
// flag first.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class SettingsVibration : public engine::Component {
public:
    static constexpr const char* kLabel = "VIBRATION";

    // ---- authored ----
    engine::Ref<engine::Text> text;         // the switch's label
    engine::Ref<engine::Image> background;  // coloured by the state (may be empty)

    // Bound to the switch: flips Global::vibrationEnabled, then shows the new state.
    void ToggleVibration();
    // Shows the state of Global::vibrationEnabled (nothing without a Global).
    void Refresh();

    // Shows the state each time the popup's content is switched on, so the label is right from
    // the first frame the player sees it.
    void OnEnabled() override;
};
