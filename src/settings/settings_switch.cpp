/*
 * Writes a switch's state into its label and its background independently, so a missing one does
 * not hold back the other.
 */
#include "settings/settings_switch.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace settings_switch {

void Show(const engine::Ref<engine::Text>& text, const engine::Ref<engine::Image>& background, std::string_view label,
          bool on) {
    if (engine::Text* t = text.Get()) t->text = std::string(label) + (on ? ": ON" : ": OFF");
    if (engine::Image* b = background.Get()) b->color = on ? kOnColor : kOffColor;
}

}  // namespace settings_switch
