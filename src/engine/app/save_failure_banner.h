#pragma once
// In a window, tells the player that the game is not being saved, over the game, from the start
// of play when the save cannot be written then, and for as long as saving fails (Saves shows and
// hides it, on an object of its own that survives scene loads).

#include "engine/visual/overlay.h"

namespace engine {

class SaveFailureBanner final : public OverlayComponent {
public:
    // While saves fail (a full disk, another process holding the file) and each save tries again.
    static constexpr const char* kTryingText = "The game could not be saved. It will try again.";
    // For a run whose save cannot be written at all (a read-only place): nothing will be kept.
    static constexpr const char* kNotKeptText = "The game cannot be saved here. This session's progress will not be kept.";
    const char* text = nullptr;  // the banner's words (one of the two above); nothing is drawn while null
    // Draws the banner's box while it has words.
    void OnOverlay(OverlayBuilder& builder) override {
        if (text != nullptr) builder.Box(text);
    }
};

}  // namespace engine
