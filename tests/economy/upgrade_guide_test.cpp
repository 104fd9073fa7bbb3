// The upgrade guide on the real idle screen: the upgrade button's badge while a laser level is
// affordable and none was ever bought, and the hint that points at the button once after the
// first stage-up and once after the first mini-boss time-out, remembered in the save.

#include <gtest/gtest.h>

#include <string>

#include "core/game_event.h"
#include "core/global.h"
#include "economy/upgrade_guide.h"
#include "engine/core/game_object.h"
#include "support/screen_game.h"

namespace {

constexpr const char* kButton = "Canvas/SafeArea/Menu/upgrades";
constexpr const char* kBadge = "Canvas/SafeArea/Menu/upgrades/Badge";
constexpr const char* kHint = "Canvas/SafeArea/Menu/upgrades/UpgradeHint";

class Guide : public ::testing::Test, public test_support::ScreenGame {
protected:
    void SetUp() override { Begin(); }
    // Starts the game from the save as it stands.
    void Begin() {
        game.store.SetInt("SwipeLaserGuide", 1);
        game.store.SetInt("BoomGuide", 1);
        PlantState();
        Start();
    }
    virtual void PlantState() {}

    Global& G() { return *Global::instance; }
    void SetMoney(const BigInteger& money) {
        G().money = money;
        GameEvent::current->MoneyIncrease();
    }
    // A stage-up as a key ball makes it, with the money for a level or without.
    void StageUp(const BigInteger& money) {
        G().AddGlobalMaxStage();
        SetMoney(money);
    }
    // A mini-boss time-out, as its spawner announces it.
    void TimeOut() { GameEvent::current->miniBossTimeOut(); }
    // The hint's text once it shows, "" while it does not.
    std::string Hint() { return Shown(kHint) ? TextOf(std::string(kHint) + "/Label") : ""; }
    std::string StageUpText() { return Guide_().stageUpText; }
    std::string TimeOutText() { return Guide_().timeOutText; }
    UpgradeGuide& Guide_() { return *Find(kButton).GetComponent<UpgradeGuide>(); }
    // Saves as a pause does and reads the key back ("" when it is not in the save).
    std::string SavedGuide() {
        game.engine.AppPause(true);
        game.engine.AppPause(false);
        return game.store.HasKey("UpgradeGuide") ? std::to_string(game.store.GetInt("UpgradeGuide", -1)) : "";
    }
};

TEST_F(Guide, TheBadgeShowsExactlyWhileALevelIsAffordableAndNoneWasEverBought) {
    struct Step {
        const char* what;
        BigInteger money;
        bool badge;
    };
    for (const Step& step : {Step{"no money", 0, false}, Step{"a coin short of the first level", 24, false},
                             Step{"the first level's price", 25, true}, Step{"more", 1000, true},
                             Step{"spent again", 3, false}}) {
        SetMoney(step.money);
        EXPECT_EQ(Shown(kBadge), step.badge) << step.what;
    }
    // A kind taken from a chest starts at level 1: no purchase, and its level counts as one to buy.
    G().SetLaserOpened("blaster");
    G().AddLaserLevel("blaster");
    SetMoney(200);
    EXPECT_TRUE(Shown(kBadge)) << "blaster's next level costs 200, regular's 25: both affordable";
    // A level bought ends the badge for good, whatever the money.
    Press(kButton);
    Press("Canvas/SafeArea/UpgradePanel/Lasers/regular/Upgrade");
    EXPECT_EQ(G().GetLaserLevel("regular"), 2);
    SetMoney(1000000);
    EXPECT_FALSE(Shown(kBadge));
    EXPECT_TRUE(UpgradeGuide::HasBoughtALevel(G()));
}

TEST_F(Guide, TheFirstStageUpPointsAtTheButtonOnceAfterItsBanner) {
    EXPECT_EQ(Hint(), "") << "a new game has no hint";
    StageUp(100);
    RunSeconds(UpgradeGuide::kHintDelaySeconds - 0.2f);
    EXPECT_EQ(Hint(), "") << "the new-stage banner has the screen first";
    RunSeconds(0.3f);
    EXPECT_EQ(Hint(), StageUpText());
    EXPECT_EQ(PressedAt(kButton), &Find(kButton)) << "the hint takes no press: the button under it still does";
    RunSeconds(UpgradeGuide::kHintSeconds);
    EXPECT_EQ(Hint(), "") << "it goes by itself";
    EXPECT_EQ(G().UpgradeGuide, UpgradeGuide::kStageUpHint);
    EXPECT_EQ(SavedGuide(), "1");

    StageUp(100);
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 1);
    EXPECT_EQ(Hint(), "") << "the second stage-up has no hint";
}

