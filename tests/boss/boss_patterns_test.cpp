// The bosses' patterns in the assembled arena: what their balls carry, what the balls do to the
// boss, when the boss can be hit, the balls' hit-stop, the win clearing the field, the sideways
// slide, and one fight of each pattern won by a player's finger.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boss/boss1.h"
#include "boss/boss2.h"
#include "boss/boss3.h"
#include "boss/boss_go_left.h"
#include "boss_fight_game.h"
#include "engine/anim/animator.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/visual/text_mesh.h"
#include "field/gold_text.h"
#include "field/hero_bullet.h"
#include "field/player.h"
#include "scenes/templates.h"

namespace {

using boss_fight::BossFight;
using boss_fight::FightSetup;

// A roster record of `hp` hit points in all at level 1.
BossBoxSO Record(const std::string& name, int baseHp, int reqLevel) {
    // The hit points are baseHp times reqLevel times the boss's level, so 99 and 1 give a boss of
    // 99. The image is the same whatever the name, as no test here looks at it.
    BossBoxSO record;
    record.name = name;
    record.image = "boss_orange";
    record.timer = 600;
    record.reqLevel = reqLevel;
    record.baseHp = baseHp;
    return record;
}

// A boss of 6000 hit points (500 x 12 x level 1), placed far from the hero and held still.
FightSetup SixThousand(const std::string& boss) { return {.boss = boss, .record = Record(boss, 500, 12)}; }

// The upper left corner keeps the boss clear of the right side, where the tests put the hero or
// drop their balls, so the contacts in a test are the ones it arranges.
void HoldFarFromTheHero(BossFight& fight) {
    fight.HoldBoss();
    fight.PlaceBoss({-3.0f, 4.5f});
}

// The balls' hit points, as shown on them.
std::vector<std::string> BallTexts(const BossFight& fight) {
    // The texts are read from the balls' own labels and not worked out from their hit points, so a
    // label that was not brought up to date would be noticed.
    std::vector<std::string> texts;
    for (RockForBoss* ball : fight.Balls()) texts.push_back(ball->hpText->text);
    return texts;
}

// A first throw of more than one ball marks the wave pattern, and the test takes its expectations
// for waves from that count.
struct FirstBalls {
    const char* boss;
    double firstThrow;  // seconds into the fight
    int count;          // balls of the first throw
};
class ThrownBalls : public ::testing::TestWithParam<FirstBalls> {};

// With 6000 hit points a hundredth is 60 and a five-hundredth is 12. A wave's balls start at 60
// and are lowered 0.1 s later, so the test looks at them twice, once on the frame they start and
// once after the lowering; a single ball must still have 60 at the second look.
TEST_P(ThrownBalls, EveryBallStartsWithAHundredthOfTheBossAndAWaveBallEndsWithAFiveHundredth) {
    BossFight fight;
    fight.Start(SixThousand(GetParam().boss));
    HoldFarFromTheHero(fight);
    fight.PlaceHero({3.8f, -6.8f});  // its beam out of the balls' way
    // Stopping 0.1 s short of the throw pins its time from both sides: no ball yet here, and all
    // of them a tenth of a second later.
    fight.RunSeconds(GetParam().firstThrow - 0.1);
    EXPECT_TRUE(fight.Balls().empty()) << "nothing is thrown before " << GetParam().firstThrow << " s";
    fight.RunSeconds(0.1);
    fight.RunFrames(1);  // the throw's balls start
    ASSERT_EQ(fight.Balls().size(), static_cast<std::size_t>(GetParam().count));
    for (RockForBoss* ball : fight.Balls()) EXPECT_EQ(ball->hp, 60);
    EXPECT_EQ(BallTexts(fight), std::vector<std::string>(GetParam().count, "60"));
    fight.RunSeconds(0.1);
    const bool waves = GetParam().count > 1;
    for (RockForBoss* ball : fight.Balls()) EXPECT_EQ(ball->hp, waves ? 12 : 60);
}

INSTANTIATE_TEST_SUITE_P(BossPatterns, ThrownBalls,
                         ::testing::Values(FirstBalls{"Orange", 2.0, 1}, FirstBalls{"Green", 2.0, 1},
                                           FirstBalls{"Purple", 3.0, 4}),
                         [](const auto& p) { return std::string(p.param.boss); });

// The boss is moved away from its starting place first, so a ball thrown from a fixed point would
// be noticed. The height gets a wider tolerance than the side position because the ball may
// already have begun to fall.
TEST(BossPatterns, SingleThrowsComeEveryHalfToOneSecondFromWhereTheBossIs) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    fight.HoldBoss();
    fight.PlaceBoss({2.5f, 4.0f});
    fight.RunSeconds(2.0);
    ASSERT_EQ(fight.Balls().size(), 1u);
    const engine::Vec3 at = fight.Balls()[0]->Object().Position();
    EXPECT_NEAR(at.x, 2.5f, 1e-4f);
    EXPECT_NEAR(at.y, 4.0f, 0.05f);
    EXPECT_EQ(fight.Balls()[0]->Object().Parent(), fight.General()->Object().Parent()) << "under the boss's parent";
    // The wait between throws varies from 0.5 to 1 s. At 0.49 s even the shortest wait is not
    // over, and at 0.49 + 0.52 = 1.01 s even the longest is.
    fight.RunSeconds(0.49);
    EXPECT_EQ(fight.Balls().size(), 1u) << "no throw within half a second";
    fight.RunSeconds(0.52);
    EXPECT_EQ(fight.Balls().size(), 2u) << "the next within a second";
}

