// Ray casts, circle sweeps, point and camera-ray picks against hand-computed geometry, and the
// layer masks and trigger flag that filter them.

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using engine::kAllLayers;
using engine::kEnemiesLayer;
using engine::MaskOf;
using engine::PhysicsHit;
using engine::QueryTriggers;

constexpr float kExact = 1e-4f;
constexpr float kShapeCast = 0.01f;  // b2ShapeCast stops within half a linear slop (0.0025) of the contact

// A small field: a ball on "Enemies" at (0, 5), a wall box at (5, 0), and a trigger coin at (-3, 0).
class QueryTest : public PhysicsTest {
protected:
    // The ball covers y from 4 to 6 on the y axis, the wall x from 4 to 6 with y from -1 to 1, and
    // the coin x from -3.5 to -2.5. No test on this fixture runs a step, so queries have to see
    // the colliders as soon as they are created.
    void SetUp() override {
        Circle("Ball", Vec2{0.0f, 5.0f}, 1.0f, std::nullopt).SetLayer(kEnemiesLayer);
        Box("Wall", Vec2{5.0f, 0.0f}, Vec2{2.0f, 2.0f}, std::nullopt);
        Circle("Coin", Vec2{-3.0f, 0.0f}, 0.5f, std::nullopt, true);
    }
    // A miss becomes the name "none", so one comparison covers hits and misses and a failure
    // prints which object was found. No object in these tests may carry that name.
    static std::string NameOf(const std::optional<PhysicsHit>& hit) {
        return hit ? hit->collider->Object().Name() : std::string("none");
    }
};

struct RayCase {
    const char* name;
    Vec2 origin;
    Vec2 direction;
    float distance;
    engine::LayerMask mask;
    QueryTriggers triggers;
    const char* hit;
    Vec2 point;
    Vec2 normal;
    float at;  // distance
};

class Rays : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, MeetTheNearestColliderWhereGeometrySaysSo) {
    const RayCase& c = GetParam();
    const auto hit = world.Raycast(c.origin, c.direction, c.distance, c.mask, c.triggers);
    ASSERT_EQ(NameOf(hit), c.hit);
    // For an expected miss the name has already been checked, and the point, normal and distance
    // of the row are only fillers.
    if (!hit) return;
    EXPECT_NEAR(hit->point.x, c.point.x, kExact);
    EXPECT_NEAR(hit->point.y, c.point.y, kExact);
    EXPECT_NEAR(hit->normal.x, c.normal.x, kExact);
    EXPECT_NEAR(hit->normal.y, c.normal.y, kExact);
    EXPECT_NEAR(hit->distance, c.at, kExact);
    // The fraction is relative to the distance asked for, not to the length of the direction
    // vector. The row with direction (0, 7) and distance 10 hits at 4, which gives 0.4.
    EXPECT_NEAR(hit->fraction, c.at / c.distance, kExact);
    EXPECT_EQ(hit->rigidbody, nullptr);
}

constexpr engine::LayerMask kNotEnemies = kAllLayers & ~MaskOf(kEnemiesLayer);
const Vec2 kUp{0.0f, 1.0f};
const Vec2 kRight{1.0f, 0.0f};
const Vec2 kLeft{-1.0f, 0.0f};

