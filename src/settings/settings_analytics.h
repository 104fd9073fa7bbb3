#pragma once
// The analytics switch of the settings popup: reads "ANALYTICS: ON" or "ANALYTICS: OFF" and turns
// the analytics service's collecting on or off (engine/services/analytics.h), writing the choice
// to the save under "analytics" (engine/store/analytics_choice.h) for the next start. Turning it
// off drops the events not yet written. Play does not change either way.

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class SettingsAnalytics : public engine::Component {
public:
    static constexpr const char* kLabel = "ANALYTICS";

    // ---- authored ----
    engine::Ref<engine::Text> text;         // the switch's label
    engine::Ref<engine::Image> background;  // coloured by the state (may be empty)

    // Bound to the switch: flips the service's collecting, saves the choice, shows the new state.
    // Without an analytics service nothing changes.
    void ToggleAnalytics();
    // Shows whether the service collects (ON without a service: nothing is switched off).
    void Refresh();

    // Shows the state each time the popup's content is switched on.
    void OnEnabled() override;
};