TEST(BossPatterns, WaveBallsLandWithinTwoUnitsOfTheSpawnAreaAndLaterWavesHoldEightToEleven) {
    BossFight fight;
    fight.Start({.boss = "Purple"});
    HoldFarFromTheHero(fight);
    fight.PlaceHero({3.8f, -6.8f});  // out of the waves' way
    Boss3* waves = fight.General()->Object().GetComponent<Boss3>();
    ASSERT_NE(waves, nullptr);
    // The balls become children of the spawn area and are thrown around it, not around the boss,
    // so its position is the centre for the distances below. The 0.1 added to the radius of 2
    // allows for a ball that has already moved.
    const engine::Vec3 area = waves->spawnArea.Get()->Position();
    fight.RunSeconds(3.0);
    ASSERT_EQ(fight.Balls().size(), 4u);
    for (RockForBoss* ball : fight.Balls()) {
        const engine::Vec3 at = ball->Object().Position();
        EXPECT_LE(std::hypot(at.x - area.x, at.y - area.y), 2.0f + 0.1f);
        EXPECT_EQ(ball->Object().Parent(), waves->spawnArea.Get());
    }
    // Once the first wave of 4 is out, spawnCount already holds the size of the next one. It is
    // copied before the second wave comes, because by then the field may hold the count for the
    // third.
    EXPECT_GE(waves->spawnCount, 8);
    EXPECT_LE(waves->spawnCount, 11);
    const int next = waves->spawnCount;
    fight.RunSeconds(3.05);  // the first wave has fallen out; the second came 2 to 3 s after it
    EXPECT_EQ(static_cast<int>(fight.Balls().size()), next);
}

// The first hit comes at 1.9 s, just before the single throwers' first ball. The second comes at
// 3.1 s, when the wave boss has thrown too, so its lasting invincibility is not merely a matter of
// a later first throw.
TEST(BossPatterns, ASingleThrowerIsInvincibleUntilItsFirstThrowAWaveBossForGood) {
    for (const char* name : {"Orange", "Green", "Purple"}) {
        BossFight fight;
        fight.Start({.boss = name});
        HoldFarFromTheHero(fight);
        BossGeneral& boss = *fight.General();
        fight.RunSeconds(1.9);
        boss.GetHit(100);
        EXPECT_EQ(boss.hp, boss.hpAll) << name << " takes nothing before its first throw";
        fight.RunSeconds(1.2);
        boss.GetHit(100);
        const bool waves = std::string(name) == "Purple";
        EXPECT_EQ(boss.hp, waves ? boss.hpAll : BigInteger(boss.hpAll - 100)) << name;
    }
}