// The expected values follow from the field above. For the ray at x = 0.6, the unit circle around
// (0, 5) is met sqrt(1 - 0.36) = 0.8 below its centre, at y = 4.2, with normal (0.6, -0.8). A ray
// that starts inside a collider reports its own origin at distance 0, with a normal pointing back
// against the ray.
INSTANTIATE_TEST_SUITE_P(
    Physics, Rays,
    ::testing::Values(
        RayCase{"UpToBall", {0, 0}, kUp, 10, kAllLayers, QueryTriggers::Include, "Ball", {0, 4}, {0, -1}, 4},
        RayCase{"LongDirectionIsNormalised", {0, 0}, {0, 7}, 10, kAllLayers, QueryTriggers::Include, "Ball", {0, 4}, {0, -1}, 4},
        RayCase{"TooShort", {0, 0}, kUp, 3.9f, kAllLayers, QueryTriggers::Include, "none", {}, {}, 0},
        // A cast runs in legs, the first 2 units long: a shape beyond it, across it, or at it.
        RayCase{"BeyondTheFirstLeg", {0, -2}, kUp, 10, kAllLayers, QueryTriggers::Include, "Ball", {0, 4}, {0, -1}, 6},
        RayCase{"AcrossTheJoint", {0, 2.5f}, kUp, 10, kAllLayers, QueryTriggers::Include, "Ball", {0, 4}, {0, -1}, 1.5f},
        RayCase{"AtTheJoint", {0, 2}, kUp, 10, kAllLayers, QueryTriggers::Include, "Ball", {0, 4}, {0, -1}, 2},
        RayCase{"FarBeyondTheFirstLeg", {0, -40}, kUp, 100, kAllLayers, QueryTriggers::Include, "Ball", {0, 4}, {0, -1}, 44},
        RayCase{"GrazingOffCentre", {0.6f, 0}, kUp, 10, kAllLayers, QueryTriggers::Include, "Ball", {0.6f, 4.2f}, {0.6f, -0.8f}, 4.2f},
        RayCase{"RightToWall", {0, 0}, kRight, 10, kAllLayers, QueryTriggers::Include, "Wall", {4, 0}, {-1, 0}, 4},
        RayCase{"MaskLeavesOutEnemies", {0, 0}, kUp, 10, kNotEnemies, QueryTriggers::Include, "none", {}, {}, 0},
        RayCase{"OnlyEnemies", {0, 0}, kRight, 10, MaskOf(kEnemiesLayer), QueryTriggers::Include, "none", {}, {}, 0},
        RayCase{"StartsInsideBall", {0, 5}, kUp, 10, kAllLayers, QueryTriggers::Include, "Ball", {0, 5}, {0, -1}, 0},
        RayCase{"TriggerIncluded", {0, 0}, kLeft, 10, kAllLayers, QueryTriggers::Include, "Coin", {-2.5f, 0}, {1, 0}, 2.5f},
        RayCase{"TriggerIgnored", {0, 0}, kLeft, 10, kAllLayers, QueryTriggers::Ignore, "none", {}, {}, 0}),
    [](const ::testing::TestParamInfo<RayCase>& p) { return std::string(p.param.name); });

TEST_F(QueryTest, ZeroDirectionRayReportsOnlyWhatContainsItsOrigin) {
    EXPECT_EQ(NameOf(world.Raycast(Vec2{0, 0}, Vec2{0, 0}, 10)), "none");
    // The origin is 0.5 from the centre of a ball of radius 1, so the ball contains it and is
    // reported even though the ray has no direction.
    EXPECT_EQ(NameOf(world.Raycast(Vec2{0, 5.5f}, Vec2{0, 0}, 10)), "Ball");
    // An origin that is not a number must give a plain miss. NaN compares false with everything,
    // so it cannot be relied on to fail an ordinary range check.
    EXPECT_EQ(NameOf(world.Raycast(Vec2{NAN, 0}, kUp, 10)), "none");
}

struct SweepCase {
    const char* name;
    Vec2 origin;
    float radius;
    Vec2 direction;
    float distance;
    const char* hit;
    // Where the centre of the moving circle is at contact, as opposed to the point, which lies on
    // the surface of the collider that was hit.
    Vec2 centroid;
    Vec2 point;
    Vec2 normal;
    float at;
    // Set for each row, because sweeps against the ball are expected to be exact while those that
    // move up to the wall carry the looser shape cast error.
    float tolerance;
};

