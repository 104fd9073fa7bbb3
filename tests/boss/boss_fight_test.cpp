// The boss fight's arena as a player meets it: the boss placed for the roster's active boss, its
// hits and their hit-stop, its bar, its heal, the hero running after the finger and going down,
// the extra life, the pause, and the report of the fight's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boss_fight_game.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/visual/text_mesh.h"
#include "field/gold_text.h"
#include "field/hero_bullet.h"
#include "field/player.h"
#include "scenes/templates.h"
#include "support/log_capture.h"

namespace {

using boss_fight::BossFight;
using boss_fight::FightSetup;

// The events of `name` the fight reported, in order.
std::vector<engine::AnalyticsEvent> Reported(const BossFight& fight, const std::string& name) {
    // The result holds copies, so a caller can keep it while the fight runs on and reports more
    // events.
    std::vector<engine::AnalyticsEvent> found;
    for (const engine::AnalyticsEvent& event : fight.game.analytics.Events())
        if (event.name == name) found.push_back(event);
    return found;
}

// Asks twice in one frame to leave, as two presses of the result popups would.
class Leaver final : public engine::Component {
public:
    // The flag is set before the calls, so exactly two requests are made in total, both in one
    // frame, however many more updates this component gets.
    void OnUpdate() override {
        if (done_) return;
        done_ = true;
        GameEvent::current->returnToIdle();
        GameEvent::current->returnToIdle();
    }

private:
    bool done_ = false;
};

// The level name is fixed, so this suits only fights against Orange. Numbers are given as
// std::int32_t and texts as std::string so that their types match the reported parameters when the
// two lists are compared.
engine::AnalyticsParams FinishParams(int level, const std::string& result, int seconds, int extraLife) {
    return {{"level_number", std::int32_t{level}},      {"level_name", std::string("Orange_boss")},
            {"level_type", std::string("boss")},       {"result", result},
            {"time", std::int32_t{seconds}},           {"continue", std::int32_t{extraLife}}};
}

TEST(BossArena, TheActiveBossIsPlacedWithItsHitPointsAndTheHeroCarriesTheActiveLaserInBossMode) {
    BossFight fight;
    fight.Start({.boss = "Green", .laser = "blaster", .laserLevel = 3});
    BossGeneral* boss = fight.General();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->hpAll, fight.Roster().GetBossHp("Green"));
    EXPECT_EQ(boss->hp, boss->hpAll);
    EXPECT_EQ(fight.Manager().Boss(), boss);
    // The spots are compared with the tagged objects of the scene, and the next check keeps the
    // two from agreeing at zero.
    EXPECT_EQ(boss->spots.size(), fight.Engine().FindObjectsWithTag("BossSpot").size());
    EXPECT_FALSE(boss->spots.empty());
    ASSERT_NE(fight.Hero().Laser(), nullptr);
    EXPECT_EQ(fight.Hero().Laser()->LaserName, "blaster");
    EXPECT_TRUE(fight.Hero().Laser()->bossMode);
    // The hero's own body carries the laser: kinematic, free, and the copy's body and collider gone.
    const engine::Rigidbody2D* body = fight.Hero().rb.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Type(), engine::BodyType::Kinematic);
    EXPECT_EQ(body->Locks(), engine::AxisLocks::None);
    EXPECT_EQ(fight.Hero().Laser()->Object().GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(fight.Hero().Laser()->Object().GetComponent<engine::Collider>(), nullptr);
}

// The fight is opened by hand here, step by step, because both the boss and the laser must be
// names without a template. Each must give one warning and leave the scene running.
TEST(BossArena, NoTemplateOfTheActiveBossLeavesTheArenaWithoutABossAndNoLaserTemplateLeavesTheHeroStill) {
    test_support::LogCapture log;
    BossFight fight;
    fight.game.store.SetInt("globalMaxStage", 40);
    fight.game.StartIdle();
    // The laser is chosen before the scene loads, since the hero looks for its template when the
    // arena starts.
    Global::instance->activeLaser = "laser9";
    GameEvent::current->startBossFight("Nobody");
    fight.Engine().LoadScene("Boss");
    fight.RunFrames(1);
    EXPECT_EQ(fight.General(), nullptr);
    EXPECT_EQ(log.Count("warning", {"no boss template is named \"Nobody\""}), 1);
    EXPECT_EQ(log.Count("warning", {"NO LASER laser9"}), 1);
    EXPECT_EQ(fight.Hero().Laser(), nullptr);
    // The body stays as authored, so the finger moves nothing.
    const engine::Vec3 before = fight.Hero().Object().Position();
    // The same finger position moves a hero with a laser more than half a unit within 4 frames in
    // the HeroStops test, so 20 frames are ample to show that this one stays put.
    fight.FingerDown({2.0f, -4.0f});
    fight.RunFrames(20);
    EXPECT_EQ(fight.Hero().Object().Position(), before);
}

