// Every label a player meets on the idle screen, in its panels, on its popups and in its banners,
// drawn by the game's own drawer over a table of amounts in each of the three notations: the
// pixels of each label stay inside its box, a button's caption keeps clear of the button's
// edges, and no label's pixels overlap another's (support/label_ink.h).
//
// Each screen is the real game opened as a player opens it. The amounts reach every label
// through its text: each number the game wrote ("Damage: 5", "$25", "Level: 50", "Stage 8")
// becomes the amount of the row at hand, as the game writes it in that notation ("Damage:
// 14.7K", "$1.5e308", "Level: 1jjj…"), so a label is held to every width its number can take,
// whatever writes it. No frame runs between writing the amounts and drawing them.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ads/no_ad_notice.h"
#include "core/game_event.h"
#include "core/global.h"
#include "economy/upgrade_guide.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "engine/visual/screen.h"
#include "income/offline_manager.h"
#include "stages/mini_boss_time_out.h"
#include "stages/mini_boss_win_popup.h"
#include "stages/scale_tween.h"
#include "support/label_ink.h"
#include "support/screen_game.h"

namespace {

using test_support::WithAmount;

TEST(WithAmount, ReplacesTheNumbersOfALabelAndNothingElse) {
    EXPECT_EQ(WithAmount("Damage: 5", "14.7K"), "Damage: 14.7K");
    EXPECT_EQ(WithAmount("$25", "1e3000"), "$1e3000");
    EXPECT_EQ(WithAmount("TIME'S UP!\n<size=60%>Back one stage</size>", "9"), "TIME'S UP!\n<size=60%>Back one stage</size>");
    EXPECT_EQ(WithAmount("Req 7 stage 00:29 5% x2", "1K"), "Req 1K stage 00:29 5% x2");
    EXPECT_EQ(WithAmount("<b>$</b>12.3K", "4.28M"), "<b>$</b>4.28M");
}

// A game planted as a player some hours in has it: "regular" at level 50 (its reset button
// shows), "blaster" owned, "charger" opened by a chest but not taken (its unlock button shows),
// "splash" still locked; both hints done.
void PlantSave(engine::MemoryStore& store) {
    store.SetInt("regular", 50);
    store.SetInt("blaster", 20);
    store.SetInt("blaster_open", 1);
    store.SetInt("charger_open", 1);
    store.SetInt("globalStage", 31);
    store.SetInt("globalMaxStage", 31);
    store.SetInt("lastMiniBossStage", 30);
    store.SetInt("SwipeLaserGuide", 1);
    store.SetInt("BoomGuide", 1);
    store.SetString("money", "123456");
}

// One screen as a player reaches it from a fresh start of the planted game.
struct Screen {
    const char* name;
    std::function<void(test_support::ScreenGame&)> open;
    int miniBossStage = 0;  // the game stands on this mini-boss stage, its fight on (0: stage 31, no fight)
};

// Shows a banner's own object as it stands once grown in.
void GrownIn(test_support::ScreenGame& game, const char* path) {
    game.RunSeconds(0.9f);
    game.Find(path).SetLocalScale(1.0f);
}

// Opens the mini-boss chest as the player does, once its button shows, and waits for what it holds.
void OpenTheChest(test_support::ScreenGame& game) {
    game.Show(MiniBossWinPopup::kPopupName);
    game.RunSeconds(2.5f);
    game.game.engine.FindObjectOfType<MiniBossWinPopup>()->OnShowChestClick();
    game.RunSeconds(1.5f);
}

const std::vector<Screen>& Screens() {
    using test_support::ScreenGame;
    static const std::vector<Screen> screens = {
        {"the laser tab", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/upgrades"); }},
        {"the idle tab",
         [](ScreenGame& g) {
             g.Press("Canvas/SafeArea/Menu/upgrades");
             g.Press("Canvas/SafeArea/UpgradePanel/IdleTab");
         }},
        {"a laser level just bought: its gain at its start",
         [](ScreenGame& g) {
             g.Press("Canvas/SafeArea/Menu/upgrades");
             g.Press("Canvas/SafeArea/UpgradePanel/Lasers/blaster/Upgrade");
         }},
        {"a laser level's gain on its way up",
         [](ScreenGame& g) {
             g.Press("Canvas/SafeArea/Menu/upgrades");
             g.Press("Canvas/SafeArea/UpgradePanel/Lasers/blaster/Upgrade");
             g.RunSeconds(0.3f);
         }},
        {"an idle level just bought: its gain at its start",
         [](ScreenGame& g) {
             g.Press("Canvas/SafeArea/Menu/upgrades");
             g.Press("Canvas/SafeArea/UpgradePanel/IdleTab");
             g.Press("Canvas/SafeArea/UpgradePanel/Idle/offline_time/Upgrade");
         }},
        {"the upgrade hint and badge of a player who never bought a level",
         [](ScreenGame& g) {
             Global& global = *Global::instance;
             for (const char* kind : {"regular", "blaster"}) global.laserData.at(kind) = 1;
             global.UpgradeGuide = 0;
             global.AddGlobalMaxStage();
             GameEvent::current->MoneyIncrease();
             g.RunSeconds(UpgradeGuide::kHintDelaySeconds + 0.1f);
             EXPECT_TRUE(g.Shown("Canvas/SafeArea/Menu/upgrades/UpgradeHint"));
             EXPECT_TRUE(g.Shown("Canvas/SafeArea/Menu/upgrades/Badge"));
         }},
        {"the statistics", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/stats"); }},
        {"the laser chooser", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/lasers"); }},
        {"the boss roster", [](ScreenGame& g) { g.Press("Canvas/SafeArea/Menu/bosses"); }},
        {"the new-stage banner of a mini-boss stage",
         [](ScreenGame& g) {
             g.game.engine.FindObjectOfType<ScaleTween>()->Show(35);
             GrownIn(g, "Canvas/SafeArea/NewStageBanner");
         }},
        {"the time-out banner",
         [](ScreenGame& g) {
             g.game.engine.FindObjectOfType<MiniBossTimeOut>()->Show();
             GrownIn(g, "Canvas/SafeArea/TimeOutBanner");
         }},
        {"a mini-boss fight", [](ScreenGame& g) { g.RunSeconds(3.0f); }, 35},
        {"the settings", [](ScreenGame& g) { g.Show("settings"); }},
        {"the pause menu", [](ScreenGame& g) { g.Show("menu"); }},
        {"the offline earnings, capped",
         [](ScreenGame& g) {
             g.Show("offline");
             g.Find("Popups/offline/Panel/Window/Content/Times").GetComponent<engine::Text>()->text =
                 OfflineManager::TimesText(8 * 3600, 1800, true);
         }},
        {"the offline earnings, all paid",
         [](ScreenGame& g) {
             g.Show("offline");
             g.Find("Popups/offline/Panel/Window/Content/Times").GetComponent<engine::Text>()->text =
                 OfflineManager::TimesText(2 * 3600 + 5 * 60, 2 * 3600 + 5 * 60, true);
         }},
        {"the no-ad notice over the laser tab",
         [](ScreenGame& g) {
             g.Press("Canvas/SafeArea/Menu/upgrades");
             NoAdNotice::Of(g.game.engine)->Show();
             g.RunFrames(1);
         }},
        {"the victory", [](ScreenGame& g) { g.Show("win"); }},
        {"the first defeat", [](ScreenGame& g) { g.Show("loose"); }},
        {"the second defeat", [](ScreenGame& g) { g.Show("loose_again"); }},
        {"the mini-boss chest",
         [](ScreenGame& g) {
             g.Show(MiniBossWinPopup::kPopupName);
             g.RunSeconds(2.5f);
         }},
        {"the chest's new laser",
         [](ScreenGame& g) {
             Global::instance->globalMaxStage = 26;  // stage 25 just beaten: its chest holds "splash"
             OpenTheChest(g);
         }},
        {"the chest's gold", OpenTheChest},
    };
    return screens;
}

TEST(LabelFit, EveryLabelOfEveryScreenStaysInsideItsBoxOverEveryAmountInEveryNotation) {
    test_support::LabelInker inker;
    for (const Screen& screen : Screens()) {
        SCOPED_TRACE(screen.name);
        test_support::ScreenGame game;
        engine::Screen& shape = game.game.engine.Extension<engine::Screen>();
        shape.SetSize(1080, 1920);
        shape.SetSafeArea({0, 0, 1080, 1920});
        PlantSave(game.game.store);
        if (screen.miniBossStage > 0) {
            game.game.store.SetInt("globalStage", screen.miniBossStage);
            game.game.store.SetInt("globalMaxStage", screen.miniBossStage);
        }
        game.Start();
        screen.open(game);

        for (const auto& [label, fault] : test_support::LabelFaultsOverAmounts(game.game.engine, inker))
            ADD_FAILURE() << fault.first << " (and " << fault.second - 1 << " more amounts)";
        EXPECT_GT(inker.Ink(game.game.engine).size(), 3u) << "the screen's labels are drawn";
    }
}

}  // namespace
