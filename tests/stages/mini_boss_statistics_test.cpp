// What the stages leave in the statistics: a mini-boss win counts one mini-boss beaten and no
// time-out, a time-out the other way round, and the stage-up from 99 is the moment stage 100 was
// first reached.

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/statistics.h"
#include "engine/services/datetime.h"
#include "mini_boss_game.h"

namespace {

using mini_boss_test::MiniBossGame;

TEST(MiniBossStatistics, AWinAndATimeOutEachCountTheirOwn) {
    struct Case {
        const char* name;
        bool win;
    };
    for (const Case c : {Case{"a win", true}, Case{"a time-out", false}}) {
        SCOPED_TRACE(c.name);
        MiniBossGame g;
        g.Start(95, 90);
        g.SilenceHeroes();
        ASSERT_NE(g.General(), nullptr);
        if (c.win) {
            g.RunFrames(121);  // past the fight's invincible start
            g.General()->TakeHit(g.General()->HpAll(), "regular");
            g.RunFrames(1);
        } else {
            g.RunFrames(1920);  // the 30 s and the 2 s hold are out
        }
        const Statistics& stats = *Statistics::instance;
        EXPECT_EQ(stats.MiniBossesBeaten(), c.win ? 1 : 0);
        EXPECT_EQ(stats.MiniBossesTimedOut(), c.win ? 0 : 1);
        EXPECT_EQ(g.G().globalStage, c.win ? 96 : 94);
    }
}

TEST(MiniBossStatistics, TheStageUpThatReachesStageOneHundredIsItsFirstMoment) {
    MiniBossGame g;
    g.Start(99, 95);
    g.game.clock.Advance(90);
    g.G().AddGlobalMaxStage();  // what the key ball of stage 99 does
    ASSERT_EQ(g.G().globalMaxStage, 100);
    EXPECT_EQ(Statistics::instance->FirstReached(100), engine::FormatDateTime(g.game.clock.Now()));
    EXPECT_EQ(Statistics::instance->FirstReached(10), "") << "passed before the statistics knew";
}

}  // namespace
