#pragma once
// The real idle screen with its upgrade panel open, pressed through the input routing as a
// finger presses it, and a stand-in for the rewarded-ad controller on the bus (no ad has loaded
// until the test says so).

#include <gtest/gtest.h>

#include "core/game_event.h"
#include "core/global.h"
#include "support/screen_game.h"

namespace test_support {

class PanelGame : public ::testing::Test, public ScreenGame {
protected:
    static constexpr const char* kPanel = "Canvas/SafeArea/UpgradePanel";

    void SetUp() override {
        PlantState();
        Start();
        ad = &ReplaceAdController(game.engine);
        game.engine.RunFrame();
        Press("Canvas/SafeArea/Menu/upgrades");
    }

    // Changes the save before the game loads it (a fixture's own state).
    virtual void PlantState() {}

    void SetMoney(const BigInteger& money) {
        Global::instance->money = money;
        GameEvent::current->MoneyIncrease();
    }
    std::size_t AdHandlers() {
        return GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count();
    }
};

}  // namespace test_support
