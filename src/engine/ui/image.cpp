/*
 * Turns a fill amount into the shown slice of an image, kept as fractions until a rectangle is
 * given.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Image::Span Image::FilledSpan() const {
    if (fillMethod == FillMethod::None) return Span{0.0f, 1.0f};
    if (fillOrigin == FillOrigin::Right) return Span{1.0f - fillAmount_, 1.0f};
    return Span{0.0f, fillAmount_};
}

Rect Image::FilledRect(const Rect& rect) const {
    const Span span = FilledSpan();
    // With x 100, width 200 and a right fill of 0.25, the slice starts at 250 and is 50 wide.
    return Rect{rect.x + rect.width * span.from, rect.y, rect.width * (span.to - span.from), rect.height};
}

}  // namespace engine
