// The screen's size and safe area, and the defaults headless runs see.

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/visual/screen.h"
#include "support/log_capture.h"

namespace {

using engine::Rect;
using engine::Screen;

TEST(Screen, DefaultsToAFullPortraitScreenPerEngine) {
    engine::Engine a;
    engine::Engine b;
    Screen& screen = a.Extension<Screen>();
    EXPECT_EQ(screen.Width(), 1080);
    EXPECT_EQ(screen.Height(), 1920);
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 1080, 1920}));
    screen.SetSize(720, 1280);
    EXPECT_EQ(b.Extension<Screen>().Width(), 1080);
    EXPECT_EQ(&a.Extension<Screen>(), &screen);
}

TEST(Screen, ANewSizeResetsTheSafeAreaWhichIsKeptAsGiven) {
    Screen screen;
    // A notch reported as reaching above the top of the screen stays as the device says.
    screen.SetSafeArea({0, -20, 1080, 1860});
    EXPECT_EQ(screen.SafeArea(), (Rect{0, -20, 1080, 1860}));
    screen.SetSize(1170, 2532);
    EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 1170, 2532}));
    EXPECT_FLOAT_EQ(screen.Aspect(), 1170.0f / 2532.0f);
}

TEST(Screen, AnEmptyWindowCountsAsOnePixelWithAWarning) {
    test_support::LogCapture log;
    Screen screen;
    screen.SetSize(0, -5);
    EXPECT_EQ(screen.Width(), 1);
    EXPECT_EQ(screen.Height(), 1);
    EXPECT_TRUE(log.HasWarningWith("[screen]")) << log.All();
}

}  // namespace