TEST_F(Guide, TheHintWaitsForAnAffordableLevelAndGoesWhenThePanelShows) {
    StageUp(0);
    for (int frame = 0; frame < (UpgradeGuide::kHintDelaySeconds + 1) * 60; ++frame) {
        SetMoney(0);  // every coin the field banks is spent at once
        RunFrames(1);
    }
    EXPECT_EQ(Hint(), "") << "nothing to buy yet: nothing to point at";
    EXPECT_EQ(G().UpgradeGuide, 0) << "not shown, so not spent";
    SetMoney(25);
    EXPECT_EQ(Hint(), StageUpText()) << "shown as soon as a level is affordable";
    Press(kButton);
    RunFrames(1);
    EXPECT_EQ(Hint(), "") << "the player is where the hint points";
}

TEST_F(Guide, TheFirstTimeOutHasItsOwnHintEvenAfterTheStageUpsOne) {
    StageUp(100);
    RunSeconds(UpgradeGuide::kHintDelaySeconds + UpgradeGuide::kHintSeconds + 1);
    TimeOut();
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 0.1f);
    EXPECT_EQ(Hint(), TimeOutText());
    EXPECT_EQ(SavedGuide(), "2");
    RunSeconds(UpgradeGuide::kHintSeconds + 1);
    TimeOut();
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 1);
    EXPECT_EQ(Hint(), "") << "the second time-out has none";
}

TEST_F(Guide, AGameThatNeverNeededAHintSavesNoKeyAndABoughtLevelStopsEveryHint) {
    EXPECT_EQ(SavedGuide(), "") << "a save without hints stays as it was";
    SetMoney(25);
    Press(kButton);
    Press("Canvas/SafeArea/UpgradePanel/Lasers/regular/Upgrade");
    Press(kButton);  // the panel closes again
    StageUp(100);
    TimeOut();
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 1);
    EXPECT_EQ(Hint(), "");
    EXPECT_FALSE(Shown(kBadge));
    EXPECT_EQ(SavedGuide(), "");
}

// The hints shown are the save's: a restart after the stage-up's hint shows only the time-out's.
class GuideAfterTheStageUpsHint : public Guide {
protected:
    void PlantState() override {
        game.store.SetInt("globalStage", 2);
        game.store.SetInt("globalMaxStage", 2);
        game.store.SetInt("UpgradeGuide", 1);
    }
};

TEST_F(GuideAfterTheStageUpsHint, ARestartRemembersItAndStillPointsAfterTheFirstTimeOut) {
    EXPECT_EQ(G().UpgradeGuide, 1);
    StageUp(100);
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 1);
    EXPECT_EQ(Hint(), "");
    TimeOut();
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 0.1f);
    EXPECT_EQ(Hint(), TimeOutText());
}

// A player of an older version who has bought levels: nothing to teach.
class GuideOfABuyer : public Guide {
protected:
    void PlantState() override { game.store.SetInt("regular", 12); }
};

TEST_F(GuideOfABuyer, SeesNoBadgeAndNoHint) {
    SetMoney(1000000);
    StageUp(1000000);
    TimeOut();
    RunSeconds(UpgradeGuide::kHintDelaySeconds + 1);
    EXPECT_FALSE(Shown(kBadge));
    EXPECT_EQ(Hint(), "");
}

}  // namespace
