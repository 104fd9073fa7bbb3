// Screen fitting: the safe-area fitter's anchors (top-left origin, y down; the top edge clamped
// onto the screen) and the camera that keeps the field's width in view on any aspect ratio.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/camera.h"
#include "engine/visual/screen.h"
#include "screen/camera_constant_witdth.h"
#include "screen/safe_area.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

class SafeAreaTest : public ::testing::Test {
protected:
    // A canvas on a `width` x `height` screen with the device safe area `area`, and an element
    // filling it with a SafeArea.
    SafeArea& Fit(int width, int height, engine::Rect area) {
        engine::Screen& screen = fx.engine.Extension<engine::Screen>();
        screen.SetSize(width, height);
        screen.SetSafeArea(area);
        engine::GameObject& canvas = fx.engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& root = engine::CreateElement(canvas, "SafeRoot", engine::RectDef::Fill());
        return root.AddComponent<SafeArea>();
    }

    test_support::GameFixture fx;
};

::testing::AssertionResult SameRect(const engine::Rect& a, const engine::Rect& b) {
    const float tolerance = 0.01f;  // pixels
    if (std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.width - b.width) < tolerance &&
        std::abs(a.height - b.height) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << " x " << a.height << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.width << " x " << b.height << ")";
}

TEST_F(SafeAreaTest, TheRootCoversExactlyTheDevicesSafeArea) {
    struct Case {
        const char* device;
        int width, height;
        engine::Rect area;
        engine::Vec2 minAnchor, maxAnchor;
    };
    const Case cases[] = {
        {"no cut-outs", 1080, 1920, {0, 0, 1080, 1920}, {0, 0}, {1, 1}},
        // A notch of 132 px at the top and a home bar of 102 px at the bottom.
        {"notch and home bar", 1080, 2340, {0, 132, 1080, 2106}, {0, 132.0f / 2340.0f}, {1, 2238.0f / 2340.0f}},
        // Held sideways with the notch on the left and rounded corners on the right.
        {"side notch", 2340, 1080, {88, 0, 2208, 1017}, {88.0f / 2340.0f, 0}, {2296.0f / 2340.0f, 1017.0f / 1080.0f}},
    };
    for (const Case& c : cases) {
        SafeArea& fitter = Fit(c.width, c.height, c.area);
        EXPECT_EQ(fitter.safeArea, c.area) << c.device;
        EXPECT_FLOAT_EQ(fitter.minAnchor.x, c.minAnchor.x) << c.device;
        EXPECT_FLOAT_EQ(fitter.minAnchor.y, c.minAnchor.y) << c.device;
        EXPECT_FLOAT_EQ(fitter.maxAnchor.x, c.maxAnchor.x) << c.device;
        EXPECT_FLOAT_EQ(fitter.maxAnchor.y, c.maxAnchor.y) << c.device;
        const auto* rect = fitter.Object().GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->anchorMin, fitter.minAnchor) << c.device;
        EXPECT_EQ(rect->anchorMax, fitter.maxAnchor) << c.device;
        // The physical area on screen is the safe area: the notch stays uncovered at the top.
        EXPECT_TRUE(SameRect(*rect->ScreenRect(), c.area)) << c.device;
    }
}

TEST_F(SafeAreaTest, ASafeAreaReachingAboveTheTopOfTheScreenStopsAtTheTop) {
    // The device claims 60 px above the screen; its bottom edge is 80 px above the screen's.
    SafeArea& fitter = Fit(1080, 1920, {0, -60, 1080, 1900});
    EXPECT_FLOAT_EQ(fitter.minAnchor.y, 0.0f);
    EXPECT_FLOAT_EQ(fitter.maxAnchor.y, 1840.0f / 1920.0f);
    EXPECT_TRUE(SameRect(*fitter.Object().GetComponent<engine::RectTransform>()->ScreenRect(), {0, 0, 1080, 1840}));
}

TEST_F(SafeAreaTest, AnEmptySafeAreaWarnsAndFitsTheWholeScreen) {
    test_support::LogCapture log;
    SafeArea& fitter = Fit(1080, 1920, {540, 960, 0, 0});
    EXPECT_EQ(fitter.minAnchor, (engine::Vec2{0, 0}));
    EXPECT_EQ(fitter.maxAnchor, (engine::Vec2{1, 1}));
    EXPECT_TRUE(log.HasWarningWith("safe area")) << log.All();
}

TEST_F(SafeAreaTest, ItFitsOnceWhenCreated) {
    SafeArea& fitter = Fit(1080, 2340, {0, 132, 1080, 2106});
    engine::Screen& screen = fx.engine.Extension<engine::Screen>();
    screen.SetSize(1080, 1920);  // resets the safe area to the whole screen
    fx.engine.RunFrames(3);
    EXPECT_FLOAT_EQ(fitter.Object().GetComponent<engine::RectTransform>()->anchorMin.y, 132.0f / 2340.0f);
}

