// The lines that say in a player's words what a row does, on the real upgrade panel: a laser row
// at the reset level says what its reset does (and the reset does exactly that), and every idle
// row, whose title is its stored key, says under it what the upgrade does.

#include <gtest/gtest.h>

#include <string>

#include "core/laser_damage.h"
#include "economy/laser_upgrade_box.h"
#include "support/panel_game.h"

namespace {

class RowLines : public test_support::PanelGame {
protected:
    void PlantState() override {
        for (const char* kind : {"regular", "blaster", "charger", "splash"}) game.store.SetInt(kind, 50);
        game.store.SetInt("charger", 49);  // one row below the reset level
        game.store.SetInt("blaster_reset", 2);
    }
    static std::string Row(const std::string& list, const std::string& name) {
        return std::string(kPanel) + "/" + list + "/" + name;
    }
    std::string ResetLine(const std::string& kind) {
        const std::string line = Row("Lasers", kind) + "/Info/ResetInfo";
        return Shown(line) ? TextOf(line) : "";
    }
};

TEST_F(RowLines, ALaserRowAtTheResetLevelSaysWhatItsResetDoes) {
    struct Case {
        const char* kind;
        const char* line;  // "" while the reset button does not show
    };
    for (const Case& c : {Case{"regular", "RESET: back to level 1, 5x damage per level"},
                          Case{"blaster", "RESET: back to level 1, 5x damage per level"},
                          Case{"charger", ""},
                          Case{"splash", "RESET: back to level 1, 3x damage per level"}}) {
        EXPECT_EQ(ResetLine(c.kind), c.line) << c.kind;
        EXPECT_EQ(!ResetLine(c.kind).empty(), Shown(Row("Lasers", c.kind) + "/Reset")) << c.kind << ": with its button";
    }
}

// What the line says is what the reset does: level 1 again, and one level then deals the said
// factor times what one level dealt before.
TEST_F(RowLines, EachResetDoesWhatItsLineSays) {
    ad->Loaded();
    RunSeconds(1.1f);
    for (const char* kind : {"regular", "blaster", "splash"}) {
        SCOPED_TRACE(kind);
        const std::string line = ResetLine(kind);
        const int factor = line.find("5x") != std::string::npos ? 5 : line.find("3x") != std::string::npos ? 3 : 0;
        ASSERT_NE(factor, 0) << line;
        const int reset = Global::instance->GetLaserReset(kind);
        const BigInteger perLevel = LaserDamage::Get(kind, 1, reset, 1);
        Press(Row("Lasers", kind) + "/Reset");
        EXPECT_EQ(Global::instance->GetLaserLevel(kind), 1) << "back to level 1";
        EXPECT_EQ(Global::instance->GetLaserDamage(kind), perLevel * factor);
        EXPECT_EQ(ResetLine(kind), "") << "the line goes with the reset button";
    }
}

TEST_F(RowLines, EveryIdleRowSaysUnderItsKeyWhatTheUpgradeDoes) {
    Press(std::string(kPanel) + "/IdleTab");
    struct Case {
        const char* key;
        const char* about;
    };
    for (const Case& c : {Case{"crystal_drop_chance", "Chance a ball drops a diamond: 10x gold"},
                          Case{"offline_time", "Longest time away that still earns"},
                          Case{"offline_productivity", "Raises what your time away pays"}}) {
        EXPECT_EQ(TextOf(Row("Idle", c.key) + "/Title"), c.key) << "the title stays the key";
        EXPECT_TRUE(Shown(Row("Idle", c.key) + "/About"));
        EXPECT_EQ(TextOf(Row("Idle", c.key) + "/About"), c.about);
    }
}

}  // namespace