// A beam's hit, then a projectile's `framesLater`: within the 0.1 s hit-stop the projectile's is
// dropped, after it it lands.
struct SecondHit {
    // Counted from the frame of the beam's first hit. At 60 frames a second the hit-stop is 6
    // frames long, so 2 falls inside it and 8 beyond it.
    int framesLater;
    // The total of hits taken, the beam's first included: 1 means the projectile was dropped, 2
    // that it landed.
    int hits;
};
class BeamThenProjectile : public ::testing::TestWithParam<SecondHit> {};

TEST_P(BeamThenProjectile, TheBossTakesOneHitPerTenthOfASecondWhateverItsSource) {
    BossFight fight;
    fight.Start({.boss = "Orange", .laser = "regular", .laserLevel = 4});
    fight.HoldBoss();
    fight.PlaceBoss({0.0f, 1.5f});
    BossGeneral& boss = *fight.General();
    boss.invicible = false;
    // Frames run one at a time so that the loop ends on the very frame of the first hit, from
    // which the hit-stop is counted. Running all 30 at once could let several hits land. If no hit
    // comes, the loop gives up after half a second and the assertion on the damage fails.
    for (int i = 0; i < 30 && boss.hp == boss.hpAll; ++i) fight.RunFrames(1);
    const BigInteger dmg = boss.hpAll - boss.hp;
    ASSERT_EQ(dmg, Global::instance->GetLaserDamage("regular")) << "the beam's first hit";
    // If the beam stayed on the boss, it would hit again once the hit-stop ended, and the 8-frame
    // case could not tell its hits from the projectile's.
    fight.PlaceHero({3.6f, -5.4f});  // the beam leaves the boss
    // One frame fewer, because the projectile is created after these frames and can land in the
    // next one at the earliest. For 2, one frame passes here and the hit comes in the second.
    fight.RunFrames(GetParam().framesLater - 1);

    engine::GameObject& bullet = fight.Engine().Instantiate(scenes::templates::Bullet(), nullptr, engine::Vec3{0, 0, 0});
    bullet.GetComponent<HeroBullet>()->player = engine::RefTo(*fight.Hero().Laser());
    // At 10 units a second the projectile covers half a unit in the three frames below. It starts
    // at the origin with the boss centred 1.5 units above, so the sizes of the two bodies have to
    // bridge the rest.
    bullet.GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, 10.0f});
    // A handle is taken because the projectile is expected to be destroyed, after which the
    // reference must not be used.
    const engine::ObjectHandle flying = bullet.Handle();
    fight.RunFrames(3);
    EXPECT_FALSE(flying.IsAlive()) << "the projectile reached the boss";
    EXPECT_EQ(boss.hp, boss.hpAll - dmg * GetParam().hits);
}

// The two cases lie on either side of the 6-frame hit-stop. Test names may hold only letters,
// digits and underscores, and must differ, so the frame count serves as the name.
INSTANTIATE_TEST_SUITE_P(BossArena, BeamThenProjectile, ::testing::Values(SecondHit{2, 1}, SecondHit{8, 2}),
                         [](const auto& p) { return std::to_string(p.param.framesLater) + "FramesLater"; });

struct FinalHit {
    int hp;
    int dmg;
    bool beaten;
};
class FinalHits : public ::testing::TestWithParam<FinalHit> {};