class Sweeps : public QueryTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweeps, MeetTheFirstColliderWhereGeometrySaysSo) {
    const SweepCase& c = GetParam();
    const auto hit = world.CircleCast(c.origin, c.radius, c.direction, c.distance);
    ASSERT_EQ(NameOf(hit), c.hit);
    if (!hit) return;
    EXPECT_NEAR(hit->distance, c.at, c.tolerance);
    EXPECT_NEAR(hit->centroid.x, c.centroid.x, c.tolerance);
    EXPECT_NEAR(hit->centroid.y, c.centroid.y, c.tolerance);
    EXPECT_NEAR(hit->point.x, c.point.x, c.tolerance);
    EXPECT_NEAR(hit->point.y, c.point.y, c.tolerance);
    EXPECT_NEAR(hit->normal.x, c.normal.x, c.tolerance);
    EXPECT_NEAR(hit->normal.y, c.normal.y, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Sweeps,
    ::testing::Values(
        // Circle against circle: contact when the centres are 1.5 apart.
        SweepCase{"UpToBall", {0, 0}, 0.5f, kUp, 10, "Ball", {0, 3.5f}, {0, 4}, {0, -1}, 3.5f, kExact},
        SweepCase{"OffCentreToBall", {1.2f, 0}, 0.5f, kUp, 10, "Ball", {1.2f, 4.1f}, {0.8f, 4.4f}, {0.8f, -0.6f}, 4.1f, kExact},
        SweepCase{"StopsShortOfBall", {0, 0}, 0.5f, kUp, 3.4f, "none", {}, {}, {}, 0, 0},
        SweepCase{"RightToWall", {0, 0}, 0.5f, kRight, 10, "Wall", {3.5f, 0}, {4, 0}, {-1, 0}, 3.5f, kShapeCast},
        // Along x + y = 5, straight at the wall's corner (4, 1).
        SweepCase{"DiagonalToWallCorner", {3, 2}, 0.5f, {1, -1}, 10, "Wall", {3.64645f, 1.35355f}, {4, 1},
                  {-0.70711f, 0.70711f}, 0.91421f, kShapeCast},
        // Length 0: what overlaps the start circle, at distance 0.
        SweepCase{"ZeroLengthOverlappingBall", {0, 4.2f}, 0.5f, kUp, 0, "Ball", {0, 4.2f}, {0, 4}, {0, -1}, 0, kExact},
        SweepCase{"ZeroDirectionOverlappingWall", {3.8f, 0.5f}, 0.5f, {0, 0}, 10, "Wall", {3.8f, 0.5f}, {4, 0.5f}, {-1, 0}, 0, kExact},
        SweepCase{"ZeroLengthInEmptySpace", {0, 0}, 0.5f, kUp, 0, "none", {}, {}, {}, 0, 0}),
    [](const ::testing::TestParamInfo<SweepCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, CircleCastAllReportsEveryHitOnceNearestFirst) {
    // Created out of order, so the result order can only come from the sort.
    for (const auto& [name, y] : std::vector<std::pair<std::string, float>>{{"Far", 9}, {"Near", 3}, {"Mid", 6}})
        Circle(name, Vec2{0, y}, 0.5f, BodyType::Dynamic).SetLayer(kEnemiesLayer);
    // It covers y from 11.5 to 12.5, well within the reach of the sweep of 20, so only the mask
    // can keep it out of the result.
    Box("Floor", Vec2{0, 12}, Vec2{4, 1}, std::nullopt);  // not on "Enemies"
    const auto names = [](const std::vector<PhysicsHit>& hits) {
        std::vector<std::string> out;
        for (const PhysicsHit& hit : hits) out.push_back(hit.collider->Object().Name());
        return out;
    };

    // Both radii are 0.5, so each hit comes 1.0 before the centre of its ball: centres at 3, 6 and
    // 9 give distances 2, 5 and 8, and the last fraction is 8 / 20 = 0.4.
    const auto hits = world.CircleCastAll(Vec2{0, 0}, 0.5f, kUp, 20, MaskOf(kEnemiesLayer));
    ASSERT_EQ(names(hits), (std::vector<std::string>{"Near", "Mid", "Far"}));
    EXPECT_NEAR(hits[0].distance, 2.0f, kExact);
    EXPECT_NEAR(hits[1].distance, 5.0f, kExact);
    EXPECT_NEAR(hits[2].distance, 8.0f, kExact);
    EXPECT_NEAR(hits[2].fraction, 0.4f, kExact);
    EXPECT_NE(hits[0].rigidbody, nullptr);

    // A blast at a ball: the ball it starts in comes first, at distance 0.
    std::vector<PhysicsHit> reused;
    // This overload fills the caller's vector and returns the number of hits. The start circle
    // already overlaps "Near"; "Mid" is 2.8 away and touches at 2.0 + 0.5, so after 0.3; "Far"
    // would need 3.3, more than the 0.5 allowed.
    EXPECT_EQ(world.CircleCastAll(Vec2{0, 3.2f}, 2.0f, kUp, 0.5f, reused, MaskOf(kEnemiesLayer)), 2u);
    EXPECT_EQ(names(reused), (std::vector<std::string>{"Near", "Mid"}));
    EXPECT_EQ(reused[0].distance, 0.0f);
    EXPECT_NEAR(reused[1].distance, 0.3f, kExact);
}

TEST_F(PhysicsTest, EdgeChainIsSweptOnceAtItsNearestSegment) {
    GameObject& ramp = engine.CreateObject("Ramp");
    // Three points make two segments that meet at (0, 1), the lowest point of the chain.
    ramp.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{-2, 2}, {0, 1}, {2, 2}});
    const auto hits = world.CircleCastAll(Vec2{0, -3}, 0.5f, kUp, 10);
    // The circle reaches both segments at their shared point, yet the collider may appear only
    // once. It stops with its centre one radius below that point, at y = 0.5.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].centroid.y, 0.5f, kShapeCast);
    EXPECT_EQ(world.OverlapPoint(Vec2{0, 1}), nullptr);  // edges contain nothing
}

