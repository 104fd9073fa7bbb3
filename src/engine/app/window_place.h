#pragma once
// Where the game's window stood and how big it was, kept in the save so that the next windowed
// start opens it there (headless runs neither read nor write it). Four ints under "window_x",
// "window_y" (the window's top-left corner in SDL's desktop coordinates), "window_width" and
// "window_height" (its size in window coordinates). The windowed loop notes the place whenever the
// window moves or is resized (in memory: on disk with the next save) and in every save step;
// a maximised, full-screen or minimised window is not noted, so the next start gets the last
// ordinary place.

#include <optional>
#include <vector>

namespace engine {

class KeyValueStore;

struct WindowPlace {
    int x = 0, y = 0;           // top-left corner
    int width = 0, height = 0;  // size
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// The usable area of one display, in the same coordinates.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest and largest sizes and the farthest corner a saved place may name; anything past
// them is no place a window was ever in.
inline constexpr int kSmallestWindowSide = 100;
inline constexpr int kLargestWindowSide = 32768;
inline constexpr int kFarthestWindowCorner = 1'000'000;

// The place saved in `store`, or nothing: quietly when none was ever saved (no key), with a warning
// when the keys are there but unusable (one missing, not an int, a size or corner past the limits
// above); the keys are left as they are, and the next noted place replaces them.
std::optional<WindowPlace> ReadWindowPlace(KeyValueStore& store);
// Writes `place` under the four keys (in memory until the store's next flush).
void SaveWindowPlace(KeyValueStore& store, const WindowPlace& place);

// `saved` moved and shrunk as little as it takes to lie whole on a display that exists: the one it
// overlaps most, or the first when it overlaps none (its display was unplugged). Nothing when
// there is no display with an area.
std::optional<WindowPlace> FitWindowPlace(const WindowPlace& saved, const std::vector<DisplayArea>& displays);

}  // namespace engine
