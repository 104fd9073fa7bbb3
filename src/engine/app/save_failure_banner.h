#pragma once
// In a window, tells the player that the game could not be saved, for as long as saving fails
// (Saves shows and hides it, on an object of its own that survives scene loads).

#include "engine/visual/overlay.h"

namespace engine {

class SaveFailureBanner final : public OverlayComponent {
public:
    static constexpr const char* kText = "The game could not be saved. It will try again.";
    bool shown = false;  // the banner is drawn while true
    // Draws the banner's box when it is shown.
    void OnOverlay(OverlayBuilder& builder) override {
        if (shown) builder.Box(kText);
    }
};

}  // namespace engine
