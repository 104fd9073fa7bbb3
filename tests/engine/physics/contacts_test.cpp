// Contact delivery: which body-type and trigger pairs are heard, what a collision carries, triggers
// switched at run time, and handlers that destroy, create or hide objects mid-delivery.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// ---- which pairs make contacts ----

struct PairCase {
    const char* name;
    BodyKind a;
    bool aTrigger;
    BodyKind b;
    bool bTrigger;
    const char* heard;  // "collision", "trigger-enter", or nullptr for nothing
};

// An empty BodyKind makes Circle and Box skip the Rigidbody2D altogether. That is a different case
// from kStatic, where the object does get a Rigidbody2D whose type is Static, so the table lists
// both.
constexpr BodyKind kNone = std::nullopt;
constexpr BodyKind kDynamic = BodyType::Dynamic;
constexpr BodyKind kKinematic = BodyType::Kinematic;
constexpr BodyKind kStatic = BodyType::Static;

class BodyPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(BodyPairs, ContactIsHeardByBothSidesOrByNeither) {
    const PairCase& c = GetParam();
    // Without gravity nothing has to move for a contact to arise. The radii add up to 1.0 and the
    // centres are 0.8 apart, so the circles overlap by 0.2 from the start.
    world.SetGravity(Vec2{0.0f, 0.0f});
    GameObject& a = Circle("A", Vec2{0.0f, 0.0f}, 0.5f, c.a, c.aTrigger);
    GameObject& b = Circle("B", Vec2{0.0f, 0.8f}, 0.5f, c.b, c.bTrigger);
    Listen(a);
    Listen(b);
    Steps(3);
    if (c.heard == nullptr) {
        EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
    } else {
        // For "collision" this expects "A:collision:B" and "B:collision:A", in either order, since
        // the test does not fix which side is told first. The match covers the whole log, so a
        // repeated entry during the three steps would fail it as well.
        EXPECT_THAT(log, UnorderedElementsAre(std::string("A:") + c.heard + ":B", std::string("B:") + c.heard + ":A"));
    }
}

