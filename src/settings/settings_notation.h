#pragma once
// The notation switch of the settings popup: reads "NOTATION: SUFFIX", "NOTATION: SCIENTIFIC" or
// "NOTATION: ENGINEERING", and each press moves the whole number display on to the next notation
// (after engineering comes suffix again). The choice is saved with the game under "notation";
// Global reads it back at start.

#include <string>

#include "base/big_integer_formatter.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Text;
}  // namespace engine

class SettingsNotation : public engine::Component {
public:
    static constexpr const char* kLabel = "NOTATION";

    // ---- authored ----
    engine::Ref<engine::Text> text;  // the switch's label

    // The label for `notation`: "NOTATION: " and its saved name in capitals.
    static std::string LabelFor(BigIntegerFormatter::Notation notation);

    // Bound to the switch: sets the next notation, raises notationChanged (so the texts set once
    // show their amounts again), asks for a save after the frame and shows the new label.
    void CycleNotation();
    // Shows the current notation.
    void Refresh();

    // Shows the notation each time the popup's content is switched on.
    void OnEnabled() override;
};
