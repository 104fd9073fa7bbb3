// The boss fight's labels, drawn by the game's own drawer over the amounts of every notation
// (support/label_ink.h): the opening's name banner with its hint, and the fight's bar (the boss's
// name, its hit points left and in all) once the banner has gone. Each stays inside its box and
// clear of the others.

#include <gtest/gtest.h>

#include "boss_fight_game.h"
#include "support/label_ink.h"

namespace {

using boss_fight::BossFight;

TEST(FightLabels, TheOpeningBannerAndTheBarFitOverEveryAmountInEveryNotation) {
    test_support::LabelInker inker;
    struct Moment {
        const char* what;
        double seconds;  // into the fight
    };
    // The banner grows in over 0.6 s and holds for 2 s; by 4 s it has gone.
    for (const Moment moment : {Moment{"the opening banner, grown in", 1.0}, Moment{"the fight's bar", 4.0}}) {
        for (const char* boss : {"Orange", "Green", "Purple"}) {
            SCOPED_TRACE(std::string(moment.what) + ", " + boss);
            BossFight fight;
            fight.Start({.boss = boss, .laser = "regular", .laserLevel = 5});
            fight.HoldBoss();
            fight.RunSeconds(moment.seconds);
            for (const auto& [label, fault] : test_support::LabelFaultsOverAmounts(fight.Engine(), inker))
                ADD_FAILURE() << fault.first << " (and " << fault.second - 1 << " more amounts)";
            EXPECT_GE(inker.Ink(fight.Engine()).size(), 3u) << "the fight's labels are drawn";
        }
    }
}

}  // namespace