TEST_P(FinalHits, AHitThatLeavesNoHitPointsBeatsTheBossOnThatFramesCheck) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    BossGeneral& boss = *fight.General();
    const BigInteger money = Global::instance->money;
    // Money and reward are read before the hit, so that the win's own payment and level raise
    // cannot change the expected values. With 7500 hit points at level 1 the reward is 750.
    const BigInteger reward = fight.Roster().GetBossHp("Orange") / 10;
    boss.invicible = false;
    boss.hp = GetParam().hp;
    boss.GetHit(GetParam().dmg);
    // The three cases leave -70, 0 and 1. The hit itself does not clamp, while the bar's text
    // further down must read 0, 0 and 1.
    EXPECT_EQ(boss.hp, GetParam().hp - GetParam().dmg) << "a hit larger than what is left leaves it below 0";
    // The win is decided by the manager's check during a frame, not inside GetHit. In the beaten
    // cases the boss is gone afterwards, so its reference must not be used from here on.
    fight.RunFrames(1);
    const bool beaten = GetParam().beaten;
    EXPECT_EQ(fight.Manager().isWin, beaten);
    EXPECT_EQ(fight.PopupOpen("win"), beaten);
    EXPECT_EQ(fight.Manager().BossHpText->text, std::to_string(std::max(0, GetParam().hp - GetParam().dmg)))
        << "the bar under the win popup never shows less than nothing";
    EXPECT_EQ(fight.Roster().GetBossLevel("Orange"), beaten ? 2 : 1);
    EXPECT_EQ(Global::instance->money, beaten ? BigInteger(money + reward) : money);
    EXPECT_EQ(fight.General() == nullptr, beaten) << "the beaten boss goes, its pattern with it";
    // Bursts are counted by the template they came from, leaving out those already being
    // destroyed, so a burst removed together with the boss would give 0 and two wins for one hit
    // would give 2.
    int bursts = 0;
    for (const engine::GameObject* object : fight.Engine().AllObjects())
        bursts += object->SourceTemplate() == &scenes::templates::BossDefeat() && !object->IsDestroying();
    EXPECT_EQ(bursts, beaten ? 1 : 0) << "the burst outlives the boss it marks";
    EXPECT_EQ(fight.TimeScale(), 1.0f) << "a win keeps time running";
}

INSTANTIATE_TEST_SUITE_P(BossArena, FinalHits,
                         ::testing::Values(FinalHit{30, 100, true}, FinalHit{30, 30, true}, FinalHit{30, 29, false}),
                         [](const auto& p) { return std::to_string(p.param.dmg) + "Of" + std::to_string(p.param.hp); });

TEST(BossArena, TheBarAndItsTextsFollowTheHitPoints) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    BossManager& manager = fight.Manager();
    EXPECT_FLOAT_EQ(manager.BossHp->FillAmount(), 1.0f);
    EXPECT_EQ(manager.BossHpText->text, "7.5K");
    EXPECT_EQ(manager.BossHpAllText->text, "7.5K");
    // 1 of 3000 is about 0.0003, yet the fill is expected to be 0: the bar looks empty while the
    // text still reads 1 and the fight goes on. An empty bar therefore does not mean a win; only
    // the hit points decide it.
    fight.General()->hpAll = 3000;
    fight.General()->hp = 1;
    fight.RunFrames(1);
    EXPECT_FLOAT_EQ(manager.BossHp->FillAmount(), 0.0f);
    EXPECT_EQ(manager.BossHpText->text, "1");
    EXPECT_FALSE(fight.Manager().isWin);
}

struct HealCase {
    int hp;
    int amount;
    // True takes the amount away instead of adding it. Only healing is capped at the full hit
    // points; damage has no floor, so 40 less 75 is -35.
    bool isDamage;
    int after;
};
class Heals : public ::testing::TestWithParam<HealCase> {};

TEST_P(Heals, AHealNeverLiftsTheBossAboveItsFullAndAlwaysShowsItsAmount) {
    BossFight fight;
    fight.Start({.boss = "Orange"});  // 7500 in all
    BossGeneral& boss = *fight.General();
    boss.hp = GetParam().hp;
    boss.Heal(GetParam().amount, GetParam().isDamage);
    EXPECT_EQ(boss.hp, GetParam().after);
    std::vector<std::string> shown;
    // The numbers are gathered before a frame runs, while the new one is sure to be there, and
    // filtered by template so that other gold texts do not count. The full amount is shown even
    // when the cap swallows part of it: at 7460 a heal of 75 adds only 40 and still shows 75.
    for (GoldText* number : fight.Engine().FindObjectsOfType<GoldText>())
        if (number->Object().SourceTemplate() == &scenes::templates::BossHealNumber()) shown.push_back(number->textMesh2->text);
    EXPECT_EQ(shown, std::vector<std::string>{std::to_string(GetParam().amount)});
    fight.RunFrames(1);
    EXPECT_EQ(fight.Manager().isWin, GetParam().after <= 0) << "damage through Heal beats the boss on its next frame";
}