// The ball is worth a hundredth of the boss, 60. From 5000 the boss goes to 5060, from 5980 it
// gains just 20 and stops at 6000, and at 6000 it gains nothing; the number shown is 60 in all
// three cases. One second is over before the first throw at 2 s, so the dropped ball is the only
// one that can escape.
TEST(BossPatterns, AnEscapedBallHealsAHealingBossByItsBallsWorthUpToItsFullAndShowsItEvenAtTheFull) {
    for (int start : {5000, 5980, 6000}) {
        BossFight fight;
        fight.Start(SixThousand("Green"));
        HoldFarFromTheHero(fight);
        BossGeneral& boss = *fight.General();
        boss.hp = start;
        fight.DropBall({3.8f, -8.4f}, false);  // past the hero, falling into the pit
        fight.RunSeconds(1.0);
        EXPECT_EQ(fight.events->escapes, 1);
        EXPECT_EQ(boss.hp, std::min(start + 60, 6000)) << "from " << start;
        int shown = 0;
        for (GoldText* number : fight.Engine().FindObjectsOfType<GoldText>())
            shown += number->Object().SourceTemplate() == &scenes::templates::BossHealNumber() && number->textMesh2->text == "60";
        EXPECT_EQ(shown, 1) << "from " << start;
    }
}

// The boss is set below its full first. At 6000 the cap would hide a heal and the test would prove
// nothing. The escape is still counted, so the event did go out and it is the boss that ignores
// it.
TEST(BossPatterns, EscapedBallsDoNothingToTheOtherPatterns) {
    for (const char* name : {"Orange", "Purple"}) {
        BossFight fight;
        fight.Start(SixThousand(name));
        HoldFarFromTheHero(fight);
        fight.General()->hp = 5000;
        fight.DropBall({3.8f, -8.4f}, false);
        fight.RunSeconds(1.0);
        EXPECT_EQ(fight.events->escapes, 1) << name;
        EXPECT_EQ(fight.General()->hp, 5000) << name;
    }
}

// The boss loses the ball's worth of 60 and not the 1000 of the hit. At this moment all three
// bosses are still invincible to GetHit, so the loss of the wave boss does not pass through that
// guard.
TEST(BossPatterns, EveryBallTheHeroDestroysTakesItsWorthOffAWaveBossAndNothingOffTheOthers) {
    for (const char* name : {"Purple", "Orange", "Green"}) {
        BossFight fight;
        fight.Start(SixThousand(name));
        HoldFarFromTheHero(fight);
        RockForBoss& ball = fight.DropBall({3.5f, 0.0f});
        const engine::ObjectHandle thrown = ball.Object().Handle();
        // The ball gets its hit points when it starts, so a frame has to pass before it is hit.
        // The next frame is the one in which it finds itself without hit points and goes, which is
        // why the handle was taken beforehand.
        fight.RunFrames(1);
        ball.GetHit(1000);
        fight.RunFrames(1);
        EXPECT_FALSE(thrown.IsAlive()) << name;
        EXPECT_EQ(fight.events->kills, 1) << name << ": the bus hears of it whoever threw it";
        const bool waves = std::string(name) == "Purple";
        EXPECT_EQ(fight.General()->hp, waves ? 6000 - 60 : 6000) << name;
    }
}

