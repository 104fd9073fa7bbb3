// The window's remembered place: what a save's four keys read as, and how a saved place is brought
// onto the displays there are now.

#include "engine/app/window_place.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "support/log_capture.h"

namespace engine {
namespace {

TEST(WindowPlace, ASavedPlaceReadsBackAndUnusableOnesAreIgnoredWithAWarning) {
    const WindowPlace usual{120, 80, 540, 960};
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, StoredValue>> rows;
        std::optional<WindowPlace> read;
        int warnings;
    };
    // Builds the four keys in one go. Each parameter is a StoredValue rather than an integer, so a
    // case can put a text where a number belongs.
    const auto rows = [](StoredValue x, StoredValue y, StoredValue w, StoredValue h) {
        return std::vector<std::pair<std::string, StoredValue>>{
            {"window_x", x}, {"window_y", y}, {"window_width", w}, {"window_height", h}};
    };
    using I = std::int64_t;
    // No rows at all is a normal first start and gives no warning, while three keys of four give
    // one. I{1} << 40 is shifted as a 64-bit value and is 1099511627776, which a 32-bit int cannot
    // hold. The negative position is valid, since a display may lie left of or above the first.
    const Case cases[] = {
        {"never saved", {}, std::nullopt, 0},
        {"saved", rows(I{120}, I{80}, I{540}, I{960}), usual, 0},
        {"on a display left of the first", rows(I{-1800}, I{-200}, I{540}, I{960}), WindowPlace{-1800, -200, 540, 960}, 0},
        {"a key missing", {{"window_x", I{120}}, {"window_y", I{80}}, {"window_width", I{540}}}, std::nullopt, 1},
        {"a text", rows(I{120}, std::string("top"), I{540}, I{960}), std::nullopt, 2},  // the store warns too
        {"too small", rows(I{120}, I{80}, I{0}, I{960}), std::nullopt, 1},
        {"negative size", rows(I{120}, I{80}, I{540}, I{-960}), std::nullopt, 1},
        {"too large", rows(I{120}, I{80}, I{540}, I{100000}), std::nullopt, 1},
        {"past 32 bits", rows(I{120}, I{80}, I{1} << 40, I{960}), std::nullopt, 2},
        {"far off", rows(I{50'000'000}, I{80}, I{540}, I{960}), std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture and the store are made anew for each case, so the count below covers that
        // case's read alone.
        test_support::LogCapture log;
        MemoryStore store;
        for (const auto& [key, value] : c.rows) store.PutRaw(key, value);
        EXPECT_EQ(ReadWindowPlace(store), c.read);
        EXPECT_EQ(log.Count("warning"), c.warnings) << log.All();
    }
}

TEST(WindowPlace, AWrittenPlaceReadsBack) {
    MemoryStore store;
    const WindowPlace place{-30, 12, 600, 1000};
    SaveWindowPlace(store, place);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(ReadWindowPlace(store), place);
}

TEST(WindowPlace, ASavedPlaceIsBroughtWholeOntoADisplayThatExists) {
    // The laptop covers x from 0 to 1920. The other display touches its left edge, covering x from
    // -1280 to 0, and is 1024 high.
    const DisplayArea laptop{0, 0, 1920, 1080};
    const DisplayArea left{-1280, 0, 1280, 1024};
    struct Case {
        const char* what;
        WindowPlace saved;
        std::vector<DisplayArea> displays;
        std::optional<WindowPlace> fitted;
    };
    // Size is kept where it fits and the position is clamped: 1700 + 540 passes 1920, so x becomes
    // 1920 - 540 = 1380, and y becomes 1080 - 960 = 120. The window at x -300 has 300 columns on
    // the left display and 240 on the laptop, so it goes left, to 0 - 540 = -540. With no overlap
    // at all, the first display is taken.
    const Case cases[] = {
        {"inside: kept", {100, 50, 540, 960}, {laptop}, WindowPlace{100, 50, 540, 960}},
        {"partly off the right and bottom: moved in", {1700, 400, 540, 960}, {laptop}, WindowPlace{1380, 120, 540, 960}},
        {"taller than the display: shrunk and moved in", {100, -50, 540, 1400}, {laptop}, WindowPlace{100, 0, 540, 1080}},
        {"on the second display: kept there", {-1000, 20, 540, 960}, {laptop, left}, WindowPlace{-1000, 20, 540, 960}},
        {"mostly on the second display: moved onto it", {-300, 20, 540, 960}, {laptop, left}, WindowPlace{-540, 20, 540, 960}},
        {"its display unplugged: onto the first", {-1000, 20, 540, 960}, {laptop}, WindowPlace{0, 20, 540, 960}},
        {"a display without area is none", {100, 50, 540, 960}, {DisplayArea{0, 0, 0, 0}}, std::nullopt},
        {"no display", {100, 50, 540, 960}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitWindowPlace(c.saved, c.displays), c.fitted);
    }
}

}  // namespace
}  // namespace engine