// The cases cover a heal at full, one cut by the cap, one that fits, and damage that leaves the
// boss standing, at exactly 0 and below 0.
INSTANTIATE_TEST_SUITE_P(BossArena, Heals,
                         ::testing::Values(HealCase{7500, 75, false, 7500}, HealCase{7460, 75, false, 7500},
                                           HealCase{7000, 75, false, 7075}, HealCase{7500, 75, true, 7425},
                                           HealCase{75, 75, true, 0}, HealCase{40, 75, true, -35}),
                         [](const auto& p) {
                             // The name is built from the starting hit points and not the final
                             // ones, since -35 would put a minus sign into it. The word in front
                             // keeps Heal75At7500 and Damage75At7500 apart.
                             return std::string(p.param.isDamage ? "Damage" : "Heal") + std::to_string(p.param.amount) + "At" +
                                    std::to_string(p.param.hp);
                         });

// What ends the hero's run after the finger: it stops at once and stays.
enum class Stop { OutsideTheArea, Lifted, OverTheBar };
class HeroStops : public ::testing::TestWithParam<Stop> {};

TEST_P(HeroStops, TheHeroRunsAfterTheFingerInsideItsAreaAndStopsAtOnceOtherwise) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    fight.HoldBoss();
    // The boss is held far from the hero's path, so that no contact with it can be what ends the
    // run.
    fight.PlaceBoss({-3.5f, 5.0f});
    const engine::Vec3 start = fight.Hero().Object().Position();
    fight.FingerDown({2.0f, -4.0f});
    fight.RunFrames(4);
    const engine::Vec3 running = fight.Hero().Object().Position();
    EXPECT_GT(running.x, start.x + 0.5f) << "it runs toward the finger";
    EXPECT_GT(running.y, start.y + 0.3f) << "in both directions";
    switch (GetParam()) {
        // The finger stays down and only leaves the area upwards; the hero must not go on to the
        // last point inside it.
        case Stop::OutsideTheArea:
            fight.FingerMove({2.0f, 2.0f});
            break;
        case Stop::Lifted:
            fight.FingerUp({2.0f, -4.0f});
            break;
        case Stop::OverTheBar:
            // This position is given in screen coordinates, not as a point of the arena like the
            // others, because the bar belongs to the screen.
            fight.input.PointerMove(BossFight::kFinger, engine::Vec2{540.0f, 100.0f});
            break;
    }
    // Two frames let the stop take effect before the position is noted. From then on it must stay
    // exactly the same.
    fight.RunFrames(2);
    const engine::Vec3 stopped = fight.Hero().Object().Position();
    EXPECT_EQ(fight.Hero().rb->Velocity(), (engine::Vec2{0.0f, 0.0f}));
    fight.RunFrames(20);
    EXPECT_EQ(fight.Hero().Object().Position(), stopped);
    // Had the hero already arrived at the finger, standing still would prove nothing about the
    // stop.
    EXPECT_LT(stopped.x, 2.0f - 0.05f) << "it stopped short of the finger's last point in the area";
}

INSTANTIATE_TEST_SUITE_P(BossArena, HeroStops, ::testing::Values(Stop::OutsideTheArea, Stop::Lifted, Stop::OverTheBar),
                         [](const auto& p) {
                             return std::string(p.param == Stop::OutsideTheArea ? "OutsideTheArea"
                                                : p.param == Stop::Lifted      ? "Lifted"
                                                                               : "OverTheBar");
                         });

TEST(BossArena, TheHeroReachesTheFingerAndFollowsItAcrossTheArea) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    fight.HoldBoss();
    fight.PlaceBoss({-3.5f, 5.0f});
    fight.FingerDown({2.0f, -4.0f});
    fight.RunFrames(40);
    EXPECT_NEAR(fight.Hero().Object().Position().x, 2.0f, 0.02f);
    EXPECT_NEAR(fight.Hero().Object().Position().y, -4.0f, 0.02f);
    // The finger moves without being lifted. The way is 5 units across and 2.5 down, about 5.6 in
    // all, so the hero has to average more than 8 units a second to arrive within 40 frames.
    fight.FingerMove({-3.0f, -6.5f});
    fight.RunFrames(40);
    EXPECT_NEAR(fight.Hero().Object().Position().x, -3.0f, 0.02f);
    EXPECT_NEAR(fight.Hero().Object().Position().y, -6.5f, 0.02f);
}

