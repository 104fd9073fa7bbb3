// The spawner: wave sizes and delays, the key ball (41st counted on stage 1, 51st later, size
// class 2, counted only on the highest stage), the single stage-2 boom ball, the guard zone, the
// mini-boss pause, and the stage that stays finishable when its key ball falls out of the field
// or is removed without reward.

#include <set>

#include "field/destroyer.h"
#include "field/non_spawn_area.h"
#include "field/spawner.h"
#include "field_fixture.h"

namespace field_test {
namespace {

constexpr int kWaveFrames = 78;  // 1.3 s at 60 frames a second

// The tests use the spawner in two ways: enabled, with its waves timed by frames, or disabled,
// with Spawn called by hand. The second way runs no frames between waves, so a long series of
// balls can be checked without the clock or physics taking part.
class SpawnerTest : public FieldTest {
protected:
    // A spawner at (0, 10) with unit scale; `enabled` false leaves the waves to the test.
    Spawner& MakeSpawner(int stage, int maxStage, bool enabled) {
        G().globalStage = stage;
        G().globalMaxStage = maxStage;
        // Comes after both stage fields are set, so that the hit points are worked out for the
        // stage under test.
        G().UpdateBallHp();
        engine::GameObject& object = engine.CreateObject("Spawner");
        object.SetPosition({0.0f, 10.0f, 0.0f});
        Spawner& spawner = object.AddComponent<Spawner>();
        // The template and the switch have to be set before the first frame, because an enabled
        // spawner drops its first wave in that frame.
        spawner.rock = &scenes::templates::Ball();
        spawner.Enabled = enabled;
        Frames(1);
        return spawner;
    }

    // The spawner's balls in the order they were dropped.
    std::vector<Rock*> Dropped(const Spawner& spawner) const {
        // Dropped balls are children of the spawner, and a ball that is gone leaves the list. An
        // index therefore equals the drop order only as long as no earlier ball has been removed.
        return spawner.Object().GetComponentsInChildren<Rock>();
    }