// A destroyed ball must count even though the wave's lowering is still to come, and it must count
// for the 60 it started with, not for the 12 it would have had later.
TEST(BossPatterns, AWaveBallDestroyedWithinItsFirstTenthOfASecondStillCounts) {
    BossFight fight;
    fight.Start(SixThousand("Purple"));
    HoldFarFromTheHero(fight);
    fight.PlaceHero({3.8f, -6.8f});
    fight.RunSeconds(3.0);
    fight.RunFrames(1);  // the wave's balls start
    ASSERT_EQ(fight.Balls().size(), 4u);
    // GetHit does not remove a ball by itself, so both are still in the list when the second is
    // picked. The lowering sets a value rather than taking something away: the ball with 1 point
    // left comes out at 12 like the untouched ones. The ball with none has to be gone before that
    // happens.
    fight.Balls()[0]->GetHit(59);  // 60 - 59: one point left, then lowered to 12
    fight.Balls()[1]->GetHit(60);  // none left before the lowering
    fight.RunFrames(1);
    EXPECT_EQ(fight.events->kills, 1);
    EXPECT_EQ(fight.General()->hp, 6000 - 60);
    fight.RunSeconds(0.1);
    ASSERT_EQ(fight.Balls().size(), 3u);
    for (RockForBoss* ball : fight.Balls()) EXPECT_EQ(ball->hp, 12) << "lowered 0.1 s after the wave, hit or not";
}

// The beam and the bullets share one hit-stop on the ball. Each step is checked by the hit points:
// 75, then 65 after the beam, still 65 after the early bullet, and 55 after the late one.
TEST(BossPatterns, ABallTakesOneHitPerTenthOfASecondWhateverItsSource) {
    BossFight fight;
    fight.Start({.boss = "Orange", .laser = "regular", .laserLevel = 2});  // 10 a hit; a ball has 75
    HoldFarFromTheHero(fight);
    const engine::Vec3 hero = fight.Hero().Object().Position();
    RockForBoss& ball = fight.DropBall({hero.x, 0.0f});
    fight.RunFrames(1);  // it starts, and the beam meets it
    // The loop stops on the frame of the beam's first hit, which is where the tenth of a second
    // begins.
    for (int i = 0; i < 20 && ball.hp == 75; ++i) fight.RunFrames(1);
    ASSERT_EQ(ball.hp, 65) << "the beam's first hit";
    fight.PlaceHero({3.6f, hero.y});  // the beam leaves the ball
    // The bullet starts 0.7 units below the ball's centre and flies at 10 units a second, so it
    // arrives within the 2 frames allowed. It hangs on the hero's column as it was before the hero
    // stepped aside, straight under the ball.
    const auto shoot = [&] {
        engine::GameObject& bullet =
            fight.Engine().Instantiate(scenes::templates::Bullet(), nullptr, engine::Vec3{hero.x, -0.7f, 0});
        bullet.GetComponent<HeroBullet>()->player = engine::RefTo(*fight.Hero().Laser());
        bullet.GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, 10.0f});
        return bullet.Handle();
    };
    // This bullet arrives within 2 frames of the beam's hit, well inside the 6 frames of the
    // hit-stop. It is used up all the same, though it takes nothing.
    const engine::ObjectHandle first = shoot();
    fight.RunFrames(2);
    EXPECT_FALSE(first.IsAlive()) << "it reached the ball";
    EXPECT_EQ(ball.hp, 65) << "the bullet came within the hit-stop";
    // With the 2 frames before, this makes 8 frames or about 0.13 s since the beam's hit, so the
    // next bullet comes after the hit-stop.
    fight.RunFrames(6);
    const engine::ObjectHandle second = shoot();
    fight.RunFrames(2);
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(ball.hp, 55) << "one after it lands";
}

