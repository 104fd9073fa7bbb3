// The laser tab of the upgrade panel on the real idle screen, pressed as a finger presses it:
// what each row shows in each state of its kind, and how buying, taking a kind by ad and
// resetting a kind at level 50 move it, without the row ever being made again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/laser_price.h"
#include "economy/laser_upgrade_box.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "field/player.h"
#include "income/boost_manager.h"
#include "support/panel_game.h"

namespace {

using test_support::AdDouble;

std::string Row(const std::string& kind) { return std::string("Canvas/SafeArea/UpgradePanel/Lasers/") + kind; }

class LaserTab : public test_support::PanelGame {
protected:
    // What the player sees on a kind's row: the figures (or the locked line) and the buttons
    // shown, each with "*" when it takes presses, e.g. "Level: 1|Reset: 0|Damage: 5|$25|Upgrade*".
    std::string Seen(const std::string& kind) {
        const std::string row = Row(kind);
        std::string seen;
        if (Shown(row + "/Info"))
            seen = TextOf(row + "/Info/Level") + "|" + TextOf(row + "/Info/Reset") + "|" + TextOf(row + "/Info/Damage") +
                   "|" + TextOf(row + "/Info/Price");
        if (Shown(row + "/Locked/Available")) seen += (seen.empty() ? "" : "|") + TextOf(row + "/Locked/Available");
        for (const char* button : {"Upgrade", "Unlock", "Reset"})
            if (Shown(row + "/" + button)) seen += std::string("|") + button + (Pressable(row + "/" + button) ? "*" : "");
        return seen;
    }
    LaserUpgradeBox& Box(const std::string& kind) { return *Find(Row(kind)).GetComponent<LaserUpgradeBox>(); }
    int HeroesOf(const std::string& kind) {
        int count = 0;
        for (Player* hero : game.engine.FindObjectsOfType<Player>())
            if (hero->LaserName == kind && hero->Object().ActiveInHierarchy()) ++count;
        return count;
    }
};

TEST_F(LaserTab, AFreshGameShowsRegularOwnedAndTheOthersWithTheStageThatOpensThem) {
    EXPECT_TRUE(Shown(kPanel)) << "the menu button opened the panel";
    EXPECT_EQ(Seen("regular"), "Level: 1|Reset: 0|Damage: 5|$25|Upgrade");
    EXPECT_EQ(Seen("blaster"), "Available after level: 7");
    EXPECT_EQ(Seen("charger"), "Available after level: 15");
    EXPECT_EQ(Seen("splash"), "Available after level: 25");
    EXPECT_EQ(TextOf(Row("regular") + "/Title"), "regular");
    EXPECT_EQ(Find(Row("regular") + "/IconPlate/Icon").GetComponent<engine::Image>()->sprite.name, "hero_regular")
        << "the icon is the kind's hero";
}

TEST_F(LaserTab, MoneyExactlyThePriceBuysOneLevelAndLeavesNothingForTheNext) {
    SetMoney(24);
    EXPECT_EQ(Seen("regular"), "Level: 1|Reset: 0|Damage: 5|$25|Upgrade");
    SetMoney(25);
    EXPECT_EQ(Seen("regular"), "Level: 1|Reset: 0|Damage: 5|$25|Upgrade*");
    Press(Row("regular") + "/Upgrade");
    EXPECT_EQ(Global::instance->money, 0);
    EXPECT_EQ(Global::instance->GetLaserLevel("regular"), 2);
    EXPECT_EQ(Seen("regular"), "Level: 2|Reset: 0|Damage: 10|$27|Upgrade");
}

// The button alone is no guard: presses handled before it catches up (two in one frame, or a
// script's call) must not pay twice or drive the money below zero.
TEST_F(LaserTab, APressTheButtonHasNotCaughtUpWithIsCheckedAgainstTheMoney) {
    struct Case {
        const char* what;
        BigInteger money;
        int presses;
        int levelAfter;
        BigInteger moneyAfter;
    };
    const Case cases[] = {
        {"two presses with the money for one", 30, 2, 2, 5},
        {"a press without the money", 24, 1, 1, 24},
        {"three presses with the money for two", 25 + 27, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Global::instance->laserData.at("regular") = 1;
        Box("regular").UpdateData();
        SetMoney(c.money);
        for (int i = 0; i < c.presses; ++i) Box("regular").UpgradeLaser();
        EXPECT_EQ(Global::instance->GetLaserLevel("regular"), c.levelAfter);
        EXPECT_EQ(Global::instance->money, c.moneyAfter);
    }
}

TEST_F(LaserTab, AKindAChestOpensOffersItsUnlockButtonInTheSameRow) {
    engine::GameObject* before = &Find(Row("blaster"));
    Global::instance->SetLaserOpened("blaster");
    EXPECT_EQ(&Find(Row("blaster")), before) << "the row was not made again";
    EXPECT_EQ(Seen("blaster"), "|Unlock*");
    EXPECT_EQ(Seen("charger"), "Available after level: 15") << "only the opened kind's row changes";
}

TEST_F(LaserTab, TakingAnOpenedKindByAdOwnsItWithItsHeroAndAFailedAdChangesNothing) {
    Global::instance->SetLaserOpened("blaster");
    const std::size_t handlers = AdHandlers();

    ad->answer = AdDouble::Answer::NoneReady;
    game.engine.RunFrame();
    TapCentreOf(Row("blaster") + "/Unlock");
    EXPECT_TRUE(ad->placements.empty()) << "no ad ready: the button's gate holds the press back";
    EXPECT_EQ(Seen("blaster"), "|Unlock*");
    EXPECT_EQ(AdHandlers(), handlers);

    ad->answer = AdDouble::Answer::Hold;
    game.engine.RunFrame();
    Press(Row("blaster") + "/Unlock");
    TapCentreOf(Row("blaster") + "/Unlock");  // pressed again while the ad plays
    ad->Close(true);
    game.engine.RunFrame();
    EXPECT_EQ(Global::instance->GetLaserLevel("blaster"), 1) << "one ad, one level, however often it was pressed";
    EXPECT_EQ(Seen("blaster"), "Level: 1|Reset: 0|Damage: 100|$200|Upgrade");
    EXPECT_TRUE(Shown(Row("blaster") + "/New")) << "the badge of a kind taken while the panel lives";
    EXPECT_EQ(HeroesOf("blaster"), 1);
    EXPECT_EQ(AdHandlers(), handlers);
}

class LaserTabAt49 : public LaserTab {
protected:
    void PlantState() override { game.store.SetInt("regular", 49); }
};

TEST_F(LaserTabAt49, TheFiftiethLevelShowsTheResetButtonWhichWaitsASecondThenForAnAd) {
    SetMoney(LaserPrice::Get("regular", 49, 0));
    Press(Row("regular") + "/Upgrade");
    EXPECT_EQ(Global::instance->money, 0);
    EXPECT_EQ(Seen("regular"), "Level: 50|Reset: 0|Damage: 250|$2.66K|Reset") << "held: not pressable yet";
    RunSeconds(0.9f);
    EXPECT_EQ(Seen("regular"), "Level: 50|Reset: 0|Damage: 250|$2.66K|Reset");
    RunSeconds(0.2f);
    EXPECT_EQ(Seen("regular"), "Level: 50|Reset: 0|Damage: 250|$2.66K|Reset*");

    ad->loaded = false;
    game.engine.RunFrame();
    TapCentreOf(Row("regular") + "/Reset");
    EXPECT_TRUE(ad->placements.empty()) << "no rewarded ad has loaded yet: the press does nothing";
    EXPECT_EQ(Global::instance->GetLaserReset("regular"), 0);

    ad->Loaded();
    Press(Row("regular") + "/Reset");
    EXPECT_EQ(ad->placements, std::vector<std::string>{"reset_laser_regular"});
    EXPECT_EQ(Seen("regular"), "Level: 1|Reset: 1|Damage: 25|$75|Upgrade");
    EXPECT_EQ(Global::instance->GetLaserLevel("regular"), 1);
}

class LaserTabAt50 : public LaserTab {
protected:
    void PlantState() override { game.store.SetInt("regular", 50); }
};

// The panel is made when the idle screen starts; an ad that loaded before then is not announced
// again until it has been shown, so the rows must know of it from the start.
TEST_F(LaserTabAt50, AnAdLoadedBeforeTheRowWasMadeLetsTheResetAsk) {
    EXPECT_FALSE(Box("regular").IsAdLoaded());
    ad->Loaded();
    EXPECT_TRUE(BoostManager::instance->IsRewardedAdLoaded());
    game.engine.LoadScene("Idle");  // a new panel, made after the load
    game.engine.RunFrame();
    test_support::RemoveAdController(game.engine);
    game.engine.RunFrame();
    Press("Canvas/SafeArea/Menu/upgrades");
    EXPECT_TRUE(Box("regular").IsAdLoaded());
    RunSeconds(1.1f);
    Press(Row("regular") + "/Reset");
    EXPECT_EQ(ad->placements, std::vector<std::string>{"reset_laser_regular"});
    EXPECT_EQ(Global::instance->GetLaserReset("regular"), 1);
}

}  // namespace
