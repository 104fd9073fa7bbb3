// Balls: hit points and colours by size and kind, the per-laser hit cooldown, death with coins
// and a split child, InstantDeath, the key ball's stage-up, the boom ball's chained sweep, the
// diamond counts, and the haptic pulses.

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/services/random.h"
#include "field_fixture.h"

namespace field_test {
namespace {

// Where a ball's colour comes from: the first of its authored colours (the test's draw picks the
// first), its authored key colour, or a colour of its kind.
enum class Paint { FirstAuthored, AuthoredKey, Fixed };

// One row of the table below: hp is the value after the ball's first frame, not the one it is
// built with. color is compared only in rows whose paint is Fixed, so the other rows leave it out.
struct HpCase {
    int size;
    Kind kind;
    int hp;
    Paint paint;
    engine::Color color{};  // for Paint::Fixed
};

class RockTest : public FieldTest {};

TEST_F(RockTest, FirstFrameSetsHitPointsAndColourBySizeAndKind) {
    const engine::Color red{1, 0, 0, 1};
    const engine::Color orange{1.0f, 0.4980392f, 0.0f, 1.0f};
    // With a base of 35 the expected values fit factors of 1, 1.5 and 2 for sizes 0, 1 and 2, with
    // the fraction dropped: 35 × 1.5 = 52.5 gives 52. A key ball has five times as much (35 × 5 =
    // 175, 70 × 5 = 350), a boom ball half (52.5 / 2 = 26.25 gives 26), and a diamond ball the
    // plain value.
    const HpCase cases[] = {
        {0, Kind::Normal, 35, Paint::FirstAuthored}, {1, Kind::Normal, 52, Paint::FirstAuthored},
        {2, Kind::Normal, 70, Paint::FirstAuthored}, {2, Kind::Key, 350, Paint::AuthoredKey},
        {0, Kind::Key, 175, Paint::AuthoredKey},     {1, Kind::Boom, 26, Paint::Fixed, red},
        {2, Kind::Boom, 35, Paint::Fixed, red},      {1, Kind::Diamond, 52, Paint::Fixed, orange},
    };
    // The numbers in the table hold only for this base value, so the test stops here if it
    // differs.
    ASSERT_EQ(G().GetBallHp(), 35);
    float x = -20.0f;
    for (const HpCase& c : cases) {
        // x grows before it is used, so the balls stand at -15, -10 and so on up to 20. They stay
        // alive through the loop, and the gap of 5 keeps their centres apart.
        Rock& rock = MakeBall({x += 5.0f, 0.0f}, c.size, c.kind);
        EXPECT_EQ(rock.hp, 35) << "until the first frame";
        // Queued before the frame runs, because the colour is drawn in the ball's first frame; 0
        // selects the first authored colour.
        random.Push(0.0f);  // the colour draw
        Frames(1);
        EXPECT_EQ(rock.hp, c.hp) << "size " << c.size << " kind " << static_cast<int>(c.kind);
        const engine::Color expected = c.paint == Paint::FirstAuthored ? rock.colors.front()
                                       : c.paint == Paint::AuthoredKey ? rock.keyColor
                                                                       : c.color;
        EXPECT_EQ(rock.sprite->color, expected) << "size " << c.size << " kind " << static_cast<int>(c.kind);
    }
}

TEST_F(RockTest, KindsShowTheirTextAndEffects) {
    Rock& normal = MakeBall({-6, 0});
    Rock& key = MakeBall({-2, 0}, 2, Kind::Key);
    Rock& diamonds = MakeBall({2, 0}, 0, Kind::Diamond);
    Rock& boom = MakeBall({6, 0}, 0, Kind::Boom);
    Frames(1);
    EXPECT_EQ(normal.textHp->text, "35");
    EXPECT_EQ(key.textHp->text, "next stage");
    EXPECT_TRUE(key.keyEffect->ActiveSelf());
    EXPECT_EQ(diamonds.textHp->text, "?");
    EXPECT_TRUE(diamonds.diamondEffect->ActiveSelf());
    EXPECT_EQ(boom.textHp->text, "");
    EXPECT_TRUE(boom.boomEffect->ActiveSelf());
}

// No frame runs in this test: the hand and the BoomGuide flag are already set when MakeBall
// returns. The order of the two MakeBall calls therefore decides which ball gets the hint.
TEST_F(RockTest, SetKeyOverridesBoomAndTheHandHintShowsOnTheFirstBoomBallOnly) {
    ASSERT_FALSE(G().BoomGuide);
    Rock& first = MakeBall({-3, 0}, 0, Kind::Boom);
    Rock& second = MakeBall({3, 0}, 0, Kind::Boom);
    EXPECT_TRUE(first.hand->ActiveSelf());
    EXPECT_FALSE(second.hand->ActiveSelf());
    EXPECT_TRUE(G().BoomGuide);
    second.SetKey();
    EXPECT_TRUE(second.isKey);
    EXPECT_FALSE(second.isBoomBall);
    EXPECT_FALSE(second.boomEffect->ActiveSelf());
}

TEST_F(RockTest, EachLaserCoolsDownOnItsOwnAndTheBlasterNever) {
    Rock& rock = MakeBall({0, 0});
    Frames(1);
    // Set after the first frame, which would otherwise overwrite it with the value for the ball's
    // size and kind.
    rock.hp = 1000;
    LaserTarget& target = rock;

    // Cooldowns are kept per laser name, so both hits count: 1000 - 10 - 20 = 970.
    target.TakeHit(10, "regular");
    target.TakeHit(20, "splash");  // another kind in the same frame counts
    EXPECT_EQ(rock.hp, 970);
    EXPECT_TRUE(target.OnCooldown("regular"));
    Frames(3);  // 0.05 s
    target.TakeHit(10, "regular");
    EXPECT_EQ(rock.hp, 970) << "inside the cooldown";
    // Seven frames since the first hit are about 0.117 s. The refused hit must not restart the
    // cooldown: counted from that one, only 4 frames or 0.067 s would have passed and the next hit
    // would be refused as well.
    Frames(4);  // past 0.1 s since the first hit
    EXPECT_FALSE(target.OnCooldown("regular"));
    target.TakeHit(10, "regular");
    EXPECT_EQ(rock.hp, 960);

    // Two hits in one frame both count, 960 - 200 = 760, and the blaster leaves no entry in hasHit
    // that could block a later one.
    target.TakeHit(100, "blaster");
    target.TakeHit(100, "blaster");
    EXPECT_EQ(rock.hp, 760);
    EXPECT_FALSE(target.OnCooldown("blaster"));
    EXPECT_FALSE(rock.hasHit.contains("blaster"));
}

// getHit only lowers the hit points, here 35 - 35 = 0, and the ball is still counted right after
// it. The death and its coin come with the following frame, so code that hits a ball may go on
// using it until then.
TEST_F(RockTest, ExactlyZeroHitPointsKillsAtTheNextFrame) {
    Rock& rock = MakeBall({0, 0});
    Frames(1);
    rock.getHit(35, "regular");
    EXPECT_EQ(Balls(), 1u);
    Frames(1);
    EXPECT_EQ(Balls(), 0u);
    EXPECT_EQ(Count("Gold"), 1u);
}

// One way for a ball to die and what it leaves behind. childScale is read only when children is 1.
struct DeathCase {
    int size;
    bool instant;
    std::size_t children;
    float childScale;
};

TEST_F(RockTest, ADyingBallDropsOneCoinAndSplitsIntoOneSmallerBallUnlessKilledInstantly) {
    // The child's scale follows the size of the parent, not its own: a size 1 ball leaves a size 0
    // child scaled by mediumSize, and a size 2 ball a size 1 child scaled by bigSize.
    const DeathCase cases[] = {
        {0, false, 0, 0.0f}, {1, false, 1, Rock::mediumSize}, {2, false, 1, Rock::bigSize},
        {2, true, 0, 0.0f},  {1, true, 0, 0.0f},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << (c.instant ? " instant" : " killed"));
        Rock& rock = MakeBall({0, 0}, c.size);
        Frames(1);
        // Coins of earlier rows stay in the scene, so the row compares against the count before
        // its own kill.
        const std::size_t coins = Count("Gold");
        if (c.instant) {
            rock.InstantDeath();
        } else {
            rock.getHit(rock.hp, "regular");
        }
        Frames(1);
        EXPECT_EQ(Count("Gold"), coins + 1);
        const auto balls = engine.FindObjectsOfType<Rock>();
        ASSERT_EQ(balls.size(), c.children);
        if (c.children == 1) {
            Rock& child = *balls.front();
            EXPECT_EQ(child.size, c.size - 1);
            EXPECT_EQ(child.Object().LocalScale(), engine::Vec3(c.childScale));
            EXPECT_EQ(child.Object().Layer(), engine::kEnemiesLayer);
            EXPECT_FALSE(child.death);
            // The child exists one frame after the kill, but its push and its hit points are
            // checked only after it has had frames of its own.
            Frames(2);
            EXPECT_GT(child.rb->Velocity().x, 0.0f) << "pushed to the right";
            EXPECT_EQ(child.hp, c.size - 1 == 1 ? 52 : 35) << "its own first frame sets its hit points";
            // Without this the child would still be found in the next row and spoil its count of
            // balls.
            engine.Destroy(child.Object());
            Frames(1);
        }
    }
}

TEST_F(RockTest, TheCrystalChanceDecidesBetweenGoldAndDiamond) {
    struct Case {
        int chance;
        const char* tag;
    };
    for (const Case& c : {Case{0, "Gold"}, Case{1, "Gold"}, Case{100, "Diamond"}}) {
        G().upgradeData.at("crystal_drop_chance") = c.chance;
        // Counted per tag and before the kill, since the two gold rows share one scene: the second
        // must add a coin to the one already there.
        const std::size_t before = Count(c.tag);
        MakeBall({0, 0}).InstantDeath();
        Frames(2);
        EXPECT_EQ(Count(c.tag), before + 1) << "chance " << c.chance;
    }
}

// The payout comes in two steps. The frame after the hit raises the stage from 1 to 2 and drops
// the key ball's diamonds; one frame later the other two balls are gone. They are of sizes 2 and
// 1, which would split after a normal kill, and pay one gold coin each, hence 2.
TEST_F(RockTest, TheKeyBallRaisesTheStageAndKillsEveryBallWithPayout) {
    Rock& key = MakeBall({0, 0}, 2, Kind::Key);
    MakeBall({5, 0}, 2);
    MakeBall({-5, 0}, 1);
    Frames(1);
    key.getHit(key.hp, "regular");
    Frames(1);
    EXPECT_EQ(G().globalMaxStage, 2);
    EXPECT_EQ(G().globalStage, 2);
    const std::size_t diamonds = Count("Diamond");
    EXPECT_GE(diamonds, 2u);
    EXPECT_LE(diamonds, 7u);
    Frames(1);
    EXPECT_EQ(Balls(), 0u) << "the others died at once and did not split";
    EXPECT_EQ(Count("Gold"), 2u);
}

TEST_F(RockTest, DiamondCountsStayInTheirRanges) {
    struct Case {
        Kind kind;
        std::size_t low, high;
    };
    for (const Case& c : {Case{Kind::Diamond, 7, 9}, Case{Kind::Key, 2, 7}}) {
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            engine::SeededRandom seeded(seed);
            // The seeded source replaces the fixture's one for 25 kills, so each seed gives a
            // repeatable series of counts. It is a local of this loop body, so the service pointer
            // has to be put back before the body ends.
            engine.GetServices().random = &seeded;
            std::set<std::size_t> seen;
            for (int n = 0; n < 25; ++n) {
                const std::size_t before = Count("Diamond");
                MakeBall({0, 0}, 0, c.kind).InstantDeath();
                Frames(1);
                const std::size_t dropped = Count("Diamond") - before;
                EXPECT_GE(dropped, c.low);
                EXPECT_LE(dropped, c.high);
                // Being in range would also hold for a constant count. The set collects the
                // distinct counts, and more than one of them shows that the number varies.
                seen.insert(dropped);
                Frames(1);
                // The dropped diamonds are cleared after each kill so that they do not pile up
                // over the 25 rounds.
                for (engine::GameObject* coin : engine.FindObjectsWithTag("Diamond")) engine.Destroy(*coin);
                Frames(1);
            }
            EXPECT_GT(seen.size(), 1u) << "the count is drawn, seed " << seed;
            engine.GetServices().random = &random;
        }
    }
}

