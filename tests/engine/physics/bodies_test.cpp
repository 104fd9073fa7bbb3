// Bodies and their objects: moves by code teleport bodies, steps write poses back, scale changes
// resize shapes, and the body settings (gravity scale, impulses, forces, locks, type, mass) act as
// the game relies on. Time scale 0 runs no steps.

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/template.h"
#include "support/log_capture.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::AxisLocks;
using engine::ForceMode;
using engine::Rigidbody2D;
using engine::Rigidbody2DDef;

// Checks that engine objects and their physics bodies agree in both directions, then how settings,
// bad input and paused time affect bodies. Most tests share a fixture whose helpers build an
// object with a collider and, unless the body type is nullopt, a Rigidbody2D; Steps then advances
// the simulation. Expected values come from plain mechanics over a known number of steps, and
// exact comparisons are kept for values that must not change at all. The last tests build their
// own engine and world to check ownership and lifetime.
constexpr float kExact = 1e-4f;
// Length of one physics step in seconds, so Steps(50) is one second.
constexpr float kDt = 0.02f;

// Finds the lower edge of the first collider above y = -20 at this x, reaching up to y = 80. A
// miss gives NAN, which fails any EXPECT_NEAR, so a vanished collider cannot pass as a position.
float RayUp(engine::PhysicsWorld& world, float x) {
    const auto hit = world.Raycast(Vec2{x, -20.0f}, Vec2{0.0f, 1.0f}, 100.0f);
    return hit ? hit->point.y : NAN;
}

// ---- objects and bodies in step ----

TEST_F(PhysicsTest, MovingAnObjectOrItsParentMovesItsCollider) {
    GameObject& parent = engine.CreateObject("Parent");
    GameObject& child = Circle("Child", Vec2{0, 0}, 0.5f, std::nullopt);
    child.SetParent(&parent);
    child.SetLocalPosition(Vec3{1, 0, 0});
    // No step runs between the move and the ray, so the collider must follow at once. Its radius
    // is 0.5, which puts the lower edge half a unit below the centre.
    EXPECT_NEAR(RayUp(world, 1.0f), -0.5f, kExact);
    parent.SetPosition(Vec3{0, 3, 0});
    EXPECT_NEAR(RayUp(world, 1.0f), 2.5f, kExact);
    parent.SetRotation(engine::EulerDegrees(Vec3{0, 0, 90}));  // the child swings to (0, 4)
    EXPECT_TRUE(std::isnan(RayUp(world, 1.0f)));
    EXPECT_NEAR(RayUp(world, 0.0f), 3.5f, kExact);
}

TEST_F(PhysicsTest, TeleportedBodyFallsFromItsNewPlaceAndKeepsItsZ) {
    GameObject& ball = Circle("Ball", Vec2{0, 0}, 0.5f, BodyType::Dynamic);
    auto& body = *ball.GetComponent<Rigidbody2D>();
    ball.SetPosition(Vec3{2, 10, 3});
    EXPECT_EQ(body.Position(), (Vec2{2, 10}));
    Steps(50);  // one second of free fall
    // This is the exact curve, 10 - 4.905 = 5.095. Updating speed before position in 50 steps
    // falls about 5.003 instead, which the tolerance of 0.15 allows.
    const float expected = 10.0f - 0.5f * 9.81f * 1.0f;
    EXPECT_NEAR(ball.Position().y, expected, 0.15f);  // Box2D integrates in steps: within a step's fall
    EXPECT_EQ(ball.Position().x, 2.0f);
    EXPECT_EQ(ball.Position().z, 3.0f);
    EXPECT_NEAR(body.Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body.Speed(), 9.81f, 1e-3f);
}

