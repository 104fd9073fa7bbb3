#pragma once
// The boss-name banner of a fight's opening: it starts at scale 0, reads "Boss " and the name of
// Global::activeBoss, grows in over 0.6 s (`inType`), holds for 2 s and shrinks away over 0.4 s
// (`outType`). It sits on the banner's own element, with its Text.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"

namespace engine {
class Text;
}

// The opening's timeline, shared with the dark backdrop (OpacityBossTween), in seconds.
namespace boss_banner_timing {
inline constexpr float kGrowSeconds = 0.6f;
inline constexpr float kHoldSeconds = 2.0f;
inline constexpr float kShrinkSeconds = 0.4f;
}  // namespace boss_banner_timing

class ScaleBossTween : public engine::Component {
public:
    // ---- authored ----
    engine::Ease inType = engine::Ease::BackOut;
    engine::Ease outType = engine::Ease::BackIn;
    engine::Ref<engine::Text> text;  // its own text (the Text on this object when unset)

    // Scale 0 at once, then Show(Global::activeBoss).
    void OnStart() override;

    // Reads "Boss " + `boss` and grows in, then Hide.
    void Show(const std::string& boss);
    // Shrinks away after the hold.
    void Hide();
};
