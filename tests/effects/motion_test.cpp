// The moving decorations: the spins (about local y, about local x/y/z, about the forward axis,
// clockwise on screen for a negative hero-picture speed), all in game time and in the object's
// own frame, and the camera rig's diagonal placement.

#include <gtest/gtest.h>

#include <cmath>

#include "effects/camera_zoom.h"
#include "effects/hero_image.h"
#include "effects/rotate_cube.h"
#include "effects/rotate_objects.h"
#include "effects/swing_objects.h"
#include "engine/core/engine.h"
#include "support/game_fixture.h"

namespace {

// Quaternions q and -q are the same rotation; compare what they do to the three axes.
::testing::AssertionResult SameRotation(const engine::Quat& actual, const engine::Quat& expected) {
    for (const engine::Vec3 axis : {engine::Vec3{1, 0, 0}, engine::Vec3{0, 1, 0}, engine::Vec3{0, 0, 1}}) {
        const engine::Vec3 a = actual * axis;
        const engine::Vec3 e = expected * axis;
        if (glm::length(a - e) > 1e-4f)
            return ::testing::AssertionFailure() << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") goes to ("
                                                 << a.x << ", " << a.y << ", " << a.z << "), expected (" << e.x << ", "
                                                 << e.y << ", " << e.z << ")";
    }
    return ::testing::AssertionSuccess();
}

class MotionTest : public ::testing::Test {
protected:
    template <class T, class Setup>
    T& Make(Setup setup, engine::Quat start = engine::kIdentityRotation) {
        engine::GameObject& object = fx.engine.CreateObject("Decoration");
        object.SetLocalRotation(start);
        T* made = nullptr;
        fx.engine.Batch([&] {
            made = &object.AddComponent<T>();
            setup(*made);
        });
        return *made;
    }

    test_support::GameFixture fx;
};

TEST_F(MotionTest, ConstructionDefaults) {
    EXPECT_EQ(RotateCube{}.speed, 10.0f);
    const RotateObjects objects;
    EXPECT_EQ(engine::Vec3(objects.speedX, objects.speedY, objects.speedZ), engine::Vec3(0.0f));
    EXPECT_TRUE(HeroImage{}.canRotate);
    EXPECT_EQ(HeroImage{}.speed, -200.0f);
    EXPECT_EQ(CameraZoom{}.position, 1.0f);
}

TEST_F(MotionTest, SpinsByTheirSpeedTimesGameTime) {
    struct Case {
        const char* what;
        engine::Vec3 speeds;  // degrees per second about local x, y, z
        int frames;
    };
    const Case cases[] = {
        {"RotateCube", {0, 90, 0}, 60},        {"RotateCube", {0, -45, 0}, 120},
        {"RotateObjects", {30, 0, 0}, 90},     {"RotateObjects", {0, 0, 60}, 45},
        {"RotateObjects", {0, -120, 0}, 30},   {"HeroImage", {0, 0, -200}, 27},
        {"HeroImage", {0, 0, 360}, 60},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        engine::GameObject* object = nullptr;
        if (what == "RotateCube") {
            object = &Make<RotateCube>([&](RotateCube& r) { r.speed = c.speeds.y; }).Object();
        } else if (what == "RotateObjects") {
            object = &Make<RotateObjects>([&](RotateObjects& r) {
                r.speedX = c.speeds.x;
                r.speedY = c.speeds.y;
                r.speedZ = c.speeds.z;
            }).Object();
        } else {
            object = &Make<HeroImage>([&](HeroImage& r) { r.speed = c.speeds.z; }).Object();
        }
        fx.engine.RunFrames(c.frames);
        const engine::Vec3 turned = c.speeds * (static_cast<float>(c.frames) / 60.0f);
        EXPECT_TRUE(SameRotation(object->LocalRotation(), engine::EulerDegrees(turned)))
            << what << " at (" << c.speeds.x << ", " << c.speeds.y << ", " << c.speeds.z << ") for " << c.frames << " frames";
        fx.engine.Destroy(*object);
        fx.engine.RunFrame();
    }
}

TEST_F(MotionTest, TurnsAboutItsOwnAxesNotTheWorlds) {
    // Lying on its side (turned 90 degrees in the play plane), the cube's own vertical axis is
    // world -x; a quarter turn about it must not be a turn about world y.
    const engine::Quat lying = engine::EulerDegrees({0, 0, 90});
    RotateCube& cube = Make<RotateCube>([](RotateCube& r) { r.speed = 90.0f; }, lying);
    fx.engine.RunFrames(60);
    EXPECT_TRUE(SameRotation(cube.Object().LocalRotation(), lying * engine::EulerDegrees({0, 90, 0})));
    EXPECT_FALSE(SameRotation(cube.Object().LocalRotation(), engine::EulerDegrees({0, 90, 0}) * lying));
}

TEST_F(MotionTest, AHeroPictureAtNegativeSpeedTurnsClockwiseOnScreen) {
    // The camera looks along +z with +x right and +y up: clockwise takes "right" to "down".
    HeroImage& hero = Make<HeroImage>([](HeroImage&) {});
    fx.engine.RunFrames(27);  // 0.45 s at -200 degrees per second: a quarter turn
    const engine::Vec3 right = hero.Object().Rotation() * engine::Vec3{1, 0, 0};
    EXPECT_NEAR(right.x, 0.0f, 1e-4f);
    EXPECT_NEAR(right.y, -1.0f, 1e-4f);
}

TEST_F(MotionTest, HeldStillWhenItMayNotRotateAndWhenGameTimeStands) {
    HeroImage& held = Make<HeroImage>([](HeroImage& h) { h.canRotate = false; });
    RotateObjects& frozen = Make<RotateObjects>([](RotateObjects& r) { r.speedX = r.speedY = r.speedZ = 50.0f; });
    fx.engine.RunFrame();
    const engine::Quat frozenAt = frozen.Object().LocalRotation();
    fx.engine.GetTime().SetTimeScale(0.0f);
    fx.engine.RunFrames(30);
    EXPECT_TRUE(SameRotation(held.Object().LocalRotation(), engine::kIdentityRotation));
    EXPECT_TRUE(SameRotation(frozen.Object().LocalRotation(), frozenAt));
    held.canRotate = true;
    fx.engine.GetTime().SetTimeScale(1.0f);
    fx.engine.RunFrames(27);
    EXPECT_TRUE(SameRotation(held.Object().LocalRotation(), engine::EulerDegrees({0, 0, -90})));
}

TEST_F(MotionTest, AdjustSpeedTakesOverFromTheNextFrame) {
    RotateCube& cube = Make<RotateCube>([](RotateCube& r) { r.speed = 60.0f; });
    fx.engine.RunFrames(30);  // 30 degrees
    cube.AdjustSpeed(-120.0f);
    EXPECT_EQ(cube.speed, -120.0f);
    fx.engine.RunFrames(15);  // -30 degrees
    EXPECT_TRUE(SameRotation(cube.Object().LocalRotation(), engine::kIdentityRotation));
}

TEST_F(MotionTest, CameraZoomPlacesItsObjectOnTheDiagonalOfItsParent) {
    engine::GameObject& rig = fx.engine.CreateObject("Rig");
    rig.SetPosition({10.0f, -5.0f, 0.0f});
    engine::GameObject& camera = fx.engine.CreateObject("Camera", &rig);
    CameraZoom& zoom = camera.AddComponent<CameraZoom>();
    fx.engine.RunFrame();
    EXPECT_EQ(camera.LocalPosition(), (engine::Vec3{-1.0f, 1.0f, 1.0f}));

    zoom.AdjustPosition(2.5f);
    EXPECT_EQ(camera.LocalPosition(), (engine::Vec3{-1.0f, 1.0f, 1.0f})) << "it moves at the next frame";
    fx.engine.RunFrame();
    EXPECT_EQ(camera.LocalPosition(), (engine::Vec3{-2.5f, 2.5f, 2.5f}));
    EXPECT_EQ(camera.Position(), (engine::Vec3{7.5f, -2.5f, 2.5f}));

    camera.SetLocalPosition({0.0f, 0.0f, 0.0f});  // something else moves it: the next frame puts it back
    fx.engine.RunFrame();
    EXPECT_EQ(camera.LocalPosition(), (engine::Vec3{-2.5f, 2.5f, 2.5f}));
}

}  // namespace