// A ball put below the beam's start, overlapping the hero: a contact the beam cannot undo.
RockForBoss& BallOnTheHero(BossFight& fight) {
    const engine::Vec3 hero = fight.Hero().Object().Position();
    return fight.DropBall({hero.x, hero.y - 0.5f});
}

TEST(BossArena, TheFirstContactStopsTimeAndAsksForTheLosePopup) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    fight.HoldBoss();
    fight.PlaceBoss({-3.5f, 5.0f});
    BallOnTheHero(fight);
    BallOnTheHero(fight);  // two in the same step: one death
    fight.RunFrames(2);
    EXPECT_TRUE(fight.Hero().IsDown());
    EXPECT_TRUE(fight.PopupOpen("loose"));
    EXPECT_FALSE(fight.PopupOpen("loose_again"));
    EXPECT_EQ(fight.TimeScale(), 0.0f);
    // Frames still run at time scale 0, but the game's time must not advance, so the two readings
    // are compared for exact equality.
    const double stood = fight.Engine().GetTime().TimeSinceStart();
    fight.RunFrames(30);
    EXPECT_EQ(fight.Engine().GetTime().TimeSinceStart(), stood) << "the fight stands still under the popup";
}

TEST(BossArena, ContactsDuringTheImmunityAndOnesThatOutlastItDoNothingANewOneAfterItOpensLooseAgain) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    fight.HoldBoss();
    fight.PlaceBoss({-3.5f, 5.0f});
    RockForBoss& first = BallOnTheHero(fight);
    fight.RunFrames(2);
    ASSERT_TRUE(fight.PopupOpen("loose"));
    // The first ball is removed, with a frame for the removal to take place, so that the contacts
    // after the extra life come only from the balls dropped later.
    fight.Engine().Destroy(first.Object());
    fight.RunFrames(1);
    PopupManager::instance->ClosePopup("loose");

    fight.TakeExtraLife();
    EXPECT_TRUE(fight.Hero().immune);
    EXPECT_EQ(fight.TimeScale(), 1.0f);
    BallOnTheHero(fight);  // touches the hero during the immunity and stays on it
    fight.RunSeconds(1.0);
    EXPECT_FALSE(fight.Hero().IsDown());
    // This makes 2.5 s since the extra life, past the end of the 2 s immunity. The ball still
    // overlaps the hero, so the test holds only if a contact counts when it begins and not for as
    // long as it lasts.
    fight.RunSeconds(1.5);
    EXPECT_FALSE(fight.Hero().immune) << "the immunity lasts 2 s";
    EXPECT_FALSE(fight.Hero().IsDown()) << "the lasting contact began during the immunity";
    EXPECT_EQ(fight.TimeScale(), 1.0f);

    BallOnTheHero(fight);
    fight.RunFrames(2);
    EXPECT_TRUE(fight.Hero().IsDown());
    EXPECT_TRUE(fight.PopupOpen("loose_again"));
    EXPECT_FALSE(fight.PopupOpen("loose"));
    EXPECT_EQ(fight.TimeScale(), 0.0f);
}

TEST(BossArena, TheBossItselfBringsTheHeroDown) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    fight.HoldBoss();
    fight.PlaceBoss({0.0f, -2.0f});
    // The centres are 0.6 units apart, so the bodies overlap from the first step without either
    // having to move.
    fight.PlaceHero({0.0f, -2.6f});
    fight.RunFrames(2);
    EXPECT_TRUE(fight.Hero().IsDown());
    EXPECT_TRUE(fight.PopupOpen("loose"));
}

TEST(BossArena, NothingBringsTheHeroDownOnceTheBossIsBeaten) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    fight.HoldBoss();
    fight.PlaceBoss({-3.5f, 5.0f});
    fight.General()->invicible = false;
    // A hit of the full hit points leaves exactly 0, which is enough for a win. The boss goes in
    // the next frame, so nothing after that may ask for it.
    fight.General()->GetHit(fight.General()->hpAll);
    fight.RunFrames(1);
    // A ball still on the field touches the hero in the physics step of the frame after the win,
    // before its own frame removes it.
    BallOnTheHero(fight);
    fight.RunFrames(3);
    EXPECT_TRUE(fight.PopupOpen("win"));
    EXPECT_FALSE(fight.Hero().IsDown());
    EXPECT_FALSE(fight.PopupOpen("loose"));
    EXPECT_EQ(fight.TimeScale(), 1.0f);
}

