#pragma once
// The boss-name banner of a fight's opening: it starts at scale 0, reads "Boss " and the name of
// Global::activeBoss, grows in over 0.6 s (`inType`), holds for 2 s and shrinks away over 0.4 s
// (`outType`): the banners' motion (screen/banner_motion.h), in step with the dark backdrop
// (OpacityBossTween). It sits on the banner's own element, with its Text.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"

namespace engine {
class Text;
}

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
