#pragma once
// What a purchase shows on the row that made it, beyond the click and the new figures: the row
// pulses (its scale up to `pulseScale` and back, 0.3 s in all) and the gain ("+5 damage",
// "+0.5h", "base x5") floats up from `gainText`'s place, `rise` canvas units over 0.8 s, fading
// out as it goes; then the gain text hides again. A purchase while a gain still floats starts it
// over with the new gain.
//
// Only looks: it reads no game state, draws no random number and changes nothing the game saves.
// The gain text is a label, so it lets the pointer through; the row's buttons take presses all
// the while. Its motion is tweens of game time, so it holds while an ad stands the game still.
//
// The laser rows (LaserUpgradeBox) and the idle rows (IdleUpgradeBox) carry one, set up by their
// templates.

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/tween.h"

namespace engine {
class Text;
}

class PurchaseFeedback : public engine::Component {
public:
    static constexpr float kFloatSeconds = 0.8f;
    static constexpr float kPulseUpSeconds = 0.1f;
    static constexpr float kPulseDownSeconds = 0.2f;

    // ---- authored ----
    engine::Ref<engine::Text> gainText;  // the floating gain, on an element of its own, hidden at rest
    float rise = 70.0f;                  // canvas units the gain rises while it fades
    float pulseScale = 1.03f;            // the row's scale at the top of its pulse

    // Hides the gain text and remembers where it rests.
    void OnStart() override;

    // Shows a purchase: the row pulses and `gain` floats up from the gain text's resting place.
    void Show(const std::string& gain);

    // True from Show until the gain has floated away.
    [[nodiscard]] bool IsShowing() const;
    // True while the gain is on its way up: from the first frame after Show until it has gone.
    // At the moment of Show the gain stands still at its resting place, in full colour.
    [[nodiscard]] bool IsFloating() const { return IsShowing() && progress_ > 0.0f; }

private:
    void Place(float progress);

    engine::TweenHandle float_;
    engine::TweenHandle pulse_;
    engine::Vec2 restAt_{};
    float restAlpha_ = 1.0f;
    float progress_ = 0.0f;
    bool rested_ = false;
};
