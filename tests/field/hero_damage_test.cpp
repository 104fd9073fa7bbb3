/*
 * Checks a hero's damage roll: GetLaserDmg returns the damage of one hit and, as a side effect,
 * may leave a number object beside the target. A crit hero's chance comes from the "crit" level,
 * read when the hero starts and again on level-up events. The tests therefore set levels first,
 * spawn the hero, run a frame so that it starts, and then ask for damage. Queued random values fix
 * the rolls where an exact outcome matters.
 */
#include <gtest/gtest.h>

#include "field/hero_fixture.h"

namespace hero_test {
namespace {

class HeroDamageTest : public HeroFixture {};

// Which number (if any) one hit shows, by hero kind, crit level and target.
struct NumberCase {
    const char* kind;
    // Level of the "crit" kind, set for every row whatever its hero kind, and not the level of the
    // row's own kind.
    int critLevel;
    bool showDamage;
    bool bossMode;
    const char* expectedNumber;  // "" for none
    int damageFactor;            // 1 or 2 (crit)
};

TEST_F(HeroDamageTest, NumbersAndCritsFollowKindLevelAndTarget) {
    const NumberCase cases[] = {
        {"regular", 0, false, false, "", 1},
        {"regular", 0, true, false, "DamageNumber", 1},   // a mini-boss shows every hit
        {"regular", 0, false, true, "DamageNumber", 1},   // boss mode shows every hit
        {"blaster", 0, false, false, "", 1},
        {"charger", 0, false, false, "", 1},
        {"splash", 0, false, false, "DamageNumber", 1},   // splash always shows
        {"crit", 0, false, false, "", 1},                 // level 0: never a crit
        {"crit", 100, false, false, "CritNumber", 2},     // level 100: always a crit
        {"crit", 100, true, false, "CritNumber", 2},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " level " + std::to_string(c.critLevel));
        SetLaserLevel("crit", c.critLevel);
        // Runs after the crit level is set and keeps the row's kind at level 1 or more, so a level
        // of 100 stays 100 and a kind at 0 is raised to 1.
        SetLaserLevel(c.kind, std::max(1, global().GetLaserLevel(c.kind)));
        Player& hero = SpawnHero(c.kind);
        if (c.bossMode) hero.SetBoss();
        engine().RunFrame();
        RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
        // Counted just before the hit, since the checks below compare differences and not totals.
        const int critBefore = CountNamed("CritNumber");
        const int normalBefore = CountNamed("DamageNumber");

        const BigInteger dmg = hero.GetLaserDmg(target.Object(), c.showDamage);

        EXPECT_EQ(dmg, global().GetLaserDamage(c.kind) * BigInteger(c.damageFactor));
        const std::string expected = c.expectedNumber;
        EXPECT_EQ(CountNamed("CritNumber") - critBefore, expected == "CritNumber" ? 1 : 0);
        EXPECT_EQ(CountNamed("DamageNumber") - normalBefore, expected == "DamageNumber" ? 1 : 0);
        // Both go before the next row, and the extra frame lets the destruction finish.
        engine().Destroy(hero.Object());
        engine().Destroy(target.Object());
        engine().RunFrame();
    }
}

// The chance is the level over 100, so level 25 gives 0.25. The event names "regular", yet the
// crit hero must read its own level again and reach 0.40.
TEST_F(HeroDamageTest, CritChanceFollowsLevelUps) {
    SetLaserLevel("crit", 25);
    Player& hero = SpawnHero("crit");
    engine().RunFrame();
    EXPECT_FLOAT_EQ(hero.chance, 0.25f);
    SetLaserLevel("crit", 40);
    GameEvent::current->LevelUpLaser("regular");
    EXPECT_FLOAT_EQ(hero.chance, 0.40f);
}

// SetBoss comes before the first frame because the hero's start decides whether it subscribes. Two
// heroes start but the count rises by one, so after the level-up to 60 the idle hero has 0.60 and
// the boss keeps 0.30. Destroying both must bring the count back.
TEST_F(HeroDamageTest, BossModeHeroReadsItsChanceOnceAndNeverListens) {
    const std::size_t before = GameEvent::current->onLevelUpLaser.Count();
    SetLaserLevel("crit", 30);
    Player& boss = SpawnHero("crit");
    boss.SetBoss();
    Player& idle = SpawnHero("crit");
    engine().RunFrame();
    EXPECT_FLOAT_EQ(boss.chance, 0.30f);
    EXPECT_EQ(GameEvent::current->onLevelUpLaser.Count(), before + 1);
    SetLaserLevel("crit", 60);
    GameEvent::current->LevelUpLaser("crit");
    EXPECT_FLOAT_EQ(boss.chance, 0.30f);
    EXPECT_FLOAT_EQ(idle.chance, 0.60f);
    engine().Destroy(idle.Object());
    engine().Destroy(boss.Object());
    engine().RunFrame();
    EXPECT_EQ(GameEvent::current->onLevelUpLaser.Count(), before);
}

TEST_F(HeroDamageTest, CritRollComparesAgainstChance) {
    SetLaserLevel("crit", 50);
    Player& hero = SpawnHero("crit");
    engine().RunFrame();
    RecordingTarget& target = SpawnTarget({0.0f, 0.0f});
    const BigInteger base = global().GetLaserDamage("crit");
    // Queued after the frame, because a hero's start draws random values too. The roll 0.49 is
    // below 0.50 and crits, and the crit's number takes the next two values, which leaves the
    // queue empty for the second roll.
    game.random.Push(0.49f);
    game.random.Push(0.5f);  // number jitter
    game.random.Push(0.5f);
    EXPECT_EQ(hero.GetLaserDmg(target.Object(), false), base * BigInteger(2));
    game.random.Push(0.5f);  // not below 0.5: no crit
    EXPECT_EQ(hero.GetLaserDmg(target.Object(), false), base);
}

TEST_F(HeroDamageTest, NumberStandsNearTargetUnderItsParent) {
    engine::GameObject& parent = engine().CreateObject("Balls");
    Player& hero = SpawnHero("splash");
    engine().RunFrame();
    RecordingTarget& target = SpawnTarget({2.0f, 3.0f});
    target.Object().SetParent(&parent);
    // A splash hero makes no crit roll, so both values go to the number's offset: (1, 0) scaled by
    // 0.5 moves it from (2, 3) to (2.5, 3).
    game.random.Push(1.0f);  // unit circle point (1, 0): 0.5 to the right
    game.random.Push(0.5f);
    (void)hero.GetLaserDmg(target.Object(), false);
    engine::GameObject* number = nullptr;
    for (engine::GameObject* o : engine().AllObjects())
        if (o->Name() == "DamageNumber") number = o;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->Parent(), &parent);
    EXPECT_NEAR(number->Position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(number->Position().y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace hero_test