TEST_F(PhysicsTest, SpinningBodyTurnsItsObjectAboutZ) {
    world.SetGravity(Vec2{0, 0});
    GameObject& box = Box("Box", Vec2{0, 0}, Vec2{1, 1}, BodyType::Dynamic);
    auto& body = *box.GetComponent<Rigidbody2D>();
    // Damping would slow the spin; without it, 90 degrees per second for one second is a quarter
    // turn.
    body.SetAngularDamping(0.0f);
    body.SetAngularVelocity(90.0f);
    Steps(50);
    // Turning the unit x axis shows the direction as well as the angle: counterclockwise takes
    // (1,0) to (0,1).
    const Vec3 x = box.Rotation() * Vec3{1, 0, 0};
    EXPECT_NEAR(x.x, 0.0f, 1e-3f);
    EXPECT_NEAR(x.y, 1.0f, 1e-3f);
    EXPECT_NEAR(body.Rotation(), 90.0f, 0.05f);
}

TEST_F(PhysicsTest, CollidersOnChildrenAreShapesOfTheBodyAndFollowIt) {
    world.SetGravity(Vec2{0, 0});
    GameObject& root = engine.CreateObject("Root");
    // The child's collider exists before the body: it moves onto it when the body is made.
    GameObject& arm = engine.CreateObject("Arm", &root);
    arm.SetLocalPosition(Vec3{2, 0, 0});
    auto& hand = arm.AddComponent<engine::CircleCollider2D>(0.5f);
    EXPECT_EQ(hand.AttachedRigidbody(), nullptr);
    auto& body = root.AddComponent<Rigidbody2D>();
    EXPECT_EQ(hand.AttachedRigidbody(), &body);
    ASSERT_EQ(body.AttachedColliders().size(), 1u);
    // No mass was set, so it comes from the shape: pi * 0.5 * 0.5 = 0.785 at a density of 1.
    EXPECT_NEAR(body.Mass(), std::numbers::pi_v<float> * 0.25f, kExact);
    body.SetVelocity(Vec2{0, 5});
    Steps(50);
    EXPECT_NEAR(root.Position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(arm.Position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(RayUp(world, 2.0f), 4.5f, 1e-3f);
}

// ---- scale ----

TEST_F(PhysicsTest, ScaleChangesResizeCollidersAndZeroScaleRemovesThem) {
    GameObject& parent = engine.CreateObject("Parent");
    GameObject& ball = Circle("Ball", Vec2{0, 0}, 0.5f, std::nullopt);
    ball.SetParent(&parent);
    ball.SetLocalPosition(Vec3{0, 5, 0});
    auto& circle = *ball.GetComponent<engine::CircleCollider2D>();
    EXPECT_NEAR(RayUp(world, 0.0f), 4.5f, kExact);
    ball.SetLocalScale(2.0f);
    EXPECT_NEAR(RayUp(world, 0.0f), 4.0f, kExact);
    EXPECT_FLOAT_EQ(circle.WorldRadius(), 1.0f);
    parent.SetLocalScale(Vec3{1, 0.5f, 1});  // the larger axis decides a circle's radius
    // The parent halves the height from 5 to 2.5. The ball's scale is now 2 in x and 1 in y; the
    // larger gives radius 0.5 * 2 = 1, so the lower edge is at 1.5.
    EXPECT_NEAR(RayUp(world, 0.0f), 2.5f - 1.0f, kExact);
    parent.SetLocalScale(Vec3{0, 0, 1});
    // A zero scale drops the shape but keeps the component, so restoring the parent's scale below
    // brings back radius 1 at height 5.
    EXPECT_FALSE(circle.HasShape());
    EXPECT_TRUE(std::isnan(RayUp(world, 0.0f)));
    parent.SetLocalScale(1.0f);
    EXPECT_TRUE(circle.HasShape());
    EXPECT_NEAR(RayUp(world, 0.0f), 4.0f, kExact);
}

TEST_F(PhysicsTest, ScaledBoxKeepsItsContactsAndItsBodyGainsMass) {
    world.SetGravity(Vec2{0, 0});
    GameObject& zone = Box("Zone", Vec2{0, 0}, Vec2{4, 4}, std::nullopt, true);
    Listen(zone);
    GameObject& crate = Box("Crate", Vec2{0, 0}, Vec2{1, 1}, BodyType::Dynamic);
    auto& body = *crate.GetComponent<Rigidbody2D>();
    Steps(1);
    ASSERT_THAT(log, ::testing::ElementsAre("Zone:trigger-enter:Crate"));
    EXPECT_NEAR(body.Mass(), 1.0f, kExact);
    crate.SetLocalScale(Vec3{2, 3, 1});
    Steps(1);
    EXPECT_EQ(log.size(), 1u);  // still inside: resized in place, no exit and no second entry
    // The area grew from 1 * 1 to 2 * 3, and the mass with it.
    EXPECT_NEAR(body.Mass(), 6.0f, kExact);
    const auto bounds = crate.GetComponent<Collider>()->Bounds();
    ASSERT_TRUE(bounds);
    EXPECT_NEAR(bounds->Size().x, 2.0f, kExact);
    EXPECT_NEAR(bounds->Size().y, 3.0f, kExact);
    // This point is inside the new half extents of 1 and 1.5 but outside the old ones of 0.5.
    EXPECT_TRUE(bounds->Contains(Vec2{0.9f, 1.4f}));
}

// ---- body settings ----

TEST_F(PhysicsTest, GravityScaleZeroFloatsAndKinematicIgnoresGravity) {
    GameObject& floater = Circle("Floater", Vec2{0, 5}, 0.5f, BodyType::Dynamic);
    floater.GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    GameObject& mover = Circle("Mover", Vec2{5, 5}, 0.5f, BodyType::Kinematic);
    mover.GetComponent<Rigidbody2D>()->SetVelocity(Vec2{1, 0});
    GameObject& faller = Circle("Faller", Vec2{-5, 5}, 0.5f, BodyType::Dynamic);
    Steps(50);
    EXPECT_EQ(floater.Position().y, 5.0f);
    // A kinematic body still moves by its own velocity: 5 plus one unit per second for one second.
    EXPECT_NEAR(mover.Position().x, 6.0f, 1e-3f);
    EXPECT_EQ(mover.Position().y, 5.0f);
    EXPECT_LT(faller.Position().y, 1.0f);
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMassAndWaitsForTheBody) {
    world.SetGravity(Vec2{0, 0});
    GameObject& ball = Circle("Ball", Vec2{0, 0}, 0.5f, BodyType::Dynamic);
    auto& body = *ball.GetComponent<Rigidbody2D>();
    body.SetMass(2.0f);
    EXPECT_FLOAT_EQ(body.Mass(), 2.0f);
    body.AddForce(Vec2{4, 0}, ForceMode::Impulse);
    // Impulse over mass is 4 / 2 = 2, and it shows at once, before any step.
    EXPECT_NEAR(body.Velocity().x, 2.0f, kExact);

    // Given while the template is still being built (no body yet): applied at the first step.
    static const engine::Template kKicked{"Kicked", [](GameObject& root) {
                                              // The impulse is given before the collider is added.
                                              // The mass is set to 0.5, so the expected speed is 1
                                              // / 0.5 = 2 whatever the shape's area.
                                              root.AddComponent<Rigidbody2D>(Rigidbody2DDef{.mass = 0.5f})
                                                  .AddImpulse(Vec2{0, 1});
                                              root.AddComponent<engine::CircleCollider2D>(0.5f);
                                          }};
    GameObject& kicked = engine.Instantiate(kKicked, nullptr, Vec3{5, 0, 0});
    Steps(1);
    EXPECT_NEAR(kicked.GetComponent<Rigidbody2D>()->Velocity().y, 2.0f, kExact);
}

// Pushes its body up with half its weight every step (a continuous force).
class Lift : public engine::Component {
public:
    void OnPhysicsStep() override {
        // Needs a Rigidbody2D on the same object.
        auto& body = *Object().GetComponent<Rigidbody2D>();
        body.AddForce(Vec2{0, 0.5f * 9.81f * body.Mass()});
    }
};

TEST_F(PhysicsTest, ForceAppliedEveryStepActsInEachStepUntilItStops) {
    GameObject& lifted = Circle("Lifted", Vec2{0, 5}, 0.5f, BodyType::Dynamic);
    auto& lift = lifted.AddComponent<Lift>();
    GameObject& free = Circle("Free", Vec2{5, 5}, 0.5f, BodyType::Dynamic);
    Steps(50);
    // Half the gravity for one second, against the whole of it.
    EXPECT_NEAR(lifted.Position().y, 5.0f - 0.5f * 0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(free.Position().y, 5.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(lifted.GetComponent<Rigidbody2D>()->Velocity().y, -0.5f * 9.81f, 1e-3f);
    engine.Destroy(lift);
    const float before = lifted.GetComponent<Rigidbody2D>()->Velocity().y;
    Steps(10);
    // Ten steps at full gravity add 1.962 downwards. The tolerance of 0.1 leaves room for one more
    // half-lifted step, which would differ by 0.098.
    EXPECT_NEAR(lifted.GetComponent<Rigidbody2D>()->Velocity().y, before - 9.81f * 10 * kDt, 0.1f);
}

TEST_F(PhysicsTest, FrozenAxesHoldThroughImpulsesContactsAndReleaseAtRunTime) {
    GameObject& ball = Circle("Ball", Vec2{0, 5}, 0.5f, BodyType::Dynamic);
    auto& body = *ball.GetComponent<Rigidbody2D>();
    body.SetLocks(AxisLocks::FreezePositionX);
    // The impulse points along the frozen axis, so x must stay exactly 0 while gravity still pulls
    // y.
    body.AddImpulse(Vec2{5, 0});
    Steps(25);
    EXPECT_EQ(ball.Position().x, 0.0f);
    EXPECT_LT(ball.Position().y, 4.0f);  // y is free

    body.SetLocks(AxisLocks::FreezePosition | AxisLocks::FreezeRotation);
    const Vec3 held = ball.Position();
    // Starts 2 above the ball, where the circles are about one unit from touching; at speed 10 it
    // strikes well within the 25 steps.
    GameObject& hammer = Circle("Hammer", Vec2{0.3f, held.y + 2}, 0.5f, BodyType::Dynamic);
    hammer.GetComponent<Rigidbody2D>()->SetVelocity(Vec2{0, -10});  // strikes off-centre
    Steps(25);
    EXPECT_EQ(ball.Position().x, held.x);
    EXPECT_EQ(ball.Position().y, held.y);
    EXPECT_EQ(body.Rotation(), 0.0f);
    EXPECT_EQ(body.Velocity(), (Vec2{0, 0}));

    body.ReleaseLocks();
    Steps(40);
    // Free fall over 40 steps, or 0.8 seconds, is about 3.1 units, so one unit is a loose lower
    // bound.
    EXPECT_LT(ball.Position().y, held.y - 1.0f);
}

TEST_F(PhysicsTest, BodyTypeChangesAtRunTime) {
    GameObject& ball = Circle("Ball", Vec2{0, 5}, 0.5f, BodyType::Static);
    auto& body = *ball.GetComponent<Rigidbody2D>();
    Steps(10);
    EXPECT_EQ(ball.Position().y, 5.0f);
    // A static body reports no mass; turning dynamic gives it one again.
    EXPECT_EQ(body.Mass(), 0.0f);
    body.SetType(BodyType::Dynamic);
    Steps(10);
    EXPECT_LT(ball.Position().y, 5.0f);
    EXPECT_GT(body.Mass(), 0.0f);
    body.SetType(BodyType::Kinematic);
    // The ball was falling, and a kinematic body moves by its velocity, so this is cleared to make
    // it stand still.
    body.SetVelocity(Vec2{0, 0});
    const float y = ball.Position().y;
    Steps(10);
    EXPECT_EQ(ball.Position().y, y);
}

TEST_F(PhysicsTest, BadNumbersAreIgnoredWithAWarningAndNeverReachTheWorld) {
    test_support::LogCapture logs;
    GameObject& ball = Circle("Ball", Vec2{0, 5}, 0.5f, BodyType::Dynamic);
    auto& body = *ball.GetComponent<Rigidbody2D>();
    body.SetVelocity(Vec2{NAN, 0});
    body.AddForce(Vec2{INFINITY, 0});
    body.SetGravityScale(NAN);
    ball.SetPosition(Vec3{NAN, 0, 0});
    ball.GetComponent<engine::CircleCollider2D>()->SetRadius(-1.0f);
    world.SetGravity(Vec2{0, NAN});
    Steps(5);
    EXPECT_TRUE(std::isfinite(body.Position().x));
    EXPECT_TRUE(std::isfinite(body.Position().y));
    EXPECT_FALSE(ball.GetComponent<Collider>()->HasShape());
    // One warning for each of the six bad calls: velocity, force, gravity scale, position, radius
    // and world gravity. A new bad call above needs this count raised.
    EXPECT_EQ(logs.Count("warning", {"[physics]"}), 6) << logs.All();
}

// ---- time ----

TEST_F(PhysicsTest, TimeScaleZeroRunsNoStepsAndFreezesBodies) {
    GameObject& ball = Circle("Ball", Vec2{0, 5}, 0.5f, BodyType::Dynamic);
    Steps(5);
    // Taken after the ball has begun to fall, so the pause has a moving body to hold. Frames go on
    // running at time scale 0, but the step count must not.
    const std::int64_t steps = world.StepCount();
    const Vec3 at = ball.Position();
    engine.GetTime().SetTimeScale(0.0f);
    engine.RunFrames(30);
    EXPECT_EQ(world.StepCount(), steps);
    EXPECT_EQ(ball.Position(), at);
    engine.GetTime().SetTimeScale(1.0f);
    Steps(1);
    EXPECT_LT(ball.Position().y, at.y);
}

TEST(PhysicsWorldOf, HandMadeWorldIsTheEnginesWorldAndStepsAsASystem) {
    engine::Engine engine;
    engine::PhysicsWorld world(engine, engine::PhysicsWorldDef{.gravity = Vec2{0, -1}});
    engine.AddSystem(&world);
    // Both lookups must return the world built here rather than a second one.
    EXPECT_EQ(&engine::PhysicsWorld::Of(engine), &world);
    EXPECT_EQ(engine::PhysicsWorld::Find(engine), &world);
    GameObject& ball = engine.CreateObject("Ball");
    ball.AddComponent<Rigidbody2D>();
    engine.RunFrames(61);  // 50 steps
    EXPECT_EQ(world.StepCount(), 50);
    // The 50 steps make one second under a gravity of 1, so the speed is 1. The body has no
    // collider and still falls.
    EXPECT_NEAR(ball.GetComponent<Rigidbody2D>()->Velocity().y, -1.0f, kExact);
}

TEST(PhysicsWorldOf, ComponentsOutlivingAHandMadeWorldBecomeInert) {
    engine::Engine engine;
    {
        // Declared in an inner block so that the world is destroyed before the engine, while the
        // ball and its components live on.
        engine::PhysicsWorld world(engine);
        engine.AddSystem(&world);
        GameObject& ball = engine.CreateObject("Ball");
        ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<engine::CircleCollider2D>();
        engine.RunFrames(3);
    }
    EXPECT_EQ(engine::PhysicsWorld::Find(engine), nullptr);
    GameObject* ball = engine.Find("Ball");
    ASSERT_NE(ball, nullptr);
    // Moving, running frames and destroying would each normally involve the world; with it gone,
    // they must still work on the object alone.
    ball->SetPosition(Vec3{1, 1, 0});
    engine.RunFrames(3);
    engine.Destroy(*ball);
    // The count is read after a frame has followed Destroy.
    engine.RunFrame();
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

}  // namespace
}  // namespace physics_test
