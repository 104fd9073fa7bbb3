#pragma once
// The immediate-mode overlay: boxes of text drawn over everything in screen pixels (debug
// readouts such as the frame rate). Nothing is kept between frames: once per drawn frame the
// drawing layer calls CollectOverlay(engine), which asks every overlay component to describe its
// boxes through an OverlayBuilder, and draws the boxes it returns. Headless runs draw nothing,
// so they never call it; tests call it to read the boxes.
//
// Layout. The builder lays boxes out in one vertical column starting at the safe area's top-left
// corner: each box goes below the previous one, Space() leaves a gap. Components are asked in
// tree order (each object's components in the order they were added) and continue the same
// column, so two readouts never overlap. Style changes (SetFontSize) last until the end of the
// component's own OnOverlay; the next component starts with the default style.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/visual/rect.h"

namespace engine {

class Engine;

// One box: a background rectangle in screen pixels with its text centred inside.
struct OverlayBox {
    Rect rect{};
    std::string text{};
    int fontSize = 0;
    friend bool operator==(const OverlayBox&, const OverlayBox&) = default;
};

// Size in pixels of `text` drawn at `fontSize`; the drawing layer passes its font's measure.
using TextMeasure = std::function<Vec2(std::string_view text, int fontSize)>;

// A font-free estimate for headless use: 0.6 font sizes per character, 1.2 font sizes per line.
[[nodiscard]] Vec2 EstimateTextSize(std::string_view text, int fontSize);

class OverlayBuilder {
public:
    static constexpr int kDefaultFontSize = 24;
    static constexpr float kPadding = 6.0f;  // pixels between a box's edge and its text
    static constexpr float kSpacing = 4.0f;  // pixels between consecutive boxes of the column

    // A column starting at `origin` (screen pixels) measuring text with `measure`.
    OverlayBuilder(Vec2 origin, TextMeasure measure);

    // Leaves `pixels` of empty space below the last box.
    void Space(float pixels);
    // Font size of the boxes that follow (pixels; values below 1 count as 1).
    void SetFontSize(int pixels);
    [[nodiscard]] int FontSize() const { return fontSize_; }
    // A box sized to its text (plus padding) at the next place in the column. Returns its rect.
    Rect Box(std::string text);
    // A box at an explicit rectangle, outside the column (the column does not move).
    void Box(Rect rect, std::string text);
    // Where the next box of the column goes (its top-left corner).
    [[nodiscard]] Vec2 Cursor() const { return cursor_; }
    // Every box so far, in the order they were made (the drawing order).
    [[nodiscard]] const std::vector<OverlayBox>& Boxes() const { return boxes_; }
    // Resets the style to the defaults (CollectOverlay does this between components).
    void ResetStyle() { fontSize_ = kDefaultFontSize; }

private:
    TextMeasure measure_;
    Vec2 cursor_;
    int fontSize_ = kDefaultFontSize;
    bool gapPending_ = false;  // spacing goes between boxes, not before the first
    std::vector<OverlayBox> boxes_;
};

// A component that draws in the overlay: OnOverlay runs once per collected frame while the
// component is created and its object active in the hierarchy and not being destroyed.
class OverlayComponent : public Component {
public:
    // Describes this frame's boxes of this component.
    virtual void OnOverlay(OverlayBuilder& builder) = 0;
};

// Runs one overlay pass over every overlay component of `engine` (see the top of this file) and
// returns the boxes to draw, in drawing order.
[[nodiscard]] std::vector<OverlayBox> CollectOverlay(Engine& engine, const TextMeasure& measure = EstimateTextSize);

}  // namespace engine