// The blast reaches 2 units. The ball at -3.2 is 3.2 from the first boom ball but 1.7 from the
// second at -1.5, so it dies only if the blast is passed on. The ball at 8 is out of reach of both
// and must be the one left.
TEST_F(RockTest, ABoomBallKillsItsNeighboursAndChainsThroughAnotherBoomBall) {
    Rock& boom = MakeBall({0, 0}, 0, Kind::Boom);
    MakeBall({1.0f, 0}, 2);                            // within 2 of the first blast
    Rock& second = MakeBall({-1.5f, 0}, 0, Kind::Boom);  // within the first blast too
    MakeBall({-3.2f, 0});                              // only within the second blast
    Rock& far = MakeBall({8.0f, 0});
    Frames(1);
    EXPECT_FALSE(second.death);
    boom.getHit(boom.hp, "regular");
    Frames(4);  // the first blast, the second, and the deaths they cause
    const auto left = engine.FindObjectsOfType<Rock>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), &far);
    // Four balls died but only two coins lie there, so the boom balls paid no gold.
    EXPECT_EQ(Count("Gold"), 2u) << "the two normal neighbours paid and did not split";
    const engine::RecordingHaptics::PulseRecord blast{0.2f, 2.0f};
    EXPECT_EQ(std::count(haptics.Pulses().begin(), haptics.Pulses().end(), blast), 2);
}