// The balls and the boss run out of hit points before the same frame, so the win has to remove the
// balls without letting them count as destroyed. The counters are compared with their values just
// before, since the 4.5 s of fighting may have moved them already.
TEST(BossPatterns, TheWinClearsTheFieldWithoutAnyBallEvent) {
    for (const char* name : {"Orange", "Green", "Purple"}) {
        BossFight fight;
        fight.Start(SixThousand(name));
        HoldFarFromTheHero(fight);
        fight.PlaceHero({3.8f, -6.8f});
        fight.RunSeconds(4.5);
        ASSERT_GE(fight.Balls().size(), 2u) << name;
        const int kills = fight.events->kills;
        const int escapes = fight.events->escapes;
        for (RockForBoss* ball : fight.Balls()) ball->hp = 0;  // each would count as destroyed on its next frame
        BossGeneral& boss = *fight.General();
        // The hit points are set directly because the wave boss cannot be brought to 0 through
        // GetHit.
        boss.hp = 0;
        fight.RunFrames(2);
        EXPECT_TRUE(fight.Manager().isWin) << name;
        EXPECT_TRUE(fight.Balls().empty()) << name;
        EXPECT_EQ(fight.events->kills, kills) << name;
        EXPECT_EQ(fight.events->escapes, escapes) << name;
    }
}

// The hundredth is a whole-number division, so 99 / 100 gives balls of 0. Each of them is removed
// on its first frame and still reported as a kill. For the wave boss a destroyed ball takes off
// its worth, here 0, so it keeps its 99.
TEST(BossPatterns, ABossOfFewerThanAHundredHitPointsThrowsBallsOfNoneThatCountAsDestroyedAtOnce) {
    for (const auto& [name, balls] : {std::pair{"Orange", 1}, std::pair{"Purple", 4}}) {
        BossFight fight;
        fight.Start({.boss = name, .record = Record(name, 99, 1)});
        HoldFarFromTheHero(fight);
        fight.RunSeconds(std::string(name) == "Purple" ? 3.0 : 2.0);
        fight.RunFrames(1);
        EXPECT_TRUE(fight.Balls().empty()) << name;
        EXPECT_EQ(fight.events->kills, balls) << name;
        EXPECT_EQ(fight.General()->hp, 99) << name << ": a ball of none takes none";
    }
}

// The sway on its own: an animator stepping with the physics, in one state with BossGoLeft.
struct Slide {
    // With no body the slide has nothing to move, and the object is expected to stay where it is.
    bool isGoRight;
    bool withBody;
    float moved;  // after one second
};
class Slides : public ::testing::TestWithParam<Slide> {};

// The slide runs at 1 unit a second, and the tolerance of 0.021 is about a fiftieth of a second's
// travel. The state lasts 5 s, so the one second measured lies wholly inside it.
TEST_P(Slides, AStateWithTheSlideMovesTheBodyAStepsLengthEveryStep) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    engine::GameObject& slider = fight.Engine().CreateObject("Slider");
    slider.SetPosition(engine::Vec3{0.0f, 2.0f, 0.0f});
    if (GetParam().withBody) {
        engine::Rigidbody2DDef body;
        // Without this the body would fall during the second and the height checked at the end
        // would not stay at 2.
        body.gravityScale = 0.0f;
        slider.AddComponent<engine::Rigidbody2D>(body);
        slider.AddComponent<engine::CircleCollider2D>(0.5f).SetTrigger(true);
    }
    engine::Animator& animator = slider.AddComponent<engine::Animator>();
    animator.updateMode = engine::AnimatorUpdate::Physics;
    animator.AddState({.name = "Slide", .length = 5.0f}).AddBehaviour<BossGoLeft>().isGoRight = GetParam().isGoRight;
    // The animator gets a frame to start and enter its state before the starting position is read.
    fight.RunFrames(1);
    const float start = slider.Position().x;
    fight.RunSeconds(1.0);
    EXPECT_NEAR(slider.Position().x - start, GetParam().moved, 0.021f);
    EXPECT_FLOAT_EQ(slider.Position().y, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(BossPatterns, Slides,
                         ::testing::Values(Slide{false, true, -1.0f}, Slide{true, true, 1.0f}, Slide{false, false, 0.0f}),
                         [](const auto& p) {
                             return std::string(p.param.withBody ? (p.param.isGoRight ? "Right" : "Left") : "NoBody");
                         });

// HoldBoss does not stop the sway, which the animator drives. The states go from Drift through a
// slide left to DriftBack and through a slide right to Drift again; 1.2 units at 1 unit a second
// mean about 1.2 s of sliding each way, and the second slide must bring the boss back to where it
// began.
TEST(BossPatterns, ASwayingBossSlidesLeftThenRightBetweenItsDrifts) {
    BossFight fight;
    fight.Start({.boss = "Red"});
    fight.HoldBoss();
    fight.PlaceHero({3.8f, -6.8f});
    engine::Animator* animator = fight.General()->Object().GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsInState("Drift"));
    const float start = fight.General()->Object().Position().x;
    fight.RunSeconds(4.0);
    EXPECT_TRUE(animator->IsInState("DriftBack"));
    EXPECT_NEAR(fight.General()->Object().Position().x - start, -1.2f, 0.05f);
    fight.RunSeconds(3.7);
    EXPECT_TRUE(animator->IsInState("Drift"));
    EXPECT_NEAR(fight.General()->Object().Position().x - start, 0.0f, 0.05f);
}

