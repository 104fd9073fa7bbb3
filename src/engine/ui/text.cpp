#include "engine/ui/text.h"

namespace engine {

const std::vector<TextRun>& Text::Runs() const {
    const TextStyle base{color, fontSize, bold, 0.0f};
    // Timers rewrite their text every frame; most frames change nothing else, so the parse is
    // redone only when its inputs changed.
    if (!parsed_ || parsedText_ != text || !(parsedBase_ == base)) {
        runs_ = ParseRichText(text, base);
        parsedText_ = text;
        parsedBase_ = base;
        parsed_ = true;
    }
    return runs_;
}

}  // namespace engine
