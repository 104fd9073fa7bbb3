// Pointer routing through the real camera and physics: a drag on a hero's collider, and an
// interface element covering the same spot.

#include <gtest/gtest.h>

#include "engine/input/world_picker.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/visual/camera.h"
#include "engine/visual/screen.h"
#include "input_test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Presses real screen pixels and checks which pointer steps reach a hero's collider through the
// camera and the physics world. SetUp installs the camera picker, places the hero in view and runs
// one frame before turning the hero's position into heroPixel, which the tests press. Each test
// then alternates input calls with Frame(), since steps are delivered by frames, and reads them
// from the log on the hero. The canvas starts empty, so nothing covers the hero until a test adds
// a panel.
class CameraPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem(&input);
        input.SetWorldPicker(engine::CameraWorldPicker(engine));
        engine::GameObject& cam = engine.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.SetPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>();
        engine::PhysicsWorld::Of(engine);
        hero = &engine.CreateObject("Hero");
        hero->SetPosition({0, -3, 0});
        hero->AddComponent<engine::BoxCollider2D>().SetSize({1, 1});
        log = &hero->AddComponent<input_test::PointerLog>();
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine.RunFrame();
        heroPixel = engine::Camera::Main(engine)->WorldToScreenPoint(hero->Position());
    }
    void Frame() { engine.RunFrame(); }

    engine::Engine engine;
    engine::InputSystem input;
    engine::GameObject* hero = nullptr;
    engine::GameObject* canvas = nullptr;
    input_test::PointerLog* log = nullptr;
    Vec2 heroPixel{};
};

TEST_F(CameraPickerTest, ADragOnAColliderDeliversBeginDragAndEndWithPositions) {
    input.PointerDown(1, heroPixel);
    Frame();
    input.PointerMove(1, heroPixel + Vec2(30, 0));
    Frame();
    input.PointerMove(1, heroPixel + Vec2(60, 0));
    Frame();
    input.PointerUp(1, heroPixel + Vec2(60, 0));
    Frame();
    // The press alone logs nothing; the first move begins the drag. A finished drag ends with end
    // and exit, without a click.
    ASSERT_EQ(log->Steps(), (std::vector<std::string>{"begin", "drag", "drag", "end", "exit"}));
    EXPECT_EQ(log->seen[1].position, heroPixel + Vec2(30, 0));
    EXPECT_EQ(log->seen[2].position, heroPixel + Vec2(60, 0));
    // The release repeats the last position, so end reports the same 60 pixel offset, while
    // pressPosition still holds the original pixel.
    EXPECT_EQ(log->seen[3].position, heroPixel + Vec2(60, 0));
    EXPECT_EQ(log->seen[3].pressPosition, heroPixel);
    // The finger's point on the play plane, as a hero following it would use.
    const Vec3 world = engine::Camera::Main(engine)->ScreenToWorldPoint(log->seen[2].position);
    // The pointer went 60 pixels right of the hero, so its world point must lie at a larger x, on
    // z = 0 although the camera stands at z = -10.
    EXPECT_GT(world.x, hero->Position().x);
    EXPECT_NEAR(world.z, 0.0f, 1e-4f);
}

TEST_F(CameraPickerTest, APointerOverAnInterfaceElementNeverReachesTheColliderUnderIt) {
    engine::GameObject& panel = engine::CreateElement(*canvas, "Panel", engine::RectDef::Fill());
    panel.AddComponent<engine::Image>();  // catches the pointer over the whole canvas
    Frame();
    input.PointerDown(1, heroPixel);
    Frame();
    input.PointerUp(1, heroPixel);
    Frame();
    EXPECT_TRUE(log->seen.empty());
    // With the panel off, a new pointer at the same pixel does click the hero, which proves that
    // the panel alone kept the first one away.
    panel.SetActive(false);
    input.PointerDown(2, heroPixel);
    Frame();
    input.PointerUp(2, heroPixel);
    Frame();
    EXPECT_EQ(log->Steps(), (std::vector<std::string>{"click", "exit"}));
}

}  // namespace
