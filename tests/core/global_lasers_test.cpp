// Laser progression on the game state: unlock order, levelling and resets with their bus events,
// the open flags, chest levels, the splash radius and the critical multiplier.

#include <gtest/gtest.h>

#include "core/game_event.h"
#include "core/global.h"
#include "support/game_fixture.h"

namespace {

// Subscribes in OnStart, so it hears nothing until a frame has run after its creation. Each entry
// is prefixed with "new", "level" or "opened", so the one vector shows the order of calls across
// the three lists.
class LaserEvents : public engine::Component {
public:
    std::vector<std::string> seen;
    // Runs inside the level-up event, letting a test read the game state at that very moment
    // rather than after the call returns.
    std::function<void()> atLevelUp;
    void OnStart() override {
        GameEvent::current->onAddNewLaser.Subscribe(this, &LaserEvents::onAddNewLaser);
        GameEvent::current->onLevelUpLaser.Subscribe(this, &LaserEvents::onLevelUpLaser);
        GameEvent::current->onLaserOpened.Subscribe(this, &LaserEvents::onLaserOpened);
    }
    void onAddNewLaser(const std::string& kind) { seen.push_back("new " + kind); }
    void onLevelUpLaser(const std::string& kind) {
        seen.push_back("level " + kind);
        if (atLevelUp) atLevelUp();
    }
    void onLaserOpened(const std::string& kind) { seen.push_back("opened " + kind); }
};

class GlobalLasersTest : public ::testing::Test, protected test_support::GameFixture {
protected:
    void SetUp() override {
        // StartIdle comes first because the listener needs the bus and the tests need Global; the
        // frame at the end runs LaserEvents::OnStart, without which the tests would record
        // nothing.
        StartIdle();
        events = &engine.CreateObject("Events").AddComponent<LaserEvents>();
        engine.RunFrame();
    }
    Global& G() { return *Global::instance; }
    LaserEvents* events = nullptr;
};

TEST_F(GlobalLasersTest, KindsUnlockInOrder) {
    // The final empty text is the answer once no kind is left to unlock; it is checked but not
    // levelled.
    const std::vector<std::string> order = {"blaster", "charger", "splash", ""};
    for (const std::string& next : order) {
        EXPECT_EQ(G().GetLaserToUnlock(), next);
        if (!next.empty()) G().AddLaserLevel(next);
    }
}

TEST_F(GlobalLasersTest, FirstLevelOfAKindAnnouncesItAfterTheDamageIsRecomputed) {
    // No damage is -1, so the check below also fails if the hook did not run. The 100 must already
    // be in place when the event is raised.
    BigInteger damageSeen = -1;
    events->atLevelUp = [&] { damageSeen = G().GetLaserDamage("blaster"); };
    G().AddLaserLevel("blaster");
    EXPECT_EQ(events->seen, (std::vector<std::string>{"new blaster", "level blaster"}));
    EXPECT_EQ(damageSeen, 100);
    G().AddLaserLevel("blaster");
    EXPECT_EQ(events->seen.back(), "level blaster");
    EXPECT_EQ(events->seen.size(), 3u) << "only the first level is news";
}

TEST_F(GlobalLasersTest, ResetAtFiftyStartsAgainAtOneWithAHigherBase) {
    // Written straight into the map, so no level event is raised here and the single one expected
    // below comes from AddLaserReset.
    G().laserData.at("regular") = 50;
    G().AddLaserReset("regular");
    EXPECT_EQ(G().GetLaserReset("regular"), 1);
    EXPECT_EQ(G().GetLaserLevel("regular"), 1);
    EXPECT_EQ(G().GetLaserDamage("regular"), 25);
    EXPECT_EQ(events->seen, std::vector<std::string>{"level regular"});
}

TEST_F(GlobalLasersTest, OpenFlagsAndChestLevels) {
    G().laserData.at("regular_reset") = 1;  // no open flag: never "opened", whatever is stored
    EXPECT_FALSE(G().IsLaserOpened("regular"));
    EXPECT_FALSE(G().IsLaserOpened("crit"));
    EXPECT_FALSE(G().IsLaserOpened("blaster"));
    G().SetLaserOpened("blaster");
    EXPECT_TRUE(G().IsLaserOpened("blaster"));
    EXPECT_EQ(events->seen, std::vector<std::string>{"opened blaster"});

    EXPECT_EQ(G().GetLaserOpenLevel("blaster"), "Available after level: 7");
    EXPECT_EQ(G().GetLaserOpenLevel("charger"), "Available after level: 15");
    EXPECT_EQ(G().GetLaserOpenLevel("splash"), "Available after level: 25");
    EXPECT_EQ(G().GetLaserOpenLevel("regular"), "");
    EXPECT_EQ(G().GetLaserOpenLevel("crit"), "");

    // With true the call matches highest stage 7, the level named for the blaster above; with
    // false it matches the stage after, 8.
    G().globalMaxStage = 7;
    EXPECT_TRUE(G().IsLaserChestLevel(true));
    EXPECT_FALSE(G().IsLaserChestLevel(false));
    G().globalMaxStage = 8;
    EXPECT_FALSE(G().IsLaserChestLevel(true));
    EXPECT_TRUE(G().IsLaserChestLevel(false));
}

TEST_F(GlobalLasersTest, DerivedValues) {
    EXPECT_FLOAT_EQ(G().getSplashRadius(), 0.6f);
    G().laserData.at("splash") = 50;
    // Fifty levels add 1.25 to the 0.6 of level 0, an average of 0.025 a level.
    EXPECT_FLOAT_EQ(G().getSplashRadius(), 1.85f);
    for (const char* name : {"regular", "splash", "crit", "nonsense"}) EXPECT_EQ(G().GetLaserCritX(name), 2) << name;
    EXPECT_EQ(G().GetLaserReset("nonsense"), 0);
    EXPECT_EQ(G().GetLaserLevel("nonsense"), 0);
    EXPECT_EQ(G().GetLaserDamage("nonsense"), 0);
    // Regular starts at level 1 with 5; the first charger level brings 700, and the kinds still at
    // level 0 add nothing.
    G().AddLaserLevel("charger");
    EXPECT_EQ(G().GetLaserDmg(), 5 + 700) << "the sum of every kind's cached damage";
}

}  // namespace