// One fight of each pattern (and of a swaying boss), won by the finger with a strong laser.
struct WonFight {
    const char* boss;
    int laserLevel;
    double within;  // seconds
};
class WonFights : public ::testing::TestWithParam<WonFight> {};

// FightUntil stops on a win as well as on the hero going down, so its result alone does not mean
// victory; the check after it tells the two apart. Reward and money are read before the fight,
// because the win changes both the level and the money.
TEST_P(WonFights, AFightWonByTheFingerPaysTheRewardRaisesTheLevelAndReportsTheWin) {
    BossFight fight;
    fight.Start({.boss = GetParam().boss, .laser = "regular", .laserLevel = GetParam().laserLevel});
    const std::string boss = GetParam().boss;
    const BigInteger money = Global::instance->money;
    const BigInteger reward = fight.Roster().GetBossHp(boss) / 10;
    const bool won = fight.FightUntil([&] { return fight.Manager().isWin || fight.Hero().IsDown(); }, GetParam().within);
    ASSERT_TRUE(won) << boss << " still stands after " << GetParam().within << " s";
    ASSERT_FALSE(fight.Hero().IsDown()) << boss << " brought the hero down";
    EXPECT_TRUE(fight.PopupOpen("win"));
    EXPECT_EQ(fight.Roster().GetBossLevel(boss), 2);
    EXPECT_EQ(Global::instance->money, money + reward);
    fight.RunFrames(2);
    EXPECT_EQ(fight.General(), nullptr);
    EXPECT_TRUE(fight.Balls().empty());
    GameEvent::current->returnToIdle();
    // Other events may follow the report, so unless it is the very last one the list is searched
    // from its end for the latest level_finish. The entries for time and extra life are left
    // unchecked, as the length of these fights is not fixed.
    const engine::AnalyticsEvent& last = fight.game.analytics.Events().back().name == "level_finish"
                                             ? fight.game.analytics.Events().back()
                                             : *std::find_if(fight.game.analytics.Events().rbegin(),
                                                             fight.game.analytics.Events().rend(),
                                                             [](const auto& e) { return e.name == "level_finish"; });
    EXPECT_EQ(last.params[0], (engine::AnalyticsParam{"level_number", std::int32_t{2}}));
    EXPECT_EQ(last.params[1], (engine::AnalyticsParam{"level_name", boss + "_boss"}));
    EXPECT_EQ(last.params[3], (engine::AnalyticsParam{"result", std::string("win")}));
}

// The wave boss gets the longest limit: hits on the boss itself do nothing, so it has to be worn
// down by destroying its balls, each worth a hundredth, which takes a hundred of them.
INSTANTIATE_TEST_SUITE_P(BossPatterns, WonFights,
                         ::testing::Values(WonFight{"Orange", 40, 60.0}, WonFight{"Green", 40, 60.0},
                                           WonFight{"Purple", 40, 120.0}, WonFight{"Red", 150, 90.0}),
                         [](const auto& p) { return std::string(p.param.boss); });

}  // namespace