    // Drops waves by hand until at least `count` balls exist.
    static void DropAtLeast(Spawner& spawner, std::size_t count) {
        while (spawner.Object().GetComponentsInChildren<Rock>().size() < count) spawner.Spawn();
    }
};

TEST_F(SpawnerTest, WavesOfFourThenFourOrFiveEvery1Point3Seconds) {
    Spawner& spawner = MakeSpawner(1, 1, true);
    std::size_t total = Dropped(spawner).size();
    EXPECT_EQ(total, 4u) << "the first wave comes at once";
    std::set<std::size_t> sizes;
    for (int wave = 0; wave < 12; ++wave) {
        // The wave is pinned to a single frame: nothing new after 77 frames, then 4 or 5 balls on
        // the 78th. Comparing totals works because this test makes no Destroyer to take falling
        // balls during the 12 waves.
        Frames(kWaveFrames - 1);
        EXPECT_EQ(Dropped(spawner).size(), total) << "no wave before 1.3 s";
        Frames(1);
        const std::size_t now = Dropped(spawner).size();
        EXPECT_GE(now - total, 4u);
        EXPECT_LE(now - total, 5u);
        sizes.insert(now - total);
        total = now;
    }
    // Both sizes have to turn up within the 12 waves, so a spawner stuck at one of them fails
    // here.
    EXPECT_EQ(sizes, (std::set<std::size_t>{4, 5}));
}

TEST_F(SpawnerTest, BallsTakeARandomSizeClassAndItsScaleOnTheEnemiesLayer) {
    Spawner& spawner = MakeSpawner(1, 1, false);
    DropAtLeast(spawner, 30);
    std::set<int> classes;
    for (Rock* rock : Dropped(spawner)) {
        classes.insert(rock->size);
        EXPECT_EQ(rock->Object().Layer(), engine::kEnemiesLayer);
        EXPECT_FLOAT_EQ(rock->Object().LocalScale().x, kBallBaseScale * spawner.size[static_cast<std::size_t>(rock->size)]);
        // No frame has run since the balls were dropped, so they still stand where the spawner put
        // them. The small allowance covers float rounding at the edge of the circle.
        const engine::Vec3 offset = rock->Object().Position() - spawner.Object().Position();
        EXPECT_LE(offset.x * offset.x + offset.y * offset.y, 1.0f + 1e-4f) << "within the unit circle";
    }
    EXPECT_EQ(classes, (std::set<int>{0, 1, 2}));
}

struct KeyCase {
    int stage;
    std::size_t keyIndex;  // the ball, counted from 0, that is the key ball
};

TEST_F(SpawnerTest, TheKeyBallIsThe41stCountedBallOnStage1AndThe51stLaterAlwaysOfTheLargestClass) {
    // Each stage is also the highest one, since only there are balls counted. Dropping at least
    // 200 goes far past the key ball and shows that no second one follows.
    for (const KeyCase& c : {KeyCase{1, 40}, KeyCase{2, 50}, KeyCase{4, 50}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage);
        Spawner& spawner = MakeSpawner(c.stage, c.stage, false);
        DropAtLeast(spawner, 200);
        const auto balls = Dropped(spawner);
        for (std::size_t i = 0; i < balls.size(); ++i) EXPECT_EQ(balls[i]->isKey, i == c.keyIndex) << "ball " << i;
        EXPECT_EQ(balls[c.keyIndex]->size, 2);
        EXPECT_FLOAT_EQ(balls[c.keyIndex]->Object().LocalScale().x, kBallBaseScale * 2.5f);
        EXPECT_FALSE(balls[c.keyIndex]->isBoomBall || balls[c.keyIndex]->isDiamonds);
        EXPECT_TRUE(spawner.keySpawned);
        EXPECT_EQ(spawner.keySpawnedStage, c.stage);
        // The counter is back at 0 although many more balls came after the key ball: counting
        // stops while the stage's key ball is out.
        EXPECT_EQ(spawner.spawnOnCurrentStage, 0);
        engine.Destroy(spawner.Object());
        Frames(1);
    }
}

TEST_F(SpawnerTest, BelowTheHighestStageNoBallIsCounted) {
    Spawner& spawner = MakeSpawner(5, 9, false);
    // More than twice the 51 balls that would bring a key ball on the highest stage.
    DropAtLeast(spawner, 120);
    for (Rock* rock : Dropped(spawner)) EXPECT_FALSE(rock->isKey);
    EXPECT_EQ(spawner.spawnOnCurrentStage, 0);
}

TEST_F(SpawnerTest, Stage2DropsOneBoomBallAsItsSeventhCountedBall) {
    Spawner& spawner = MakeSpawner(2, 2, false);
    DropAtLeast(spawner, 120);
    const auto balls = Dropped(spawner);
    // Index 6 is the seventh ball. The run also passes the key ball at index 50, so neither the
    // count nor its end brings a second boom ball.
    for (std::size_t i = 0; i < balls.size(); ++i) EXPECT_EQ(balls[i]->isBoomBall, i == 6) << "ball " << i;
}

TEST_F(SpawnerTest, Stages1And3DropNoBoomOrDiamondBallsAndLaterStagesSome) {
    struct Case {
        int stage;
        bool boomAndDiamond;
    };
    for (const Case& c : {Case{1, false}, Case{3, false}, Case{6, true}}) {
        G().lastMiniBossStage = c.stage;  // stage 3's mini-boss is beaten
        // The highest stage is 50, so no ball is counted here. The boom and diamond balls of stage
        // 6 therefore do not come from the counter that gives stage 2 its single one.
        Spawner& spawner = MakeSpawner(c.stage, 50, false);
        DropAtLeast(spawner, 400);
        bool boom = false, diamonds = false;
        for (Rock* rock : Dropped(spawner)) {
            boom = boom || rock->isBoomBall;
            diamonds = diamonds || rock->isDiamonds;
            EXPECT_FALSE(rock->isBoomBall && rock->isDiamonds);
        }
        EXPECT_EQ(boom, c.boomAndDiamond) << "stage " << c.stage;
        EXPECT_EQ(diamonds, c.boomAndDiamond) << "stage " << c.stage;
        engine.Destroy(spawner.Object());
        Frames(1);
    }
}

TEST_F(SpawnerTest, AnOccupiedGuardZoneHoldsTheWaveAndItComesWithin0Point1SecondsOfClearing) {
    NonSpawnArea& area = MakeZone<NonSpawnArea>("Guard", {0.0f, 10.0f}, {3.0f, 3.0f});
    engine::GameObject& blocker = engine.CreateObject("Blocker");
    blocker.SetPosition({0.0f, 10.0f, 0.0f});
    blocker.AddComponent<engine::Rigidbody2D>();
    blocker.AddComponent<engine::CircleCollider2D>(0.2f);
    // The zone needs a frame to notice the blocker; the assertion makes sure it is occupied before
    // the spawner exists.
    Frames(1);
    ASSERT_TRUE(area.HasBlocks());

    G().globalStage = G().globalMaxStage = 1;
    // Built by hand because MakeSpawner would place it at (0, 10), in the middle of the guard
    // zone, and run a frame before spawnArea could be set.
    engine::GameObject& object = engine.CreateObject("Spawner");
    object.SetPosition({30.0f, 10.0f, 0.0f});  // drops away from the guard zone, so only the blocker counts
    Spawner& spawner = object.AddComponent<Spawner>();
    spawner.rock = &scenes::templates::Ball();
    spawner.spawnArea = engine::RefTo(area);
    Frames(3 * kWaveFrames);
    EXPECT_TRUE(Dropped(spawner).empty());
    EXPECT_EQ(spawner.spawnCount, 4) << "a held wave draws no new count";

    engine.Destroy(blocker);
    Frames(1);
    EXPECT_FALSE(area.HasBlocks());
    // Six frames are 0.1 s, so the held wave does not wait for another full 1.3 s. Four balls, not
    // more, show that the three wave periods spent waiting were not saved up.
    Frames(6);
    EXPECT_EQ(Dropped(spawner).size(), 4u);
}

TEST_F(SpawnerTest, AnUnbeatenMiniBossStagePausesTheSpawnerWhichLooksAgainEveryHalfSecond) {
    Spawner& spawner = MakeSpawner(7, 7, true);
    ASSERT_TRUE(G().IsMiniBossStage());
    // 390 frames or 6.5 s, long enough for several waves if the pause did not hold.
    Frames(5 * kWaveFrames);
    EXPECT_TRUE(Dropped(spawner).empty());
    G().lastMiniBossStage = 7;
    // 30 frames are 0.5 s, the longest wait until the spawner looks again. It then drops a first
    // wave of 4.
    Frames(30);
    EXPECT_EQ(Dropped(spawner).size(), 4u);
}

TEST_F(SpawnerTest, AStageRiseClearsTheKeyBallButGoingDownAndBackDoesNot) {
    Spawner& spawner = MakeSpawner(1, 1, false);
    DropAtLeast(spawner, 41);
    ASSERT_TRUE(spawner.keySpawned);
    // The dip below the highest stage comes first, while the key ball is still remembered. The
    // spawner compares with the stage that had the key ball, so returning to stage 1 is no new
    // stage, while the rise to 2 clears the flag and starts counting.
    G().globalStage = 1;
    G().globalMaxStage = 2;
    spawner.Spawn();  // a lower stage: nothing counted
    G().globalStage = 1;
    G().globalMaxStage = 1;
    spawner.Spawn();
    EXPECT_TRUE(spawner.keySpawned) << "same stage again: no second key ball";
    G().globalStage = G().globalMaxStage = 2;
    spawner.Spawn();
    EXPECT_FALSE(spawner.keySpawned);
    EXPECT_GT(spawner.spawnOnCurrentStage, 0);
}

TEST_F(SpawnerTest, AKeyBallRemovedWithoutRewardLetsItsStageCountToANewOne) {
    Spawner& spawner = MakeSpawner(1, 1, false);
    DropAtLeast(spawner, 41);
    Frames(1);
    ASSERT_TRUE(Dropped(spawner)[40]->isKey);
    // With the key ball alive, a further wave must leave the flag set, or a second key ball could
    // be counted out beside it.
    spawner.Spawn();
    EXPECT_TRUE(spawner.keySpawned) << "while the key ball is on the field, no second one";
    G().SetGlobalStage(1, true);  // restarting the stage takes every ball without reward
    Frames(1);
    ASSERT_TRUE(Dropped(spawner).empty());
    DropAtLeast(spawner, 41);
    // At least 41 balls, and up to 4 more because waves come whole, so index 40 exists. The old
    // balls are gone, which makes the index the drop order again.
    const std::vector<Rock*> balls = Dropped(spawner);
    for (int n = 0; n < 40; ++n) EXPECT_FALSE(balls[static_cast<std::size_t>(n)]->isKey) << "ball " << n + 1;
    EXPECT_TRUE(balls[40]->isKey) << "the count starts over: the 41st ball is the new key ball";
    // Removal without reward must not count as finishing the stage.
    EXPECT_EQ(G().globalMaxStage, 1);
}

TEST_F(SpawnerTest, AKeyBallThatFallsIntoTheDestroyerStillFinishesTheStage) {
    MakeZone<Destroyer>("Destroyer", {0.0f, -20.0f}, {40.0f, 2.0f});
    Spawner& spawner = MakeSpawner(1, 1, false);
    DropAtLeast(spawner, 41);
    Frames(1);
    Rock* key = Dropped(spawner)[40];
    ASSERT_TRUE(key->isKey);
    // Put straight into the zone instead of falling there, so the other balls stay well above it
    // and only the key ball can raise the stage.
    key->Object().SetPosition({0.0f, -20.0f, 0.0f});
    Frames(3);
    EXPECT_EQ(G().globalMaxStage, 2);
    EXPECT_EQ(G().globalStage, 2);
    // The rise is noticed at the next wave: this call clears the flag and counts its balls for
    // stage 2.
    spawner.Spawn();
    EXPECT_FALSE(spawner.keySpawned) << "the next stage counts toward its own key ball";
    EXPECT_GT(spawner.spawnOnCurrentStage, 0);
}

}  // namespace
}  // namespace field_test
