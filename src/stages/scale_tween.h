#pragma once
// The new-stage banner: when the highest stage rises it reads "Stage " and the number, grows in
// over 0.6 s, holds for 2 s and shrinks away over 0.4 s (full at 0.6 s, shrinking from 2.6 s, gone
// at 3.0 s), with confetti shown meanwhile. On a mini-boss stage the mini-boss line grows in with
// it over 0.9 s, holds for 1.6 s and shrinks over 0.4 s (gone at 2.9 s), and its end hides the
// confetti; otherwise the line is hidden and the confetti goes with the banner.
//
// Sits on the banner's own element (with its Text). Listens to onMaxStageLevelUp from its start
// step to its destruction step. The banner starts at scale 0.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"
#include "screen/banner_motion.h"

namespace engine {
class Text;
}

// The mini-boss line's own timeline beside the banners' (screen/banner_motion.h), in seconds.
namespace banner_timing {
inline constexpr float kMiniGrowSeconds = 0.9f;  // the mini-boss line grows in
inline constexpr float kMiniHoldSeconds = 1.6f;  // and holds
}  // namespace banner_timing

class ScaleTween : public engine::Component {
public:
    // ---- authored ----
    engine::ObjectHandle leftConfetti;
    engine::ObjectHandle rightConfetti;
    engine::Ease inType = engine::Ease::BackOut;  // growing in
    engine::Ease outType = engine::Ease::BackIn;  // shrinking away
    engine::ObjectHandle miniBossText;            // the mini-boss line (may be empty)

    // Hides the confetti, takes the Text on this object, sets the scale to 0, subscribes Show.
    void OnStart() override;

    // Bus handler of onMaxStageLevelUp: shows the banner for `stage` (see the top of this file).
    // A banner still on screen from an earlier call starts over from where it stands.
    void Show(int stage);
    // Shrinks the banner away after the hold, then HideConfetti.
    void Hide();
    // Shrinks the mini-boss line away after its hold, then HideConfetti.
    void HideMini();
    // Hides both confetti objects.
    void HideConfetti();

    // The banner's text element (nullptr before the start step or when the object has none).
    [[nodiscard]] engine::Text* TextElement() const;

private:
    engine::Ref<engine::Text> text;
    // The latest step of each chain, so a new Show can end the old chains before they fire.
    engine::TweenHandle bannerStep_;
    engine::TweenHandle miniStep_;
};