TEST(BossArena, ThePauseButtonStopsTimeUnderTheMenuAndTheMenuGivesItBack) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    engine::GameObject* pause = fight.Engine().Find("Canvas/SafeArea/BossHud/Pause");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->GetComponent<engine::Button>()->Click());
    // Time and popup are checked straight after the click, with no frame in between: the pause
    // must not wait for an update. The same holds for resuming below.
    EXPECT_EQ(fight.TimeScale(), 0.0f);
    EXPECT_TRUE(fight.PopupOpen("menu"));
    fight.RunFrames(10);
    engine::GameObject* resume = fight.Engine().Find("Popups/menu/Panel/Window/Content/Resume");
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(resume->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(fight.TimeScale(), 1.0f);
    EXPECT_FALSE(fight.PopupOpen("menu"));
}

TEST(BossArena, ALossAfter95Point7SecondsWithTheExtraLifeTakenReportsItsWholeSeconds) {
    BossFight fight;
    fight.Start({.boss = "Orange"});
    const std::int64_t startFrame = fight.Engine().GetTime().FrameCount();
    fight.HoldBoss();
    fight.PlaceBoss({-3.5f, 5.0f});
    RockForBoss& first = BallOnTheHero(fight);
    fight.RunFrames(2);
    fight.Engine().Destroy(first.Object());
    fight.TakeExtraLife();
    fight.RunSeconds(2.5);
    BallOnTheHero(fight);
    fight.RunFrames(2);
    ASSERT_TRUE(fight.PopupOpen("loose_again"));
    // The player looks at the popup (time stands still, the wall clock does not), then gives up.
    const std::int64_t played = fight.Engine().GetTime().FrameCount() - startFrame;
    // 95.7 s at 60 frames a second are 5742 frames, less those already run. The cast drops any
    // fraction, so one frame is added to be sure of passing the mark. With 154 frames played, 5589
    // remain. The report must then give 95, the whole seconds, and not a rounded 96.
    fight.RunFrames(static_cast<int>(95.7 * 60 - static_cast<double>(played)) + 1);
    GameEvent::current->returnToIdle();
    const auto finished = Reported(fight, "level_finish");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].params, FinishParams(1, "lose", 95, 1));
    bool sent = false;
    // Events holds what was reported and SentEvents what has gone out, so finding the event in the
    // first does not show that it was sent.
    for (const engine::AnalyticsEvent& event : fight.game.analytics.SentEvents()) sent = sent || event.name == "level_finish";
    EXPECT_TRUE(sent) << "sent at once";
    EXPECT_EQ(fight.TimeScale(), 1.0f);
    EXPECT_EQ(fight.Engine().ActiveSceneName(), "Idle");
}

TEST(BossArena, AWinAtLevelFourReportsTheRaisedLevelAndTheFightLeavesOnce) {
    BossFight fight;
    fight.Start({.boss = "Orange", .level = 4});
    const auto started = Reported(fight, "level_start");
    ASSERT_FALSE(started.empty());
    // The last start event is taken, as earlier ones may have been reported before this fight. The
    // level number must be its first parameter.
    EXPECT_EQ(started.back().params[0], (engine::AnalyticsParam{"level_number", std::int32_t{4}}));
    fight.General()->invicible = false;
    fight.General()->GetHit(fight.General()->hpAll);
    fight.RunFrames(3);
    ASSERT_TRUE(fight.Manager().isWin);
    fight.RunSeconds(3.0);  // the player reads the win popup
    // The component makes its two requests in one update, and the frames after it let the change
    // of scene happen. A second report would show up in the count of finish events below.
    fight.Engine().CreateObject("Leaver").AddComponent<Leaver>();
    fight.RunFrames(2);
    EXPECT_EQ(fight.Engine().ActiveSceneName(), "Idle");
    const auto finished = Reported(fight, "level_finish");
    ASSERT_EQ(finished.size(), 1u);
    // The level is 5 because the win raises it from 4 before the report is made. The 3 frames and
    // 3 s of play come to 3.05 s, reported as 3, and 0 says that no extra life was taken.
    EXPECT_EQ(finished[0].params, FinishParams(5, "win", 3, 0));
}

}  // namespace
