// The idle tab of the upgrade panel on the real idle screen: each idle upgrade's row, its prices
// and value texts as the levels climb, buying with exactly the money, and the diamond chance's
// maximum.

#include <gtest/gtest.h>

#include <string>

#include "income/idle_upgrade_box.h"
#include "support/panel_game.h"

namespace {

// Plays the idle tab through its own texts and buttons: SetUp opens the tab, SetMoney sets what
// can be spent, Press buys, and Seen reads a whole row back as one string. The price and value
// rules are also checked without a screen, through the static functions of IdleUpgradeBox. Two
// tests call UpgradeIdle directly as well, so the limits on buying have to hold in the purchase
// itself and not just in the button.
std::string Row(const std::string& key) { return std::string("Canvas/SafeArea/UpgradePanel/Idle/") + key; }

class IdleTab : public test_support::PanelGame {
protected:
    void SetUp() override {
        PanelGame::SetUp();
        // The base SetUp has to come first, because this press needs the panel on screen.
        Press(std::string(kPanel) + "/IdleTab");
    }
    // "title|Level: N|Value: V|$P|Upgrade" with "*" when the button takes presses.
    std::string Seen(const std::string& key) {
        const std::string row = Row(key);
        return TextOf(row + "/Title") + "|" + TextOf(row + "/Info/Level") + "|" + TextOf(row + "/Info/Value") + "|" +
               TextOf(row + "/Info/Price") + "|Upgrade" + (Pressable(row + "/Upgrade") ? "*" : "");
    }
};

TEST_F(IdleTab, AFreshGameShowsEachUpgradeWithItsFirstPrice) {
    EXPECT_EQ(Seen("crystal_drop_chance"), "crystal_drop_chance|Level: 0|Value: 0%|$300|Upgrade");
    EXPECT_EQ(Seen("offline_time"), "offline_time|Level: 1|Value: 0.5h|$500|Upgrade");
    EXPECT_EQ(Seen("offline_productivity"), "offline_productivity|Level: 1|Value: 5%|$400|Upgrade");
}

// From level 1 on, the price is the first price times a factor for each further level: 3 for the
// diamond chance and the productivity, 5 for the time. So offline_time at level 3 costs 500 * 5 *
// 5 = 12500. Level 0 costs the same as level 1, which is why the diamond chance, starting at 0,
// asks 300 twice.
TEST(IdleUpgradePrices, GrowPerLevelFromTheirFirstPrice) {
    struct Case {
        const char* key;
        int level;
        BigInteger price;
        const char* value;
    };
    const Case cases[] = {
        {"crystal_drop_chance", 0, 300, "0%"},     {"crystal_drop_chance", 1, 300, "1%"},
        {"crystal_drop_chance", 2, 900, "2%"},     {"crystal_drop_chance", 3, 2700, "3%"},
        {"offline_time", 1, 500, "0.5h"},          {"offline_time", 2, 2500, "1h"},
        {"offline_time", 3, 12500, "1.5h"},        {"offline_time", 0, 500, "0h"},
        {"offline_productivity", 1, 400, "5%"},    {"offline_productivity", 2, 1200, "10%"},
        {"offline_productivity", 3, 3600, "15%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdleUpgradeBox::PriceAt(c.key, c.level), c.price) << c.key << " " << c.level;
        EXPECT_EQ(IdleUpgradeBox::ValueAt(c.key, c.level), c.value) << c.key << " " << c.level;
    }
    // No upper bound: the price stays exact far beyond any machine integer.
    EXPECT_EQ(IdleUpgradeBox::PriceAt("offline_time", 101), 500 * Power(5, 100));
}

TEST_F(IdleTab, MoneyExactlyThePriceBuysOneLevelOfEachUpgrade) {
    struct Case {
        const char* key;
        BigInteger price;
        const char* after;
    };
    const Case cases[] = {
        {"crystal_drop_chance", 300, "crystal_drop_chance|Level: 1|Value: 1%|$300|Upgrade"},
        {"offline_time", 500, "offline_time|Level: 2|Value: 1h|$2.5K|Upgrade"},
        {"offline_productivity", 400, "offline_productivity|Level: 2|Value: 10%|$1.2K|Upgrade"},
    };
    // The cases share one game, but each sets its own money and raises a different upgrade, so
    // none depends on the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetMoney(c.price - 1);
        EXPECT_FALSE(Pressable(Row(c.key) + "/Upgrade"));
        SetMoney(c.price);
        EXPECT_TRUE(Pressable(Row(c.key) + "/Upgrade"));
        Press(Row(c.key) + "/Upgrade");
        // Nothing left over means that exactly the price was taken; it is also why the rows
        // expected below end without the "*".
        EXPECT_EQ(Global::instance->money, 0);
        EXPECT_EQ(Seen(c.key), c.after);
    }
    // A fresh game starts these at levels 0, 1 and 1, so one purchase each gives 1, 2 and 2.
    EXPECT_EQ(Global::instance->GetDataValue("crystal_drop_chance"), 1);
    EXPECT_EQ(Global::instance->GetOfflineTime(), 2);
    EXPECT_EQ(Global::instance->GetOfflineProductivity(), 2);
}

TEST_F(IdleTab, APurchaseThatLeavesTooLittleForTheNextPriceDisablesTheButtonAtOnce) {
    SetMoney(2000);  // pays 500, and 1500 is short of the next 2500
    Press(Row("offline_time") + "/Upgrade");
    EXPECT_EQ(Global::instance->money, 1500);
    EXPECT_FALSE(Pressable(Row("offline_time") + "/Upgrade"));
    Find(Row("offline_time")).GetComponent<IdleUpgradeBox>()->UpgradeIdle();  // a press the button would refuse
    // Money and level both stay put, so UpgradeIdle checks the price itself before it takes
    // anything.
    EXPECT_EQ(Global::instance->money, 1500);
    EXPECT_EQ(Global::instance->GetOfflineTime(), 2);
}

class IdleTabAt99 : public IdleTab {
protected:
    // Starting one level below the maximum lets a single purchase reach it.
    void PlantState() override { game.store.SetInt("crystal_drop_chance", 99); }
};

TEST_F(IdleTabAt99, TheDiamondChanceStopsAtAHundredWhateverTheMoney) {
    SetMoney(IdleUpgradeBox::PriceAt("crystal_drop_chance", 99));
    Press(Row("crystal_drop_chance") + "/Upgrade");
    EXPECT_EQ(Global::instance->GetDataValue("crystal_drop_chance"), 100);
    // Far more than another step at the usual factor of 3 would cost (about 5 * 10^49), so a
    // refusal can only come from the maximum.
    SetMoney(Power(10, 200));
    // The first 35 characters end inside the word "Value", so the test leaves open what the row
    // shows as value and price at the maximum.
    EXPECT_EQ(Seen("crystal_drop_chance").substr(0, 35), "crystal_drop_chance|Level: 100|Valu");
    EXPECT_FALSE(Pressable(Row("crystal_drop_chance") + "/Upgrade"));
    Find(Row("crystal_drop_chance")).GetComponent<IdleUpgradeBox>()->UpgradeIdle();
    EXPECT_EQ(Global::instance->GetDataValue("crystal_drop_chance"), 100) << "not even a direct press buys past it";
    EXPECT_TRUE(Pressable(Row("offline_time") + "/Upgrade")) << "the other upgrades have no maximum";
}

}  // namespace
