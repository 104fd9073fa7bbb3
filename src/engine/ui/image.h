#pragma once
// An interface picture: a sprite (or a plain colour box when the sprite is empty) filling its
// element's rectangle, optionally cut to a fraction of its width (progress bars, timers).

#include "engine/ui/graphic.h"
#include "engine/visual/rect.h"
#include "engine/visual/sprite.h"

namespace engine {

enum class FillMethod {
    None,        // the whole picture shows
    Horizontal,  // only FillAmount() of the width shows, from `fillOrigin`
};

enum class FillOrigin { Left, Right };

class Image final : public Graphic {
public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;

    // The shown fraction of the width with a horizontal fill, in [0, 1] (1 until set).
    [[nodiscard]] float FillAmount() const { return fillAmount_; }
    // Sets the fill amount, clamped to [0, 1] (a NaN counts as 0).
    void SetFillAmount(float amount);

    struct Span {
        float from = 0.0f, to = 1.0f;
    };
    // The part of the picture to show, as fractions of its width: [from, to] inside [0, 1]
    // ([0, 1] without a fill; [1 - amount, 1] for a fill from the right).
    [[nodiscard]] Span FilledSpan() const;
    // The part of `rect` (this element's screen rectangle) that shows, after the fill.
    [[nodiscard]] Rect FilledRect(const Rect& rect) const;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
