/*
 * Stacks text boxes downwards from the safe area's minimum corner and returns them as a list.
 * CollectOverlay first gathers the active components, then passes one builder to each in turn, so
 * the cursor and the box list carry over between components while the style is reset.
 */
#include "engine/visual/overlay.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/visual/screen.h"

namespace engine {

// Width follows the longest line, height the line count: "ab\nabc" at size 10 gives 18 by 24.
// Empty text still counts as one line.
Vec2 EstimateTextSize(std::string_view text, int fontSize) {
    std::size_t lines = 1;
    std::size_t longest = 0;
    std::size_t current = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u) ++current;
        longest = std::max(longest, current);
    }
    const auto size = static_cast<float>(fontSize);
    return {static_cast<float>(longest) * 0.6f * size, static_cast<float>(lines) * 1.2f * size};
}

OverlayBuilder::OverlayBuilder(Vec2 origin, TextMeasure measure) : measure_(std::move(measure)), cursor_(origin) {
    // Box calls measure_ without checking it, so an empty one is replaced here.
    if (!measure_) measure_ = EstimateTextSize;
}

void OverlayBuilder::Space(float pixels) {
    cursor_.y += pixels;
    gapPending_ = false;  // an explicit gap replaces the automatic one
}

void OverlayBuilder::SetFontSize(int pixels) { fontSize_ = std::max(pixels, 1); }

Rect OverlayBuilder::Box(std::string text) {
    // Added ahead of the next box, so no gap trails the last one.
    if (gapPending_) cursor_.y += kSpacing;
    // Measured before the text is moved into the box.
    const Vec2 textSize = measure_(text, fontSize_);
    const Rect rect{cursor_.x, cursor_.y, textSize.x + 2.0f * kPadding, textSize.y + 2.0f * kPadding};
    boxes_.push_back(OverlayBox{rect, std::move(text), fontSize_});
    cursor_.y += rect.height;
    gapPending_ = true;
    return rect;
}

// Leaves the cursor and any pending gap untouched.
void OverlayBuilder::Box(Rect rect, std::string text) { boxes_.push_back(OverlayBox{rect, std::move(text), fontSize_}); }

std::vector<OverlayBox> CollectOverlay(Engine& engine, const TextMeasure& measure) {
    const Rect safe = engine.Extension<Screen>().SafeArea();
    OverlayBuilder builder(safe.Min(), measure);
    // Walk handles, not pointers: a component's overlay step may destroy or create objects.
    std::vector<Ref<OverlayComponent>> drawers;
    for (OverlayComponent* drawer : engine.FindObjectsOfType<OverlayComponent>())
        if (drawer->IsCreated() && drawer->Object().ActiveInHierarchy()) drawers.push_back(RefTo(*drawer));
    for (const Ref<OverlayComponent>& ref : drawers) {
        OverlayComponent* drawer = ref.Get();
        // Checked again, since an earlier drawer's step may have destroyed or deactivated this
        // one.
        if (drawer == nullptr || drawer->Object().IsDestroying() || !drawer->Object().ActiveInHierarchy()) continue;
        builder.ResetStyle();
        drawer->OnOverlay(builder);
    }
    return builder.Boxes();
}

}  // namespace engine