TEST_F(SafeAreaTest, WithoutARectangleItWarnsAndStillWorksOutTheAnchors) {
    test_support::LogCapture log;
    engine::Screen& screen = fx.engine.Extension<engine::Screen>();
    screen.SetSafeArea({0, 96, 1080, 1824});
    SafeArea& fitter = fx.engine.CreateObject("Loose").AddComponent<SafeArea>();
    EXPECT_FLOAT_EQ(fitter.minAnchor.y, 0.05f);
    EXPECT_TRUE(log.HasWarningWith("Loose")) << log.All();
}

class CameraFitTest : public ::testing::Test {
protected:
    // A camera with a CameraConstantWitdth on a `width` x `height` screen, started.
    CameraConstantWitdth& Fit(int width, int height) {
        fx.engine.Extension<engine::Screen>().SetSize(width, height);
        engine::GameObject& object = fx.engine.CreateObject("Main Camera");
        object.AddComponent<engine::Camera>();
        CameraConstantWitdth& fit = object.AddComponent<CameraConstantWitdth>();
        fx.engine.RunFrame();
        return fit;
    }

    test_support::GameFixture fx;
};

TEST_F(CameraFitTest, TallerScreensWidenTheViewAndWideOnesStopAtTheFloor) {
    struct Case {
        int width, height;
        float fov;
    };
    const Case cases[] = {
        {1080, 1920, 60.0f},    // 9:16, what the field is laid out for
        {720, 1280, 60.0f},
        {1080, 2340, 73.125f},  // 9:19.5
        {1080, 2160, 67.5f},    // 9:18
        {1536, 2048, 50.0f},    // 3:4: 45 would be enough, the floor holds 50
        {675, 1000, 50.0f},     // exactly where the floor begins
        {1920, 1080, 50.0f},    // landscape
        {100, 2000, 170.0f},    // a window dragged thin: the ceiling keeps the picture the right way out
    };
    for (const Case& c : cases) {
        CameraConstantWitdth& fit = Fit(c.width, c.height);
        EXPECT_FLOAT_EQ(fit.defaultAspect, static_cast<float>(c.width) / static_cast<float>(c.height));
        EXPECT_NEAR(fit.targetFOV, c.fov, 1e-3f) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(fit.Object().GetComponent<engine::Camera>()->fieldOfView, fit.targetFOV);
    }
}

TEST_F(CameraFitTest, TheFieldsWidthStaysInViewOnEveryTallScreen) {
    // At 10 units from the plane, the visible half-width is 10 tan(fov / 2) x aspect: the same
    // as 9:16 at 60 degrees for every screen taller than 9:16.
    const auto halfWidth = [](float fov, float aspect) { return 10.0f * std::tan(glm::radians(fov) / 2.0f) * aspect; };
    const float reference = halfWidth(60.0f, 0.5625f);
    for (const auto& [width, height] : {std::pair{1080, 2340}, std::pair{1080, 2160}, std::pair{1170, 2532}}) {
        CameraConstantWitdth& fit = Fit(width, height);
        EXPECT_GE(halfWidth(fit.targetFOV, fit.defaultAspect), reference - 1e-3f) << width << " x " << height;
    }
    EXPECT_NEAR(reference, 3.248f, 1e-3f);
}

TEST_F(CameraFitTest, AnAuthoredAspectIsTheOneKept) {
    fx.engine.Extension<engine::Screen>().SetSize(1080, 2340);
    engine::GameObject& object = fx.engine.CreateObject("Main Camera");
    object.AddComponent<engine::Camera>();
    fx.engine.Batch([&] { object.AddComponent<CameraConstantWitdth>().targetAspect = 0.5f; });
    fx.engine.RunFrame();
    EXPECT_NEAR(object.GetComponent<engine::Camera>()->fieldOfView, 0.5f * 60.0f * 2340.0f / 1080.0f, 1e-3f);
}

TEST_F(CameraFitTest, AResizedScreenIsFittedAgainAtTheNextFrame) {
    CameraConstantWitdth& fit = Fit(1080, 1920);
    engine::Camera& camera = *fit.Object().GetComponent<engine::Camera>();
    fx.engine.Extension<engine::Screen>().SetSize(1080, 2340);
    fx.engine.RunFrame();
    EXPECT_NEAR(camera.fieldOfView, 73.125f, 1e-3f);
    camera.fieldOfView = 40.0f;  // someone else's change stands while the screen does not change
    fx.engine.RunFrames(3);
    EXPECT_EQ(camera.fieldOfView, 40.0f);
}

TEST_F(CameraFitTest, WithoutACameraItWarnsAndStillWorksOutTheAngle) {
    test_support::LogCapture log;
    fx.engine.Extension<engine::Screen>().SetSize(1080, 2340);
    CameraConstantWitdth& fit = fx.engine.CreateObject("Rig").AddComponent<CameraConstantWitdth>();
    fx.engine.RunFrames(2);
    EXPECT_NEAR(fit.targetFOV, 73.125f, 1e-3f);
    EXPECT_TRUE(log.HasWarningWith("Rig")) << log.All();
}

}  // namespace
