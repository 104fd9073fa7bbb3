// A boss fight in the statistics: the hit that beats the boss counts one boss beaten, once, and a
// hit that leaves it standing counts nothing.

#include <gtest/gtest.h>

#include "boss_fight_game.h"
#include "core/statistics.h"

namespace {

using boss_fight::BossFight;

TEST(BossStatistics, OnlyABeatenBossCountsAndItCountsOnce) {
    for (const bool beaten : {true, false}) {
        SCOPED_TRACE(beaten ? "beaten" : "still standing");
        BossFight fight;
        fight.Start({.boss = "Orange"});
        BossGeneral& boss = *fight.General();
        boss.invicible = false;
        boss.hp = 10;
        boss.GetHit(beaten ? 10 : 9);
        fight.RunFrames(1);  // the frame's check of the hit points
        EXPECT_EQ(Statistics::instance->BossesBeaten(), beaten ? 1 : 0);
        if (!beaten) continue;
        fight.RunFrames(60);  // the win popup up, the boss gone
        EXPECT_EQ(Statistics::instance->BossesBeaten(), 1);
    }
}

}  // namespace