TEST_F(PhysicsTest, PolygonHullIsTheShape) {
    GameObject& wedge = engine.CreateObject("Wedge");
    // Given out of order, with an inner point that the hull drops.
    wedge.AddComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{2, 0}, {0, 0}, {0.5f, 0.5f}, {0, 2}});
    // The hull is the triangle (0, 0), (2, 0), (0, 2). The ray comes down the diagonal and meets
    // the long side x + y = 2 at (1, 1), where the outward normal is (0.70711, 0.70711).
    const auto hit = world.Raycast(Vec2{3, 3}, Vec2{-1, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 1.0f, kExact);
    EXPECT_NEAR(hit->point.y, 1.0f, kExact);
    EXPECT_NEAR(hit->normal.x, 0.70711f, kExact);
    // These two points lie just on either side of the long side: 0.9 + 0.9 = 1.8 is inside, 1.1 +
    // 1.1 = 2.2 is outside.
    EXPECT_EQ(world.OverlapPoint(Vec2{0.9f, 0.9f}), wedge.GetComponent<Collider>());
    EXPECT_EQ(world.OverlapPoint(Vec2{1.1f, 1.1f}), nullptr);
}

TEST_F(QueryTest, OverlapPointPicksTheMostRecentColliderAndHonoursTheMask) {
    // Shares its centre with the ball but has half its radius, so the centre lies in both
    // colliders, while (0, 5.9) lies in the ball alone. It is not put on the enemies layer, which
    // lets the mask single out the ball.
    GameObject& top = Circle("Top", Vec2{0, 5}, 0.5f, std::nullopt);
    EXPECT_EQ(world.OverlapPoint(Vec2{0, 5}), top.GetComponent<Collider>());
    EXPECT_EQ(world.OverlapPoint(Vec2{0, 5}, MaskOf(kEnemiesLayer))->Object().Name(), "Ball");
    EXPECT_EQ(world.OverlapPoint(Vec2{0, 5.9f})->Object().Name(), "Ball");
    EXPECT_EQ(world.OverlapPoint(Vec2{-3, 0}, kAllLayers, QueryTriggers::Ignore), nullptr);
    EXPECT_EQ(world.OverlapPoint(Vec2{2, 2}), nullptr);
}

