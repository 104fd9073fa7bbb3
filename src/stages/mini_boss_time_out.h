#pragma once
// The time-out banner: when the mini-boss fight runs out of time it grows in over 0.6 s, holds for
// 2 s and shrinks away over 0.4 s. Its wording is the scene's Text on the same object.
//
// Listens to onMiniBossTimeOut from its start step to its destruction step; starts at scale 0.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/tween.h"

namespace engine {
class Text;
}

class MiniBossTimeOut : public engine::Component {
public:
    // ---- authored ----
    engine::Ease inType = engine::Ease::BackOut;  // growing in
    engine::Ease outType = engine::Ease::BackIn;  // shrinking away

    // Takes the Text on this object, sets the scale to 0, subscribes Show.
    void OnStart() override;

    // Bus handler of onMiniBossTimeOut: grows the banner in, then Hide. A banner still on screen
    // starts over from where it stands.
    void Show();
    // Shrinks the banner away after the hold.
    void Hide();

    // The banner's text element (nullptr before the start step or when the object has none).
    [[nodiscard]] engine::Text* TextElement() const;

private:
    engine::Ref<engine::Text> text;
    engine::TweenHandle step_;  // the latest step, ended by a new Show
};