// Box2D makes no contact between two non-dynamic bodies (a collider without a Rigidbody2D sits on
// a static body), sensors included: a trigger zone on a static collider detects dynamic bodies only.
INSTANTIATE_TEST_SUITE_P(
    Physics, BodyPairs,
    ::testing::Values(PairCase{"DynamicSolid_StaticSolid", kDynamic, false, kStatic, false, "collision"},
                      PairCase{"DynamicSolid_NoBodySolid", kDynamic, false, kNone, false, "collision"},
                      PairCase{"DynamicSolid_KinematicSolid", kDynamic, false, kKinematic, false, "collision"},
                      PairCase{"DynamicSolid_DynamicSolid", kDynamic, false, kDynamic, false, "collision"},
                      PairCase{"KinematicSolid_StaticSolid", kKinematic, false, kStatic, false, nullptr},
                      PairCase{"KinematicSolid_KinematicSolid", kKinematic, false, kKinematic, false, nullptr},
                      PairCase{"KinematicSolid_NoBodySolid", kKinematic, false, kNone, false, nullptr},
                      PairCase{"StaticSolid_NoBodySolid", kStatic, false, kNone, false, nullptr},
                      PairCase{"DynamicTrigger_StaticSolid", kDynamic, true, kStatic, false, "trigger-enter"},
                      PairCase{"DynamicSolid_NoBodyTrigger", kDynamic, false, kNone, true, "trigger-enter"},
                      PairCase{"DynamicTrigger_DynamicTrigger", kDynamic, true, kDynamic, true, "trigger-enter"},
                      PairCase{"KinematicTrigger_DynamicSolid", kKinematic, true, kDynamic, false, "trigger-enter"},
                      PairCase{"KinematicSolid_NoBodyTrigger", kKinematic, false, kNone, true, nullptr},
                      PairCase{"KinematicTrigger_KinematicSolid", kKinematic, true, kKinematic, false, nullptr},
                      PairCase{"NoBodyTrigger_NoBodyTrigger", kNone, true, kNone, true, nullptr}),
    [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

// ---- what a collision carries ----

TEST_F(PhysicsTest, BallLandingOnGroundHearsPointNormalAndBodies) {
    // A box 1 high centred at y = -0.5 has its top face at y = 0, so a ball of radius 0.5 touches
    // it when its centre reaches 0.5. Other tests here use the same ground to keep the expected
    // heights simple.
    GameObject& ground = Box("Ground", Vec2{0.0f, -0.5f}, Vec2{10.0f, 1.0f}, std::nullopt);
    GameObject& ball = Circle("Ball", Vec2{0.0f, 2.0f}, 0.5f, kDynamic);
    auto& ballLog = Listen(ball);
    auto& groundLog = Listen(ground);
    Steps(60);

    // This must stay an ASSERT, because the code below indexes the first element of both vectors.
    // The size of 1 also says that a ball lying on the ground does not report the same contact
    // again at each step.
    ASSERT_EQ(ballLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const Collision& hitBall = ballLog.collisions[0];
    EXPECT_EQ(hitBall.collider, ground.GetComponent<Collider>());
    // The ground was made without a Rigidbody2D, so the ball is given the collider it hit but a
    // null body.
    EXPECT_EQ(hitBall.rigidbody, nullptr);
    EXPECT_EQ(hitBall.ownCollider, ball.GetComponent<Collider>());
    EXPECT_NEAR(hitBall.normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hitBall.normal.y, 1.0f, 1e-4f);  // pushes the ball up, away from the ground
    ASSERT_GE(hitBall.contactCount, 1);
    EXPECT_NEAR(hitBall.contacts[0].point.x, 0.0f, 0.02f);
    EXPECT_NEAR(hitBall.contacts[0].point.y, 0.0f, 0.02f);
    // The velocity is that of the other object as seen from the receiver: the ground's 0 minus the
    // ball's negative y gives a positive y.
    EXPECT_GT(hitBall.relativeVelocity.y, 3.0f);  // the ground rises toward the falling ball

    // The ground gets the same contact seen from its own side, so the normal and the relative
    // velocity change sign, and the body is now the ball's.
    const Collision& hitGround = groundLog.collisions[0];
    EXPECT_EQ(hitGround.rigidbody, ball.GetComponent<engine::Rigidbody2D>());
    EXPECT_NEAR(hitGround.normal.y, -1.0f, 1e-4f);
    EXPECT_LT(hitGround.relativeVelocity.y, -3.0f);

    Steps(100);
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);  // resting on the ground
}

TEST_F(PhysicsTest, ColliderOnChildOfBodyIsHeardByChildAndBodyObject) {
    world.SetGravity(Vec2{0.0f, 0.0f});
    GameObject& root = engine.CreateObject("Root");
    root.AddComponent<engine::Rigidbody2D>();
    GameObject& child = engine.CreateObject("Child", &root);
    // The child's circle lies 2 units off the root, and the zone at (2, 0.5) overlaps only that
    // circle: the centres are 0.5 apart and the radii add up to 1.0. The root can therefore hear
    // the zone only through the collider of its child.
    child.SetLocalPosition(Vec3{2.0f, 0.0f, 0.0f});
    child.AddComponent<engine::CircleCollider2D>(0.5f);
    Listen(root);
    Listen(child);
    GameObject& zone = Circle("Zone", Vec2{2.0f, 0.5f}, 0.5f, std::nullopt, true);
    Listen(zone);
    Steps(1);
    // Both the collider's object and the body's object are told, but the zone hears one entry,
    // which names the child that holds the collider and not the root.
    EXPECT_THAT(log, UnorderedElementsAre("Child:trigger-enter:Zone", "Root:trigger-enter:Zone",
                                          "Zone:trigger-enter:Child"));
}

// ---- triggers switched at run time ----

TEST_F(PhysicsTest, CoinTurnedSolidOnTouchingItsSurfaceExitsThenCollidesAndRests) {
    GameObject& floor = Box("Floor", Vec2{0.0f, -0.5f}, Vec2{10.0f, 1.0f}, std::nullopt);
    floor.SetTag("Golder");
    GameObject& coin = Circle("Coin", Vec2{0.0f, 2.0f}, 0.25f, kDynamic, true);
    Listen(floor);
    // The trigger flag is cleared from inside the delivery of the enter contact. The coin has only
    // just reached the surface then, so as a solid it can still be stopped by the floor.
    Listen(coin).onTriggerEnter = [](ContactLog& self, Collider& other) {
        if (other.Object().CompareTag("Golder")) self.Object().GetComponent<Collider>()->SetTrigger(false);
    };
    Steps(150);
    // Heard splits the shared log by receiver, so that the order within each side can be checked
    // strictly without fixing how the two sides interleave. The exit has to come before the
    // collision, otherwise a listener would see a trigger contact that never closes.
    EXPECT_THAT(Heard("Coin"), ElementsAre("Coin:trigger-enter:Floor", "Coin:trigger-exit:Floor", "Coin:collision:Floor"));
    EXPECT_THAT(Heard("Floor"), ElementsAre("Floor:trigger-enter:Coin", "Floor:trigger-exit:Coin", "Floor:collision:Coin"));
    EXPECT_NEAR(coin.Position().y, 0.25f, 0.03f);  // it landed instead of falling through
}

TEST_F(PhysicsTest, SolidBallTurnedTriggerStartsOverlappingAndFallsThrough) {
    Box("Floor", Vec2{0.0f, -0.5f}, Vec2{10.0f, 1.0f}, std::nullopt);
    GameObject& ball = Circle("Ball", Vec2{0.0f, 1.0f}, 0.5f, kDynamic);
    Listen(ball);
    Steps(100);
    ASSERT_THAT(log, ElementsAre("Ball:collision:Floor"));
    ASSERT_NEAR(ball.Position().y, 0.5f, 0.02f);
    // The ball is at rest on the floor here. Switching it must start a new trigger contact from
    // the touch that already exists, with no need for the ball to leave and come back.
    ball.GetComponent<Collider>()->SetTrigger(true);
    Steps(100);
    // ContactLog does not override a handler for the end of a collision, so the log shows no entry
    // for it. The trigger exit comes once the ball, no longer held up, has dropped out of the
    // floor, whose bottom is at y = -1.
    EXPECT_THAT(log, ElementsAre("Ball:collision:Floor", "Ball:trigger-enter:Floor", "Ball:trigger-exit:Floor"));
    EXPECT_LT(ball.Position().y, -2.0f);
}

// ---- handlers that change the world ----

TEST_F(PhysicsTest, ZoneDestroyingWhatEntersHearsBalancedExitsAndTheDeadHearNothing) {
    world.SetGravity(Vec2{0.0f, 0.0f});
    GameObject& zone = Box("Zone", Vec2{0.0f, 0.0f}, Vec2{4.0f, 4.0f}, std::nullopt, true);
    // The entering object is destroyed while contacts of the same step are still being delivered.
    // TearDown then checks that no listener was called on an object already marked as being
    // destroyed.
    Listen(zone).onTriggerEnter = [](ContactLog& self, Collider& other) { self.GetEngine().Destroy(other.Object()); };
    // Two balls that also touch each other: their collision comes in the same step as their entries.
    Listen(Circle("A", Vec2{0.0f, 0.0f}, 0.5f, kDynamic));
    // The centres are 0.9 apart with radii adding up to 1.0, so the balls overlap by 0.1, and both
    // lie well inside the zone, which reaches from -2 to 2.
    Listen(Circle("B", Vec2{0.0f, 0.9f}, 0.5f, kDynamic));
    Steps(1);
    engine.RunFrame();  // the destructions of the frame of the step have run by now
    // Single entries are counted instead of matching the whole log, because whether the collision
    // between the balls is heard depends on whether it is delivered before or after the zone
    // destroys one of them.
    const auto count = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
    EXPECT_EQ(count("Zone:trigger-enter:A"), 1);
    EXPECT_EQ(count("Zone:trigger-enter:B"), 1);
    EXPECT_EQ(count("Zone:trigger-exit:A"), 1);
    EXPECT_EQ(count("Zone:trigger-exit:B"), 1);
    EXPECT_EQ(engine.Find("A"), nullptr);
    EXPECT_EQ(engine.Find("B"), nullptr);
    Steps(5);  // nothing refers to the freed colliders
    // The one body left is the zone's: a collider without a Rigidbody2D still has a static body in
    // the world.
    EXPECT_EQ(world.BodyCount(), 1);
}

TEST_F(PhysicsTest, HandlerDestroyingBothObjectsStopsTheRestOfTheDelivery) {
    GameObject& ground = Box("Ground", Vec2{0.0f, -0.5f}, Vec2{10.0f, 1.0f}, std::nullopt);
    GameObject& ball = Circle("Ball", Vec2{0.0f, 0.6f}, 0.5f, kDynamic);
    // Whichever side Box2D names first destroys both; nobody may hear the contact after that,
    // neither the later listener on the same object nor the other side.
    for (GameObject* object : {&ground, &ball}) {
        // ContactLog writes its entry before it calls this handler, so the first listener reached
        // leaves exactly one line and then destroys both objects.
        Listen(*object).onCollisionEnter = [](ContactLog& self, const Collision& collision) {
            self.GetEngine().Destroy(collision.OtherObject());
            self.GetEngine().Destroy(self.Object());
        };
        // The second listener has no handler. It is there to show that the delivery also stops
        // between two components of one object.
        Listen(*object);
    }
    Steps(20);
    engine.RunFrame();
    // Two listeners on each of two objects could give four entries; only the one written before
    // the destruction may appear.
    EXPECT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_EQ(world.BodyCount(), 0);
}

TEST_F(PhysicsTest, HandlerCreatingBodyDuringDeliveryGetsItsOwnContactsNextStep) {
    // Being static, the template can be used by the handler below without a capture.
    static const engine::Template kBall{"Spawned", [](GameObject& root) {
                                            root.AddComponent<engine::Rigidbody2D>();
                                            root.AddComponent<engine::CircleCollider2D>(0.25f);
                                        }};
    GameObject& ground = Box("Ground", Vec2{0.0f, -0.5f}, Vec2{10.0f, 1.0f}, std::nullopt);
    Listen(ground).onCollisionEnter = [](ContactLog& self, const Collision& collision) {
        // The ground also collides with the spawned ball. Without this check each spawned ball
        // would make the handler create another one.
        if (collision.OtherObject().Name() != "Ball") return;
        // At y = 0.2 with radius 0.25 the new ball starts 0.05 deep in the ground, so it has a
        // contact without falling first. At x = 3 it is clear of the ball that caused it.
        self.GetEngine().Instantiate(kBall, nullptr, Vec3{3.0f, 0.2f, 0.0f});
    };
    Circle("Ball", Vec2{0.0f, 1.0f}, 0.5f, kDynamic);
    Steps(50);
    GameObject* spawned = engine.Find("Spawned");
    ASSERT_NE(spawned, nullptr);
    EXPECT_NEAR(spawned->Position().y, 0.25f, 0.03f);  // pushed out of the ground and resting on it
    EXPECT_NE(std::find(log.begin(), log.end(), "Ground:collision:Spawned"), log.end());
}

TEST_F(PhysicsTest, HidingAnObjectInsideATriggerExitsAtOnceAndShowingItEntersAgain) {
    world.SetGravity(Vec2{0.0f, 0.0f});
    Listen(Box("Zone", Vec2{0.0f, 0.0f}, Vec2{4.0f, 4.0f}, std::nullopt, true));
    GameObject& ball = Circle("Ball", Vec2{0.0f, 0.0f}, 0.5f, kDynamic);
    Listen(ball);
    Steps(1);
    ASSERT_THAT(log, UnorderedElementsAre("Zone:trigger-enter:Ball", "Ball:trigger-enter:Zone"));
    log.clear();
    ball.SetActive(false);
    // No step runs between SetActive and this check, so the exit must be delivered inside the call
    // itself. The new entry after showing the ball does need a step.
    EXPECT_THAT(log, ElementsAre("Zone:trigger-exit:Ball"));  // the hidden side hears nothing
    log.clear();
    ball.SetActive(true);
    Steps(1);
    EXPECT_THAT(log, UnorderedElementsAre("Zone:trigger-enter:Ball", "Ball:trigger-enter:Zone"));
}

TEST_F(PhysicsTest, RemovingTheBodyComponentLeavesItsColliderOnAStaticBody) {
    GameObject& ball = Circle("Ball", Vec2{0.0f, 5.0f}, 0.5f, kDynamic);
    Steps(10);
    ASSERT_LT(ball.Position().y, 5.0f);
    // Only the body component is destroyed; the object and its collider live on. The frame after
    // it lets the destruction take effect.
    engine.Destroy(*ball.GetComponent<engine::Rigidbody2D>());
    engine.RunFrame();
    // The height is read after that frame, as the ball may still have moved during it, and is then
    // the value that must not change.
    const float fallen = ball.Position().y;
    Collider& collider = *ball.GetComponent<Collider>();
    EXPECT_EQ(collider.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(collider.HasShape());
    Steps(10);
    EXPECT_FLOAT_EQ(ball.Position().y, fallen);
    EXPECT_EQ(world.OverlapPoint(Vec2{0.0f, fallen}), &collider);
}

}  // namespace
}  // namespace physics_test
