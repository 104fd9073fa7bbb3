// A new game played for an hour of game time by the greedy automatic player (it buys the
// cheapest upgrade it can afford, answers the chests and the popups, takes the boost and the
// bosses): the game must keep climbing, past stage 10, and the chest of stage 7 gives the blaster. The test prints when each new highest
// stage was reached, for the balance's record.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "autoplay/auto_player.h"
#include "autoplay/install.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/ads/ad_network.h"
#include "engine/input/input_system.h"
#include "engine/services/network.h"
#include "engine/input/world_picker.h"
#include "engine/ui/button.h"
#include "support/ad_ticker.h"
#include "support/game_fixture.h"

namespace {

using test_support::AdTicker;

TEST(Progression, TheGreedyPlayerClimbsPastStageTenWithinAnHour) {
    test_support::GameFixture game{scenes::IdleContent::Full};
    engine::FakeNetworkReachability network;
    game.engine.GetServices().network = &network;
    AdTicker ads(game.ads);
    game.engine.AddSystem(&ads);
    engine::InputSystem input;
    input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
    game.engine.AddSystem(&input);
    std::string error;
    const auto installed = autoplay::Install(game.engine, input, "greedy", {}, {}, error);
    ASSERT_TRUE(installed) << error;
    const autoplay::AutoPlayer& player = *installed->player;
    game.StartIdle();

    constexpr int kFramesPerSecond = 60;
    std::vector<int> reachedAt = {0};  // game second at which each highest stage was first reached
    for (int second = 1; second <= 3600; ++second) {
        game.engine.RunFrames(kFramesPerSecond);
        while (static_cast<int>(reachedAt.size()) < Global::instance->globalMaxStage) reachedAt.push_back(second);
    }
    std::string timeline;
    for (std::size_t stage = 1; stage < reachedAt.size(); ++stage)
        timeline += "stage " + std::to_string(stage + 1) + " at " + std::to_string(reachedAt[stage]) + " s; ";
    std::string lasers;
    for (const std::string& kind : Global::instance->lasers)
        lasers += " " + kind + " " + std::to_string(Global::instance->GetLaserLevel(kind));
    std::printf("[progression] %s%d purchases, %d chests; levels:%s\n", timeline.c_str(), player.Purchases(),
                player.ChestsOpened(), lasers.c_str());
    game.engine.RemoveSystem(&input);
    game.engine.RemoveSystem(&ads);
    EXPECT_GT(Global::instance->globalMaxStage, 10) << timeline;
    EXPECT_GE(Global::instance->GetLaserLevel("blaster"), 1) << "the chest of stage 7 gave the blaster, taken by ad";
}

}  // namespace
