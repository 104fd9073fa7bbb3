#pragma once
// The look of an on/off switch of the settings popup: a label "NAME: ON" or "NAME: OFF" and a
// background coloured by the state.

#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace settings_switch {

inline constexpr engine::Color kOnColor{0.16f, 0.66f, 0.42f, 1.0f};
inline constexpr engine::Color kOffColor{0.32f, 0.34f, 0.46f, 1.0f};

// Sets `text` (when it lives) to `label` + ": ON" / ": OFF", and `background` (when it lives) to
// the on or off colour.
void Show(const engine::Ref<engine::Text>& text, const engine::Ref<engine::Image>& background, std::string_view label,
          bool on);

}  // namespace settings_switch
