/*
 * Keeps the window's place as four integers in the save and makes a saved place usable on the
 * displays there are now. Reading is all or nothing: a place comes back only when the four keys
 * are present and their values lie within the limits. It can still lie off every display, so
 * fitting is a separate step, which picks one display, shrinks the window to it and then moves it
 * inside.
 */
#include "engine/app/window_place.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/store/key_value_store.h"

namespace engine {

namespace {

constexpr std::array<const char*, 4> kKeys = {"window_x", "window_y", "window_width", "window_height"};

// The overlap of a place and a display, in square units (0 when apart).
std::int64_t Overlap(const WindowPlace& place, const DisplayArea& display) {
    const std::int64_t width = std::min<std::int64_t>(std::int64_t{place.x} + place.width, std::int64_t{display.x} + display.width) -
                               std::max(place.x, display.x);
    const std::int64_t height = std::min<std::int64_t>(std::int64_t{place.y} + place.height, std::int64_t{display.y} + display.height) -
                                std::max(place.y, display.y);
    // Both sides are tested because two negative gaps would multiply to a positive area.
    return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

std::optional<WindowPlace> ReadWindowPlace(KeyValueStore& store) {
    int present = 0;
    for (const char* key : kKeys) present += store.HasKey(key) ? 1 : 0;
    if (present == 0) return std::nullopt;
    if (present < static_cast<int>(kKeys.size())) {
        spdlog::warn("[app] the save holds only some of the window's place (window_x, window_y, window_width, window_height); the window opens at its usual place");
        return std::nullopt;
    }
    // A value that is no int reads as this, which no check below lets through.
    constexpr int kUnreadable = std::numeric_limits<int>::min();
    const WindowPlace place{store.GetInt(kKeys[0], kUnreadable), store.GetInt(kKeys[1], kUnreadable),
                            store.GetInt(kKeys[2], kUnreadable), store.GetInt(kKeys[3], kUnreadable)};
    const auto side = [](int v) { return v >= kSmallestWindowSide && v <= kLargestWindowSide; };
    // Compared with both limits rather than through abs, which is undefined for the lowest int,
    // the very value an unreadable key gives.
    const auto corner = [](int v) { return v >= -kFarthestWindowCorner && v <= kFarthestWindowCorner; };
    if (!side(place.width) || !side(place.height) || !corner(place.x) || !corner(place.y)) {
        spdlog::warn("[app] the saved window place ({}, {}, {} x {}) is no place a window can be; the window opens at "
                     "its usual place",
                     place.x, place.y, place.width, place.height);
        return std::nullopt;
    }
    return place;
}

void SaveWindowPlace(KeyValueStore& store, const WindowPlace& place) {
    store.SetInt(kKeys[0], place.x);
    store.SetInt(kKeys[1], place.y);
    store.SetInt(kKeys[2], place.width);
    store.SetInt(kKeys[3], place.height);
}

std::optional<WindowPlace> FitWindowPlace(const WindowPlace& saved, const std::vector<DisplayArea>& displays) {
    const DisplayArea* best = nullptr;
    // Below any overlap, so that the first display with an area is taken even at 0; the strict
    // comparison then keeps the earlier one on a tie.
    std::int64_t bestOverlap = -1;
    for (const DisplayArea& display : displays) {
        if (display.width <= 0 || display.height <= 0) continue;
        const std::int64_t overlap = Overlap(saved, display);
        if (overlap > bestOverlap) {
            best = &display;
            bestOverlap = overlap;
        }
    }
    if (best == nullptr) return std::nullopt;
    WindowPlace fitted = saved;
    // Size goes first: a width no larger than the display's keeps clamp's upper bound from falling
    // below its lower one. A window 800 wide at x 1800 on a display 1920 wide at x 0 ends at x
    // 1120 (1920 - 800).
    fitted.width = std::min(saved.width, best->width);
    fitted.height = std::min(saved.height, best->height);
    fitted.x = std::clamp(saved.x, best->x, best->x + best->width - fitted.width);
    fitted.y = std::clamp(saved.y, best->y, best->y + best->height - fitted.height);
    return fitted;
}

}  // namespace engine