// The key ball is 1.5 from the blast, inside its reach of 2, and takes no laser hit. The stage
// rise and the diamonds must therefore belong to its death and not to the way it was killed. The
// boom ball itself dies by InstantDeath, which sets off the blast too.
TEST_F(RockTest, AKeyBallCaughtInABlastStillRaisesTheStage) {
    Rock& boom = MakeBall({0, 0}, 0, Kind::Boom);
    MakeBall({1.5f, 0}, 0, Kind::Key);
    Frames(1);
    boom.InstantDeath();
    Frames(3);
    EXPECT_EQ(G().globalMaxStage, 2);
    EXPECT_GE(Count("Diamond"), 2u);
}

TEST_F(RockTest, HapticPulsesFollowTheKindAndTheVibrationSwitch) {
    using Pulse = engine::RecordingHaptics::PulseRecord;
    struct Case {
        Kind kind;
        bool vibration;
        std::vector<Pulse> pulses;
    };
    const Case cases[] = {
        {Kind::Normal, true, {{0.05f, 1.0f}}},
        {Kind::Diamond, true, {{0.2f, 2.0f}}},
        {Kind::Boom, true, {{0.2f, 2.0f}}},
        {Kind::Normal, false, {}},
        {Kind::Boom, false, {}},
    };
    for (const Case& c : cases) {
        G().vibrationEnabled = c.vibration;
        // A new recorder for each row allows comparing the whole list, so an extra pulse fails as
        // well as a missing one. It dies with the loop body, so the fixture's recorder is put back
        // at the end.
        engine::RecordingHaptics fresh;
        engine.GetServices().haptics = &fresh;
        MakeBall({0, 0}, 0, c.kind).InstantDeath();
        Frames(2);
        EXPECT_EQ(fresh.Pulses(), c.pulses) << "kind " << static_cast<int>(c.kind) << " vibration " << c.vibration;
        engine.GetServices().haptics = &haptics;
    }
}

// A size 2 ball would normally drop a coin and split, so it shows that both are skipped.
TEST_F(RockTest, InstantDeathWithoutRewardLeavesNothing) {
    Rock& rock = MakeBall({0, 0}, 2);
    Frames(1);
    rock.InstantDeathWithoutReward();
    Frames(2);
    EXPECT_EQ(Balls(), 0u);
    EXPECT_EQ(Count("Gold") + Count("Diamond"), 0u);
}

}  // namespace
}  // namespace field_test
