// The chest of a mini-boss killed in the assembled "Idle" field, by the fight's own death (a
// killing blow, then the frame), with the game's own interstitial controller and a test ad
// network that has an ad ready and the minimum interval long past: what the death does, in its
// order. The chest is asked for, and up, before the death's new highest stage asks for an
// interstitial, so the chest's flag keeps that ad away, and no interstitial covers the chest
// while the player waits for it, opens it and reads it.
//
// tests/stages/mini_boss_win_popup_test.cpp plays the chest itself on the state a death leaves;
// this file holds the death to its order.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"
#include "mini_boss_game.h"
#include "popups/popup.h"
#include "support/ad_ticker.h"

namespace {

using mini_boss_test::MiniBossGame;

// Notes, in order, each popup asked for and each new highest stage, with what stood when the
// stage came: the chest's flag, and whether the chest window was already open.
class DeathOrder : public engine::Component {
public:
    std::vector<std::string> steps;
    void OnCreate() override {
        GameEvent::current->onShowPopup.Subscribe(this, &DeathOrder::Asked);
        GameEvent::current->onMaxStageLevelUp.Subscribe(this, &DeathOrder::StageUp);
    }
    void OnDestroy() override {
        if (GameEvent* bus = GameEvent::current) {
            bus->onShowPopup.Unsubscribe(this, &DeathOrder::Asked);
            bus->onMaxStageLevelUp.Unsubscribe(this, &DeathOrder::StageUp);
        }
    }
    void Asked(const std::string& name) { steps.push_back("popup " + name); }
    void StageUp(int stage) {
        const Popup* chest = GetEngine().Find("Popups/miniboss")->GetComponent<Popup>();
        steps.push_back("highest " + std::to_string(stage) + (Global::instance->IsChestPopupEnabled ? " flag" : " no flag") +
                        (chest->IsOpen() ? " chest open" : " chest closed"));
    }
};

bool InterstitialShown(const engine::AdNetwork& ads) {
    const std::optional<engine::ShownAd> shown = ads.GetShownAd();
    return shown.has_value() && shown->format == engine::AdFormat::Interstitial;
}

struct DeathCase {
    int stage;         // the mini-boss killed
    int lastMiniBoss;  // the one beaten before
    const char* chest;
};

TEST(MiniBossDeath, TheChestIsUpBeforeTheNewStageAndNoInterstitialCoversIt) {
    // Stages from 4 on, where a new highest stage may bring an interstitial; the next stage is
    // no mini-boss stage, so only the chest's flag can keep the ad away.
    const DeathCase cases[] = {
        {7, 3, "laser chest"},
        {10, 7, "money chest"},
        {20, 15, "money chest"},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + c.chest);
        MiniBossGame g;
        test_support::AdTicker ticker(g.game.ads);
        g.game.engine.AddSystem(&ticker);
        g.Start(c.stage, c.lastMiniBoss);
        g.SilenceHeroes();
        ASSERT_NE(g.General(), nullptr) << "the fight is on";
        DeathOrder& order = g.game.engine.CreateObject("DeathOrder").AddComponent<DeathOrder>();
        // Past the mini-boss's invincible start, with an interstitial loaded by then, and the
        // interstitials' minimum interval long past on the wall clock.
        g.RunFrames(180);
        g.game.clock.Advance(120);
        ASSERT_TRUE(g.game.ads.IsInterstitialAdReady(g.game.settings.ads.interstitialUnit)) << "an ad waits";
        ASSERT_EQ(g.G().globalStage, c.stage) << "the fight has not timed out";

        g.General()->TakeHit(g.General()->HpAll(), "regular");
        g.RunFrames(1);
        ASSERT_EQ(g.Boss(), nullptr) << "the blow killed it";
        ASSERT_EQ(g.G().globalMaxStage, c.stage + 1);
        EXPECT_EQ(order.steps, (std::vector<std::string>{"popup miniboss", "highest " + std::to_string(c.stage + 1) +
                                                                                " flag chest open"}))
            << "the chest first, then the new highest stage";

        // The chest comes at 1 s, its button at 2 s; an interstitial the new stage had started
        // would come 3.5 s after it. Wait well past that, with the chest up all along.
        const Popup& chest = *g.Find("Popups/miniboss")->GetComponent<Popup>();
        int coveredFrames = 0;
        for (int frame = 0; frame < 6 * 60; ++frame) {
            g.RunFrames(1);
            ASSERT_TRUE(chest.IsOpen());
            coveredFrames += InterstitialShown(g.game.ads) ? 1 : 0;
        }
        EXPECT_EQ(coveredFrames, 0) << "an interstitial played over the chest";
        int asked = 0;
        for (const auto& event : g.game.analytics.Events())
            asked += event.name == "video_ads_available" && std::get<std::string>(event.params.at(0).value) == "interstitial";
        EXPECT_EQ(asked, 0) << "no interstitial was even asked for";
        g.game.engine.RemoveSystem(&ticker);
    }
}

}  // namespace