namespace {

// The swipe hint's hand: a sine swing about where it was placed, along the parent's x, in game time.
TEST_F(MotionTest, ASwingSlidesAboutItsStartAlongXAndStandsWithGameTime) {
    engine::GameObject& parent = fx.engine.CreateObject("Hero");
    parent.SetPosition(engine::Vec3{3.0f, -5.0f, 0.0f});
    engine::GameObject& hand = fx.engine.CreateObject("Hand", &parent);
    hand.SetLocalPosition(engine::Vec3{1.0f, 2.0f, 0.0f});
    fx.engine.Batch([&] {
        SwingObjects& swing = hand.AddComponent<SwingObjects>();
        swing.amplitude = 0.5f;
        swing.period = 2.0f;
    });
    fx.engine.RunFrame();  // its first frame: the swing starts at its start
    struct Case {
        int frames;   // more frames after the last row
        float localX;
    };
    const Case cases[] = {{30, 1.5f}, {30, 1.0f}, {30, 0.5f}, {30, 1.0f}, {60, 1.0f}};
    for (const Case& c : cases) {
        fx.engine.RunFrames(c.frames);
        EXPECT_NEAR(hand.LocalPosition().x, c.localX, 1e-3f) << "after " << fx.engine.GetTime().TimeSinceStart() << " s";
        EXPECT_FLOAT_EQ(hand.LocalPosition().y, 2.0f);
    }
    fx.engine.RunFrames(30);  // 3.5 s: at the far left
    ASSERT_NEAR(hand.LocalPosition().x, 0.5f, 1e-3f);
    fx.engine.GetTime().SetTimeScale(0.0f);
    fx.engine.RunFrames(45);
    EXPECT_NEAR(hand.LocalPosition().x, 0.5f, 1e-3f) << "game time stands";
    EXPECT_NEAR(hand.Position().x, 3.5f, 1e-3f) << "it swings in its parent's frame";
}

}  // namespace
