// The statistics of a real field at play: what the collector banked and the money it paid are
// exactly what the keeper counted, and the balls the heroes destroyed are counted.

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/statistics.h"
#include "engine/services/random.h"
#include "field/coin_tally.h"
#include "support/game_fixture.h"

namespace {

TEST(FieldStatistics, AMinuteOfPlayCountsEveryBankedCoinAndEveryCoinOfMoney) {
    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::SeededRandom random(5);
    game.engine.GetServices().random = &random;
    game.store.SetInt("regular", 12);
    game.store.SetInt("blaster", 3);
    game.store.SetInt("crystal_drop_chance", 30);  // diamonds as well as gold
    game.store.SetInt("globalStage", 4);
    game.store.SetInt("globalMaxStage", 4);
    game.store.SetInt("lastMiniBossStage", 9);
    game.store.SetInt("SwipeLaserGuide", 1);
    game.store.SetInt("BoomGuide", 1);
    game.store.Flush();
    game.StartIdle();
    for (int s = 0; s < 60; ++s) {
        game.engine.RunFrames(60);
        game.clock.Advance(1);
    }

    const Statistics& stats = *Statistics::instance;
    const CoinTally* tally = CoinTally::Find(game.engine);
    ASSERT_NE(tally, nullptr);
    ASSERT_GT(tally->banked, 0);
    EXPECT_GT(stats.DiamondsBanked(), 0);
    EXPECT_EQ(stats.CoinsBanked() + stats.DiamondsBanked(), tally->banked);
    EXPECT_EQ(stats.MoneyEarned(), Global::instance->money) << "nothing was bought: every coin of money was earned";
    // Every coin came from a destroyed ball (a diamond ball's or a key ball's handful from one).
    EXPECT_GT(stats.BallsDestroyed(), 0);
    EXPECT_GE(tally->dropped, stats.BallsDestroyed() - 20) << "most balls drop a coin";
    EXPECT_EQ(stats.PlaySeconds(), 60);
}

}  // namespace
