// Every coin dropped in the authored "Idle" field is banked: coins of every speed dropped anywhere
// over the funnel, every coin of a strong game played for minutes, through the bursts of its
// stage-ups, and the coins still falling when a boss fight takes the field away. The coin tally
// (dropped, banked, lost) is what the headless summary reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "boss/boss_box.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/services/random.h"
#include "field/coin_tally.h"
#include "field/gold.h"
#include "field/rock.h"
#include "scenes/field_measures.h"
#include "scenes/scenes.h"
#include "scenes/templates.h"
#include "support/game_fixture.h"

namespace {

// The authored field on a planted save, with seeded random numbers.
struct PlantedGame {
    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::SeededRandom random;

    PlantedGame(std::uint64_t seed, const std::vector<std::pair<const char*, int>>& saved) : random(seed) {
        game.engine.GetServices().random = &random;
        for (const auto& [key, value] : saved) game.store.SetInt(key, value);
        game.store.Flush();
        game.StartIdle();
    }

    [[nodiscard]] const CoinTally& Tally() { return CoinTally::Of(game.engine); }
    [[nodiscard]] std::int64_t CoinsOnField() const {
        return static_cast<std::int64_t>(game.engine.FindObjectsOfType<Gold>().size());
    }
};

// Coins dropped by hand on the unbeaten mini-boss stage 3, where no wave comes: from just above
// the ball floor (slow at the funnel) to the top of the field with a downward push (faster than
// any coin of a real game), across the whole width, into the walls at both sides.
TEST(CoinBanking, ACoinOfAnySpeedDroppedAnywhereOverTheFunnelIsBanked) {
    PlantedGame run(1, {{"globalStage", 3}, {"globalMaxStage", 3}});
    engine::Engine& e = run.game.engine;
    ASSERT_TRUE(Global::instance->IsMiniBossStage());

    struct Drop {
        engine::ObjectHandle coin;
        std::string where;
        bool fellThrough = false;
    };
    std::vector<Drop> drops;
    const engine::Template* kinds[] = {&scenes::templates::GoldCoin(), &scenes::templates::DiamondCoin()};
    for (float x = -4.56f; x <= 4.57f; x += 0.38f) {
        for (float y : {-4.4f, 1.5f, 8.0f}) {
            for (float push : {0.0f, 12.0f}) {
                const engine::Template& kind = *kinds[drops.size() % 2];
                engine::GameObject& coin = e.Instantiate(kind, nullptr, {x, y, 0.0f});
                coin.GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, -push});
                drops.push_back({coin.Handle(), fmt::format("{} at ({:.2f}, {:.1f}) pushed down at {}", coin.Tag(), x, y, push)});
            }
        }
    }
    ASSERT_EQ(run.Tally().dropped, static_cast<std::int64_t>(drops.size()));

    // Anything under the collector's floor has missed the funnel and falls to the destroyer.
    constexpr float kUnderTheCollector = scenes::kFunnelBottomY - 1.0f;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        e.RunFrame();
        for (Drop& drop : drops)
            if (const engine::GameObject* coin = drop.coin.Get(); coin != nullptr && coin->Position().y < kUnderTheCollector)
                drop.fellThrough = true;
    }
    for (const Drop& drop : drops) {
        EXPECT_FALSE(drop.fellThrough) << drop.where << " fell through the funnel";
        EXPECT_FALSE(drop.coin.IsAlive()) << drop.where << " is still on the field after 10 s";
    }
    EXPECT_EQ(run.Tally().banked, static_cast<std::int64_t>(drops.size()));
    EXPECT_EQ(run.Tally().lost, 0);
    EXPECT_EQ(e.FindObjectsOfType<Rock>().size(), 0u) << "no wave may add coins of its own";
}

// A strong save ("regular" at level 30, heroes patrolling) climbs several stages in ten
// minutes; every stage-up kills every ball at once and drops a burst of coins.
TEST(CoinBanking, AStrongGameBanksEveryCoinItDropsThroughItsStageUps) {
    PlantedGame run(3, {{"regular", 30}, {"SwipeLaserGuide", 1}, {"lastMiniBossStage", 100}});
    engine::Engine& e = run.game.engine;
    int stageUps = 0;
    int lastMax = Global::instance->globalMaxStage;
    for (int second = 1; second <= 600; ++second) {
        e.RunFrames(60);
        run.game.clock.Advance(1);
        stageUps += Global::instance->globalMaxStage - lastMax;
        lastMax = Global::instance->globalMaxStage;
        const CoinTally& tally = run.Tally();
        ASSERT_EQ(tally.lost, 0) << "at " << second << " s, highest stage " << lastMax << ", " << tally.dropped
                                 << " dropped, " << tally.banked << " banked";
        ASSERT_EQ(tally.dropped, tally.banked + run.CoinsOnField()) << "at " << second << " s";
        ASSERT_EQ(tally.OnField(), run.CoinsOnField()) << "at " << second << " s";
    }
    const CoinTally& tally = run.Tally();
    EXPECT_GE(stageUps, 3) << "the run must pass through stage-ups to be worth its figures";
    EXPECT_GT(tally.dropped, 500);
    const std::string summary = scenes::Summary(e);
    EXPECT_NE(summary.find(fmt::format("coins {} dropped, {} banked, 0 lost", tally.dropped, tally.banked)), std::string::npos)
        << summary;
    std::printf("%s\n", summary.c_str());
}

// A boss card's battle button loads the fight's scene, and the field goes
// with "Idle": the coins still falling or rolling are paid for as they go, at the price of that
// moment. (The automatic player lost some 80 coins in two hours this way, 10 to 40 a fight.)
TEST(CoinBanking, CoinsStillOnTheFieldWhenABossFightStartsAreBanked) {
    PlantedGame run(3, {{"regular", 30}, {"SwipeLaserGuide", 1}, {"lastMiniBossStage", 100}, {"globalStage", 6},
                        {"globalMaxStage", 6}});
    engine::Engine& e = run.game.engine;
    for (int frame = 0; frame < 60 * 60 && run.CoinsOnField() < 8; ++frame) e.RunFrame();
    ASSERT_GE(run.CoinsOnField(), 8) << "the fight must start with coins in flight to be worth its figures";
    BossBox* card = nullptr;
    for (BossBox* box : e.FindObjectsOfType<BossBox>())
        if (box->BossName == "Orange") card = box;
    ASSERT_NE(card, nullptr);

    const CoinTally before = run.Tally();
    BigInteger worth = 0;  // the coins on the field at the price of this moment
    for (const Gold* coin : e.FindObjectsOfType<Gold>())
        worth += Global::instance->GetGoldPrice() * (coin->Object().CompareTag("Diamond") ? 10 : 1);
    const std::int64_t inFlight = run.CoinsOnField();
    const BigInteger money = Global::instance->money;
    card->StartBossFight();  // between two frames, as a press is delivered: the fight loads at once
    ASSERT_EQ(e.ActiveSceneName(), scenes::kBoss);
    const CoinTally& after = run.Tally();
    EXPECT_EQ(after.lost, before.lost);
    EXPECT_EQ(after.banked, before.banked + inFlight);
    EXPECT_EQ(after.OnField(), 0);
    EXPECT_EQ(Global::instance->money - money, worth);
}

}  // namespace
