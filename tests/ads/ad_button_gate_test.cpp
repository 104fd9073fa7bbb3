// Every button that needs a rewarded ad, on the real game pressed as a finger presses it, with the
// real ad controller on the local test network: while no ad is ready the button wears its
// disabled look, and a press asks for nothing, does nothing else and says for a moment that no
// ad is ready; once one has loaded the same press asks for the ad at the button's placement.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "ads/ad_button_gate.h"
#include "ads/ad_reward.h"
#include "ads/no_ad_notice.h"
#include "boss/global_boss_manager.h"
#include "core/global.h"
#include "engine/services/datetime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "stages/mini_boss_win_popup.h"
#include "support/ad_ticker.h"
#include "support/screen_game.h"

namespace {

using test_support::ScreenGame;

// A game on stage 31 with every kind of ad button within reach: "regular" at level 50 (RESET),
// "charger" opened by a chest and not taken (UNLOCK), a save eight hours old (the offline offer).
void PlantSave(test_support::GameFixture& game) {
    game.store.SetInt("regular", 50);
    game.store.SetInt("blaster", 20);
    game.store.SetInt("charger_open", 1);
    game.store.SetInt("globalStage", 31);
    game.store.SetInt("globalMaxStage", 31);
    game.store.SetInt("lastMiniBossStage", 30);
    game.store.SetInt("SwipeLaserGuide", 1);
    game.store.SetInt("BoomGuide", 1);
    game.store.SetString("time", engine::FormatDateTime(game.clock.Now().AddSeconds(-8 * 3600)));
}

// Takes the offline offer, so it does not cover the idle screen's buttons.
void TakeTheOfflineOffer(ScreenGame& g) {
    g.RunSeconds(1.2f);
    g.Press("Popups/offline/Panel/Window/Content/Take");
    g.RunFrames(test_support::kGrowFrames);
}

struct Gated {
    const char* what;
    std::string path;
    const char* placement;
    std::function<void(ScreenGame&)> open;  // brings the button on screen, pressable
};

const Gated kGated[] = {
    {"the gold boost", "Canvas/SafeArea/Boost", "boost_x2", TakeTheOfflineOffer},
    {"RESET", "Canvas/SafeArea/UpgradePanel/Lasers/regular/Reset", "reset_laser_regular",
     [](ScreenGame& g) {
         TakeTheOfflineOffer(g);
         g.Press("Canvas/SafeArea/Menu/upgrades");
         g.RunSeconds(1.1f);  // a freshly shown reset takes presses a second later
     }},
    {"UNLOCK", "Canvas/SafeArea/UpgradePanel/Lasers/charger/Unlock", "unlock_new_gun",
     [](ScreenGame& g) {
         TakeTheOfflineOffer(g);
         g.Press("Canvas/SafeArea/Menu/upgrades");
     }},
    {"a boss fight now", "Canvas/SafeArea/BossPanel/Roster/Row1/Orange/Video", "boss_start_fight",
     [](ScreenGame& g) {
         TakeTheOfflineOffer(g);
         GlobalBossManager::instance->bossTimers["Orange"] =
             engine::FormatDateTime(g.game.clock.Now().AddSeconds(300));
         g.Press("Canvas/SafeArea/Menu/bosses");
     }},
    {"the offline earnings doubled", "Popups/offline/Panel/Window/Content/TakeDouble", "offline_x2",
     [](ScreenGame& g) { g.RunSeconds(1.2f); }},
    {"the chest's laser", "Popups/miniboss/Panel/Window/Content/Laser/Take", "chest_new_gun",
     [](ScreenGame& g) {
         TakeTheOfflineOffer(g);
         Global::instance->globalMaxStage = 26;  // stage 25 just beaten: its chest holds "splash"
         g.Show(MiniBossWinPopup::kPopupName);
         g.RunSeconds(2.5f);
         g.Press("Popups/miniboss/Panel/Window/Content/Chest/Open");
         g.RunSeconds(1.5f);
     }},
    {"the boss win doubled", "Popups/win/Panel/Window/Content/TakeDouble", "boss_win_x2",
     [](ScreenGame& g) {
         TakeTheOfflineOffer(g);
         g.Show("win");
     }},
    {"the extra life", "Popups/loose/Panel/Window/Content/ExtraLife", "boss_extra_life",
     [](ScreenGame& g) {
         TakeTheOfflineOffer(g);
         g.Show("loose");
     }},
};

// One game of the planted save, its ad network ticked only once the test lets an ad load.
class GateGame : public ScreenGame {
public:
    // `more` changes the planted save further before the game starts.
    explicit GateGame(const std::function<void(test_support::GameFixture&)>& more = nullptr) {
        PlantSave(game);
        if (more) more(game);
        Start();
    }
    ~GateGame() override {
        if (ticking_) game.engine.RemoveSystem(&ticker_);
    }
    // Lets the test network run as the app runs it (it initialises, then loads), until an ad is ready.
    void LoadAnAd() {
        game.engine.AddSystem(&ticker_);
        ticking_ = true;
        for (int frame = 0; frame < 600 && !AdReward::instance->IsAdReady(); ++frame) game.engine.RunFrame();
        ASSERT_TRUE(AdReward::instance->IsAdReady());
        game.engine.RunFrame();  // the gates see it
    }
    // Each rewarded request so far: its placement and whether an ad was there for it.
    std::vector<std::string> Requests() {
        std::vector<std::string> seen;
        for (const engine::AnalyticsEvent& event : game.analytics.Events()) {
            if (event.name != "video_ads_available") continue;
            std::string line;
            for (const auto& param : event.params)
                if (param.name == "placement" || param.name == "result")
                    line += (line.empty() ? "" : " ") + std::get<std::string>(param.value);
            seen.push_back(line);
        }
        return seen;
    }
    bool NoticeShown() { return NoAdNotice::Of(game.engine)->IsShown(); }
    engine::Button& ButtonAt(const std::string& path) { return *Find(path).GetComponent<engine::Button>(); }

private:
    test_support::AdTicker ticker_{game.ads};
    bool ticking_ = false;
};

TEST(AdButtons, EachLooksUnavailableAndSaysSoUntilAnAdHasLoadedThenAsksForIt) {
    for (const Gated& gated : kGated) {
        SCOPED_TRACE(gated.what);
        GateGame g;
        gated.open(g);
        ASSERT_TRUE(g.Shown(gated.path));
        engine::Button& button = g.ButtonAt(gated.path);
        ASSERT_TRUE(button.IsInteractable()) << "its owner offers it";
        EXPECT_NE(g.Find(gated.path).GetComponent<AdButtonGate>(), nullptr);

        EXPECT_EQ(button.CurrentTint(), button.colors.disabled) << "no ad yet: it looks unavailable";
        EXPECT_FALSE(g.NoticeShown());
        g.TapCentreOf(gated.path);
        EXPECT_TRUE(g.Requests().empty()) << "the press asks for no ad";
        EXPECT_TRUE(g.NoticeShown()) << "it says why nothing happens";
        EXPECT_TRUE(g.Shown(gated.path)) << "and nothing else happened";
        g.RunSeconds(1.0f);
        EXPECT_TRUE(g.NoticeShown());
        g.RunSeconds(1.1f);
        EXPECT_FALSE(g.NoticeShown()) << "for two seconds";

        g.LoadAnAd();
        EXPECT_NE(button.CurrentTint(), button.colors.disabled) << "an ad is ready: it looks as its owner set it";
        g.Press(gated.path);
        EXPECT_EQ(g.Requests(), std::vector<std::string>{std::string(gated.placement) + " success"});
        EXPECT_FALSE(g.NoticeShown());
    }
}

// The gate adds the no-ad look and notice only to a press the button would take: a button its
// owner greys for its own reason (the gold boost while it runs) keeps that look and stays silent.
TEST(AdButtons, AButtonGreyedByItsOwnerKeepsItsLookAndSaysNothing) {
    GateGame g([](test_support::GameFixture& game) {
        game.store.SetString("boost_boost_x2", engine::FormatDateTime(game.clock.Now().AddSeconds(120)));
    });
    TakeTheOfflineOffer(g);
    engine::Button& boost = g.ButtonAt("Canvas/SafeArea/Boost");
    ASSERT_FALSE(boost.IsInteractable());
    g.TapCentreOf("Canvas/SafeArea/Boost");
    EXPECT_FALSE(g.NoticeShown());
    EXPECT_TRUE(g.Requests().empty());
}

}  // namespace
