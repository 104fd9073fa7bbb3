// Image fill: the amount is clamped, and the shown part follows the fill origin.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"

namespace {

using engine::FillMethod;
using engine::FillOrigin;
using engine::Image;
using engine::Rect;

// Checks that a fill amount stays within 0 to 1 and that it cuts the right part out of a given
// rectangle. The fill is plain arithmetic on the image's fields, so a bare engine without a canvas
// is enough.
TEST(Image, FillAmountIsClampedToZeroOne) {
    engine::Engine engine;
    Image& image = engine.CreateObject("Bar").AddComponent<Image>();
    EXPECT_EQ(image.FillAmount(), 1.0f);
    // NaN needs its own case: every comparison with it is false, so a simple range check would let
    // it through, and it must end as 0.
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {1.7f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const auto& [given, kept] : cases) {
        image.SetFillAmount(given);
        EXPECT_EQ(image.FillAmount(), kept) << given;
    }
}

TEST(Image, FilledRectFollowsMethodAndOrigin) {
    engine::Engine engine;
    Image& image = engine.CreateObject("Bar").AddComponent<Image>();
    const Rect rect{100, 50, 400, 20};
    image.SetFillAmount(0.25f);
    EXPECT_EQ(image.FilledRect(rect), rect) << "no fill method: the whole picture";
    image.fillMethod = FillMethod::Horizontal;
    EXPECT_EQ(image.FilledRect(rect), (Rect{100, 50, 100, 20}));
    image.fillOrigin = FillOrigin::Right;
    // A quarter of 400 is 100 wide; filled from the right it starts at 100 + 400 - 100 = 400. The
    // span is the same cut as fractions, 1 - 0.25 = 0.75 to 1.
    EXPECT_EQ(image.FilledRect(rect), (Rect{400, 50, 100, 20}));
    EXPECT_EQ(image.FilledSpan().from, 0.75f);
    EXPECT_EQ(image.FilledSpan().to, 1.0f);
}

}  // namespace
