/*
 * Checks how LaserManager turns owned laser kinds into heroes. Its start creates one hero for each
 * offered kind with a level, as a child of the manager, and an AddNewLaser event adds another
 * while the game runs. It also hands out the template and the icon of a kind. Templates must be
 * assigned before the frame in which the manager starts.
 */
#include <gtest/gtest.h>

#include "engine/visual/sprite_renderer.h"
#include "field/hero_fixture.h"
#include "field/laser_manager.h"

namespace hero_test {
namespace {

class HeroManagerTest : public HeroFixture {
protected:
    // A manager on the bottom line with a template for every kind; it starts with the next frame.
    LaserManager& SpawnManager() {
        engine::GameObject& object = engine().CreateObject("LaserManager");
        object.SetPosition(engine::Vec3{0.0f, -5.0f, 0.0f});
        LaserManager& manager = object.AddComponent<LaserManager>();
        manager.laserRegularPrefab = &scenes::templates::Hero("regular");
        manager.laserCritPrefab = &scenes::templates::Hero("crit");
        manager.laserSplashPrefab = &scenes::templates::Hero("splash");
        manager.laserBlasterPrefab = &scenes::templates::Hero("blaster");
        manager.laserChargerPrefab = &scenes::templates::Hero("charger");
        return manager;
    }
    // Returns the heroes in child order, which is the order of their creation, so tests can rely
    // on the index: the starting hero is first and one added by an event comes last.
    std::vector<Player*> Heroes(const LaserManager& manager) {
        std::vector<Player*> heroes;
        for (engine::GameObject* child : manager.Object().Children())
            if (Player* p = child->GetComponent<Player>()) heroes.push_back(p);
        return heroes;
    }
};

// No level is set here, so the single hero comes from what a new game owns. It stands exactly on
// the manager, without the random offset that later heroes get.
TEST_F(HeroManagerTest, OnlyRegularOwnedGivesOneHeroAtTheManager) {
    LaserManager& manager = SpawnManager();
    engine().RunFrame();
    const std::vector<Player*> heroes = Heroes(manager);
    ASSERT_EQ(heroes.size(), 1u);
    EXPECT_EQ(heroes[0]->LaserName, "regular");
    EXPECT_EQ(heroes[0]->Object().Position(), (engine::Vec3{0.0f, -5.0f, 0.0f}));
}

// Levels are set in a different order from the expected one, to show that the order of purchase
// does not matter. A level is no count either: splash at 3 still gives one hero.
TEST_F(HeroManagerTest, StartFollowsTheOfferedKindsInTheirOrder) {
    SetLaserLevel("splash", 3);
    SetLaserLevel("charger", 1);
    SetLaserLevel("blaster", 2);
    SetLaserLevel("crit", 5);  // not an offered kind: no hero at start
    LaserManager& manager = SpawnManager();
    engine().RunFrame();
    std::vector<std::string> names;
    for (Player* p : Heroes(manager)) names.push_back(p->LaserName);
    EXPECT_EQ(names, (std::vector<std::string>{"regular", "blaster", "charger", "splash"}));
}

// The queued value v gives an x offset of (2v - 1) × 1.5, so 0.75 becomes 0.5 and then 0.75. The
// point's y is dropped, which keeps the hero on the manager's line.
TEST_F(HeroManagerTest, NewKindStandsWithinOneAndAHalfOfTheManager) {
    struct Case {
        float circleX01;  // the queued value behind the circle point's x
        float expectedX;
    };
    for (const Case c : {Case{1.0f, 1.5f}, Case{0.0f, -1.5f}, Case{0.5f, 0.0f}, Case{0.75f, 0.75f}}) {
        SCOPED_TRACE(c.circleX01);
        LaserManager& manager = SpawnManager();
        engine().RunFrame();
        game.random.Push(c.circleX01);
        game.random.Push(0.5f);
        // The event is handled at once, so the new hero can be checked without running a frame.
        GameEvent::current->AddNewLaser("splash");
        const std::vector<Player*> heroes = Heroes(manager);
        ASSERT_EQ(heroes.size(), 2u);
        EXPECT_EQ(heroes[1]->LaserName, "splash");
        EXPECT_NEAR(heroes[1]->Object().Position().x, c.expectedX, 1e-5f);
        EXPECT_FLOAT_EQ(heroes[1]->Object().Position().y, -5.0f);
        // A manager left alive would still listen, answer the next row's event as well and take
        // values from the random queue.
        engine().Destroy(manager.Object());
        engine().RunFrame();
    }
}

// The counts are compared with zero, not with an earlier value, so the manager must be the sole
// subscriber to both events here. A handler left behind would be called on a destroyed component.
TEST_F(HeroManagerTest, DestroyedManagerLeavesTheBus) {
    LaserManager& manager = SpawnManager();
    engine().RunFrame();
    engine().Destroy(manager.Object());
    engine().RunFrame();
    EXPECT_EQ(GameEvent::current->onAddNewLaser.Count(), 0u);
    EXPECT_EQ(GameEvent::current->onInitLasers.Count(), 0u);
}

// No frame is run, so the lookup has to work before the manager's start. A kind without a template
// gives null.
TEST_F(HeroManagerTest, PrefabsByKindAndNothingForOthers) {
    LaserManager& manager = SpawnManager();
    for (const char* kind : {"regular", "crit", "splash", "blaster", "charger"})
        EXPECT_EQ(manager.getLaserPrefab(kind), &scenes::templates::Hero(kind)) << kind;
    EXPECT_EQ(manager.getLaserPrefab("laser"), nullptr);
    EXPECT_EQ(manager.getLaserPrefab(""), nullptr);
}

TEST_F(HeroManagerTest, IconIsTheHeroLookWithoutAHeroStarting) {
    LaserManager& manager = SpawnManager();
    engine().RunFrame();
    // Taken before the icons are requested, so that a hidden copy which started and subscribed
    // like a real hero would show as a rise.
    const std::size_t subscribers = GameEvent::current->onLevelUpLaser.Count();
    for (const char* kind : {"regular", "splash", "blaster", "charger"}) {
        const engine::SpriteRenderer* icon = manager.getLaserImage(kind);
        ASSERT_NE(icon, nullptr) << kind;
        EXPECT_EQ(icon->sprite.name, std::string("hero_") + kind);
        EXPECT_EQ(manager.getLaserImage(kind), icon) << kind << ": one hidden copy a kind";
    }
    EXPECT_EQ(manager.getLaserImage("nothing"), nullptr);
    // A start runs with a frame and not on creation, so these frames give a wrongly active copy
    // the time to start.
    engine().RunFrames(3);
    EXPECT_EQ(GameEvent::current->onLevelUpLaser.Count(), subscribers);
}

}  // namespace
}  // namespace hero_test