TEST_F(QueryTest, CameraRayFindsTheColliderWhereItCrossesThePlayPlane) {
    // A camera 10 in front of the plane looking at it through (0.5, 5).
    const Vec3 eye{0, 0, -10};
    // The direction is not normalised: with z = 1 the plane z = 0 is reached after 10 times the
    // vector, at (0.5, 5), which is inside the ball.
    const auto hit = world.GetRayIntersection(eye, Vec3{0.05f, 0.5f, 1.0f});
    ASSERT_EQ(NameOf(hit), "Ball");
    EXPECT_NEAR(hit->point.x, 0.5f, kExact);
    EXPECT_NEAR(hit->point.y, 5.0f, kExact);
    // The distance runs along the ray in three dimensions, about 11.19 here, and not within the
    // plane. That is why the limit of 5 in the last check below ends the ray before it gets there.
    EXPECT_NEAR(hit->distance, 10.0f * std::sqrt(0.05f * 0.05f + 0.25f + 1.0f), kExact);
    EXPECT_EQ(NameOf(world.GetRayIntersection(eye, Vec3{0.05f, 0.5f, 1.0f}, kNotEnemies)), "none");
    EXPECT_EQ(NameOf(world.GetRayIntersection(eye, Vec3{0, 0.5f, -1})), "none");  // looks away
    EXPECT_EQ(NameOf(world.GetRayIntersection(eye, Vec3{0, 1, 0})), "none");      // parallel
    EXPECT_EQ(NameOf(world.GetRayIntersection(eye, Vec3{0.05f, 0.5f, 1.0f}, kAllLayers, 5.0f)), "none");
}

// ---- layers ----

TEST_F(PhysicsTest, LayerMatrixDecidesWhatTouchesAndAChangedLayerTakesEffect) {
    constexpr int kBalls = 9;
    constexpr int kGlass = 10;
    world.SetLayerCollision(kBalls, kGlass, false);
    // The pair was switched off as balls and glass and is asked for the other way round, so the
    // setting has to hold for both orders.
    EXPECT_FALSE(world.LayersCollide(kGlass, kBalls));
    EXPECT_EQ(world.CollisionMask(kBalls), kAllLayers & ~MaskOf(kGlass));
    GameObject& glass = Box("Glass", Vec2{0, -0.5f}, Vec2{10, 1}, std::nullopt);
    glass.SetLayer(kGlass);
    GameObject& ball = Circle("Ball", Vec2{0, 1}, 0.5f, BodyType::Dynamic);
    ball.SetLayer(kBalls);
    Listen(ball);
    Steps(30);
    EXPECT_TRUE(log.empty());
    // A solid glass would have held the centre at 0.5, so a height below 0 shows that the ball
    // went through its top face.
    EXPECT_LT(ball.Position().y, 0.0f);  // fell into the glass

    // The ball is lifted clear and its fall speed removed before the layer changes, so the contact
    // that follows is an ordinary landing from 0.5 above the surface and not an overlap that
    // suddenly becomes solid.
    ball.SetPosition(Vec3{0, 1, 0});
    ball.GetComponent<engine::Rigidbody2D>()->SetVelocity(Vec2{0, 0});
    glass.SetLayer(engine::kDefaultLayer);  // the next step refilters
    Steps(60);
    // The whole log is compared, so this also confirms that the first pass through the glass left
    // no entry behind.
    EXPECT_THAT(log, ::testing::ElementsAre("Ball:collision:Glass"));
    EXPECT_NEAR(ball.Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace physics_test
