// The mini-boss chest in the real "Idle" screen, driven as the game drives it: a mini-boss
// killed in its fight (its own death opens the kind, asks for the popup and moves the game on),
// then presses of the popup's own buttons as a finger makes them. Which chest comes at which
// stage and what it holds; what the "chest_new_gun" ad grants and that it leaves no handler
// behind; the flag that keeps interstitials away, held while the chest is up and dropped by every
// way out; the delays of the sequence; and the views drawn offscreen, written to a temporary
// folder (or, to make the docs' pictures again, to the folder BEAMFALL_SCREENSHOT_DIR names:
// BEAMFALL_SCREENSHOT_DIR=docs/screenshots beamfall_stages_tests --gtest_filter='ChestOnScreen.*').
//
// Times are 60 Hz frames counted from the frame of the death: 60 frames are the chest's 1 s, 120
// the open button's 2 s.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/render/screenshot_offscreen.h"
#include "engine/store/save_request.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/visual/sprite_renderer.h"
#include "field/gold.h"
#include "field/player.h"
#include "scenes/looks.h"
#include "stages/mini_boss_general.h"
#include "stages/mini_boss_spawner.h"
#include "stages/mini_boss_win_popup.h"
#include "support/ad_double.h"
#include "support/picture.h"
#include "support/log_capture.h"
#include "support/screen_game.h"

namespace fs = std::filesystem;

namespace {

using test_support::AdDouble;

const std::string kWindow = "Popups/miniboss/Panel/Window";
const std::string kContent = kWindow + "/Content";

// Records every interstitial call, and every new highest stage (which asks for one too), with the
// flag as it stood during the event.
class InterstitialProbe : public engine::Component {
public:
    struct Call {
        bool force;
        bool chestFlag;
    };
    std::vector<Call> calls;
    std::vector<bool> flagAtStageUps;
    void OnCreate() override {
        GameEvent::current->onInterstitialCall.Subscribe(this, &InterstitialProbe::Called);
        GameEvent::current->onMaxStageLevelUp.Subscribe(this, &InterstitialProbe::StageUp);
    }
    void OnDestroy() override {
        if (GameEvent* bus = GameEvent::current) {
            bus->onInterstitialCall.Unsubscribe(this, &InterstitialProbe::Called);
            bus->onMaxStageLevelUp.Unsubscribe(this, &InterstitialProbe::StageUp);
        }
    }
    void Called(bool force) { calls.push_back({force, Global::instance->IsChestPopupEnabled}); }
    void StageUp(int) { flagAtStageUps.push_back(Global::instance->IsChestPopupEnabled); }
};

// The idle screen with the ad controller replaced by a stand-in, on a new save or on `save` (a
// restart on the same device).
class ChestScreen {
public:
    explicit ChestScreen(const engine::StoredValues& save = {}) {
        for (const auto& [key, value] : save) screen.game.store.PutRaw(key, value);
        screen.Start();
        ads = &test_support::ReplaceAdController(screen.game.engine);
        interstitials = &screen.game.engine.CreateObject("Probe").AddComponent<InterstitialProbe>();
        screen.game.engine.RunFrame();
    }

    Global& G() { return *Global::instance; }
    engine::Engine& Engine() { return screen.game.engine; }
    MiniBossWinPopup& Reward() { return *screen.Find("Popups/miniboss").GetComponent<MiniBossWinPopup>(); }
    bool Shown(const std::string& part) { return screen.Find(kContent + "/" + part).ActiveInHierarchy(); }
    bool Open() { return screen.Named("miniboss").IsOpen(); }

    // Buys `kinds` (level 1 each), as a player who won them earlier.
    void Own(const std::vector<std::string>& kinds) {
        for (const std::string& kind : kinds) G().AddLaserLevel(kind);
    }

    // Kills the mini-boss of highest stage `stage`, standing on it, as a fight ends: the fight
    // starts with the stage, its invincible start runs out, a killing blow lands and the frame
    // runs the death (the kind a laser chest stage opens, the popup, the stage marked beaten, the
    // next highest stage, in the death's own order). The heroes stand aside during the fight, so
    // only the blow hurts it, and come back with the death.
    void BeatMiniBossAt(int stage) {
        engine::GameObject& heroes = screen.Find("LaserManager");
        heroes.SetActive(false);
        G().globalMaxStage = stage;
        G().SetGlobalStage(stage, true);
        const MiniBossSpawner& spawner = *Engine().FindObjectOfType<MiniBossSpawner>();
        ASSERT_NE(spawner.MiniBoss(), nullptr) << "stage " << stage << " brings a mini-boss";
        MiniBossGeneral& boss = *spawner.MiniBoss()->GetComponent<MiniBossGeneral>();
        Engine().RunFrames(122);
        ASSERT_FALSE(boss.OnCooldown("regular")) << "past its invincible start";
        boss.TakeHit(boss.HpAll(), "regular");
        heroes.SetActive(true);
        Engine().RunFrame();
        ASSERT_EQ(spawner.MiniBoss(), nullptr) << "the blow killed it";
    }

    // Beats the mini-boss at `stage`, waits for the open button and presses it.
    void OpenChestAt(int stage) {
        BeatMiniBossAt(stage);
        Engine().RunFrames(120);
        ASSERT_TRUE(Shown("Chest/Open"));
        screen.Press(kContent + "/Chest/Open");
    }

    // Removes every coin on the field, so nothing banks while a test counts the money.
    void ClearCoins() {
        for (Gold* coin : Engine().FindObjectsOfType<Gold>()) Engine().Destroy(coin->Object());
        Engine().RunFrame();
    }

    // Quits the game (its quit step saves) and gives what the save holds then.
    engine::StoredValues Quit() {
        Engine().AppQuit();
        return screen.game.store.Saved();
    }

    // The laser row's unlock button in the upgrade panel is up: the kind can still be unlocked there.
    bool UnlockableInThePanel(const std::string& kind) {
        return screen.Find("Canvas/SafeArea/UpgradePanel/Lasers/" + kind + "/Unlock").ActiveSelf();
    }

    // Subscriptions to the two ad outcome events, together.
    std::size_t AdHandlers() {
        return GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count();
    }

    test_support::ScreenGame screen;
    AdDouble* ads = nullptr;
    InterstitialProbe* interstitials = nullptr;
};

std::string Dollars(const BigInteger& amount) { return "$" + BigIntegerFormatter::FormatWithSuffix(amount, false); }

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

struct ChestCase {
    const char* what;
    int stage;                       // the mini-boss beaten
    std::vector<std::string> owned;  // kinds bought before
    const char* look;                // the chest's look
    std::string offered;             // the kind on offer; "" for money
};

TEST(MiniBossChest, TheStageBeatenDecidesTheChestAndWhatItHolds) {
    const ChestCase cases[] = {
        {"stage 7, no kind won yet: a laser chest with the first kind at level 0", 7, {}, "LaserChest", "blaster"},
        {"stage 15 with the blaster owned: the next kind", 15, {"blaster"}, "LaserChest", "charger"},
        {"stage 35 with every kind owned: the laser look, but money", 35, {"blaster", "charger", "splash"}, "LaserChest", ""},
        {"stage 10: a money chest", 10, {}, "GoldChest", ""},
    };
    for (const ChestCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChestScreen chest;
        chest.Own(c.owned);
        chest.BeatMiniBossAt(c.stage);
        chest.Engine().RunFrames(60);
        EXPECT_TRUE(chest.Shown(std::string("Chest/") + c.look));
        EXPECT_FALSE(chest.Shown(c.look == std::string("LaserChest") ? "Chest/GoldChest" : "Chest/LaserChest"));
        chest.Engine().RunFrames(60);
        chest.screen.Press(kContent + "/Chest/Open");
        EXPECT_FALSE(chest.Shown("Chest"));
        EXPECT_EQ(chest.Reward().NextLaser(), c.offered);

        if (!c.offered.empty()) {
            EXPECT_TRUE(chest.Shown("Laser")) << "the offer shows at once";
            EXPECT_FALSE(chest.Shown("Cash"));
            EXPECT_EQ(chest.screen.TextOf(kContent + "/Laser/Name"), Upper(c.offered));
            EXPECT_TRUE(chest.G().IsLaserOpened(c.offered)) << "the death opened it before the popup";
            EXPECT_EQ(chest.G().GetLaserLevel(c.offered), 0) << "not owned until the ad pays";
            EXPECT_EQ(chest.Reward().CashEffect(), nullptr);
            continue;
        }
        // 200 balls' gold of the stage the game moved on to.
        const BigInteger worth = Global::GetBaseGoldPrice(c.stage + 1) * 200;
        EXPECT_FALSE(chest.Shown("Laser"));
        EXPECT_NE(chest.Reward().CashEffect(), nullptr) << "the burst of the opened chest";
        chest.Engine().RunFrames(59);
        EXPECT_FALSE(chest.Shown("Cash")) << "the amount comes 1 s after the chest opens";
        chest.Engine().RunFrame();
        EXPECT_TRUE(chest.Shown("Cash"));
        EXPECT_EQ(chest.screen.TextOf(kContent + "/Cash/Amount"), Dollars(worth));

        chest.ClearCoins();
        const BigInteger before = chest.G().money;
        chest.screen.Press(kContent + "/Cash/Take");
        EXPECT_EQ(chest.G().money - before, worth);
        EXPECT_FALSE(chest.Open());
    }
}

struct AdCase {
    const char* what;
    AdDouble::Answer answer;
    bool heldAdPays;  // for an ad held on screen: watched to its end before it closes
    int level;        // the blaster's level afterwards
};

TEST(MiniBossChest, TheAdGrantsTheKindOnlyWhenItPaysAndLeavesNoHandler) {
    const AdCase cases[] = {
        {"an ad watched to its end", AdDouble::Answer::Pay, false, 1},
        {"no ad ready", AdDouble::Answer::NoneReady, false, 0},
        {"an ad closed early", AdDouble::Answer::Hold, false, 0},
        {"an ad held on screen, then watched to its end", AdDouble::Answer::Hold, true, 1},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChestScreen chest;
        chest.ads->answer = c.answer;
        const std::size_t handlers = chest.AdHandlers();
        chest.OpenChestAt(7);
        if (c.answer == AdDouble::Answer::NoneReady) {
            chest.screen.TapCentreOf(kContent + "/Laser/Take");
            EXPECT_TRUE(chest.ads->placements.empty()) << "no ad ready: the button's gate holds the press back";
            EXPECT_TRUE(chest.Open()) << "and the offer stays up";
            EXPECT_EQ(chest.G().GetLaserLevel("blaster"), 0);
            EXPECT_EQ(chest.AdHandlers(), handlers);
            continue;
        }
        chest.screen.Press(kContent + "/Laser/Take");
        EXPECT_EQ(chest.ads->placements, std::vector<std::string>{"chest_new_gun"});
        EXPECT_FALSE(chest.Open()) << "the take button closes the popup whatever the ad does";
        if (c.answer == AdDouble::Answer::Hold) {
            EXPECT_EQ(chest.G().GetLaserLevel("blaster"), 0) << "nothing before the ad ends";
            chest.ads->Close(c.heldAdPays);
        }
        EXPECT_EQ(chest.G().GetLaserLevel("blaster"), c.level);
        EXPECT_TRUE(chest.G().IsLaserOpened("blaster")) << "still offered in the upgrade panel";
        EXPECT_EQ(chest.AdHandlers(), handlers) << "both handlers are gone";

        // A later ad of someone else's pays nothing here.
        GameEvent::current->rewardRewardedAd();
        GameEvent::current->errorRewardedAd();
        EXPECT_EQ(chest.G().GetLaserLevel("blaster"), c.level);
    }
}

TEST(MiniBossChest, TheOfferShowsTheKindWithItsHerosOwnLook) {
    struct Case {
        int stage;
        std::vector<std::string> owned;
        std::string kind;
    };
    for (const Case& c : {Case{7, {}, "blaster"}, Case{15, {"blaster"}, "charger"}, Case{25, {"blaster", "charger"}, "splash"}}) {
        SCOPED_TRACE(c.kind);
        ChestScreen chest;
        chest.Own(c.owned);
        chest.OpenChestAt(c.stage);
        const engine::Sprite offered = chest.screen.Find(kContent + "/Laser/Picture").GetComponent<engine::Image>()->sprite;
        chest.screen.Press(kContent + "/Laser/Take");
        ASSERT_EQ(chest.G().GetLaserLevel(c.kind), 1);
        chest.Engine().RunFrame();
        const Player* hero = nullptr;
        for (const Player* p : chest.Engine().FindObjectsOfType<Player>())
            if (p->LaserName == c.kind) hero = p;
        ASSERT_NE(hero, nullptr) << "the kind joins the field";
        EXPECT_EQ(offered, hero->Object().GetComponent<engine::SpriteRenderer>()->sprite);
        EXPECT_FALSE(offered.IsEmpty());
    }
}

struct ExitCase {
    const char* what;
    int stage;
    std::string button;          // from the window
    std::vector<bool> forces;    // the interstitial calls it makes
};

TEST(MiniBossChest, TheFlagIsHeldWhileTheChestIsUpAndEveryWayOutDropsIt) {
    const ExitCase cases[] = {
        {"take the laser", 7, "Content/Laser/Take", {}},
        {"decline the laser", 7, "Content/Laser/Decline", {false}},
        {"take the money", 10, "Content/Cash/Take", {false}},
        {"the close control declines", 7, "Close", {false}},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChestScreen chest;
        chest.BeatMiniBossAt(c.stage);
        EXPECT_EQ(chest.interstitials->flagAtStageUps, std::vector<bool>{true})
            << "already up when the death's new stage asks for an interstitial, which it keeps away";
        chest.Engine().RunFrames(120);
        EXPECT_TRUE(chest.G().IsChestPopupEnabled) << "with the chest and its button up";
        chest.screen.Press(kContent + "/Chest/Open");
        chest.Engine().RunFrames(60);
        EXPECT_TRUE(chest.G().IsChestPopupEnabled) << "with the offer or the money up";
        EXPECT_TRUE(chest.Open());
        EXPECT_TRUE(chest.interstitials->calls.empty());

        chest.screen.Press(kWindow + "/" + c.button);
        EXPECT_FALSE(chest.G().IsChestPopupEnabled);
        EXPECT_FALSE(chest.Open());
        std::vector<bool> forces;
        for (const auto& call : chest.interstitials->calls) {
            forces.push_back(call.force);
            EXPECT_FALSE(call.chestFlag) << "the flag is down before the call, so the interstitial may play";
        }
        EXPECT_EQ(forces, c.forces);
    }
}

TEST(MiniBossChest, TheChestComesAfterOneSecondAndItsButtonAfterTwo) {
    ChestScreen chest;
    chest.BeatMiniBossAt(10);
    EXPECT_TRUE(chest.Open()) << "the window itself opens at once";
    int chestFrame = 0, buttonFrame = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        chest.Engine().RunFrame();
        if (chestFrame == 0 && chest.Shown("Chest")) chestFrame = frame;
        if (buttonFrame == 0 && chest.Shown("Chest/Open")) buttonFrame = frame;
    }
    EXPECT_EQ(chestFrame, 60);
    EXPECT_EQ(buttonFrame, 120);

    chest.screen.Press(kContent + "/Chest/Open");
    const engine::ObjectHandle burst = chest.Reward().CashEffect()->Handle();
    int cashFrame = 0, burstGone = 0;
    for (int frame = 1; frame <= 120; ++frame) {
        chest.Engine().RunFrame();
        if (cashFrame == 0 && chest.Shown("Cash")) cashFrame = frame;
        if (burstGone == 0 && !burst.IsAlive()) burstGone = frame;
    }
    EXPECT_EQ(cashFrame, 60);
    EXPECT_EQ(burstGone, 60) << "the burst gives way to the amount";
}

TEST(MiniBossChest, ShowingAgainStartsOverAndAClosedChestStaysClosed) {
    ChestScreen chest;
    chest.BeatMiniBossAt(10);
    chest.Engine().RunFrames(40);
    GameEvent::current->showPopup("miniboss");
    chest.Engine().RunFrames(59);
    EXPECT_FALSE(chest.Shown("Chest")) << "the first showing's chest, due at frame 60, was dropped";
    chest.Engine().RunFrame();
    EXPECT_TRUE(chest.Shown("Chest"));

    // Closed without a final button: by name, and by a scene load, which closes every popup.
    struct Case {
        const char* what;
        void (*close)(ChestScreen&);
    };
    const Case closers[] = {
        {"closed by name", [](ChestScreen&) { PopupManager::instance->ClosePopup("miniboss"); }},
        {"a scene load", [](ChestScreen& s) { s.Engine().LoadScene("Idle"); }},
    };
    for (const Case& c : closers) {
        SCOPED_TRACE(c.what);
        GameEvent::current->showPopup("miniboss");
        chest.Engine().RunFrames(30);
        c.close(chest);
        chest.Engine().RunFrame();
        EXPECT_FALSE(chest.Open());
        EXPECT_FALSE(chest.G().IsChestPopupEnabled) << "no flag left to keep every interstitial away";
        chest.Engine().RunFrames(150);
        EXPECT_FALSE(chest.Shown("Chest")) << "no chest comes later";
        EXPECT_FALSE(chest.G().IsChestPopupEnabled);
    }
}

// The keys of a chest left up in `save`, as text ("(none)" for an absent one).
std::string Kept(const engine::StoredValues& save, const char* key) {
    const auto it = save.find(key);
    if (it == save.end()) return "(none)";
    if (const auto* number = std::get_if<std::int64_t>(&it->second)) return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    return "(another kind)";
}

// Where the chest stood when the game quit, and what the next start shows of it.
enum class LeftAt { kClosedChest, kBurst, kMoneyView, kLaserOffer };

// The game quits (or is killed after a save) with the chest up: the save keeps the chest where it
// stood, the next start shows it again (the closed chest, the amount, the kind on offer), the
// chest pays once, and a third start shows nothing. The mini-boss stays beaten throughout.
TEST(MiniBossChest, AChestLeftUpIsShownAgainAtTheNextStartAndPaysOnce) {
    struct Case {
        const char* what;
        int stage;
        LeftAt left;
        const char* keptLaser;
        bool keptCash;
    };
    const Case cases[] = {
        {"a money chest not yet opened", 10, LeftAt::kClosedChest, "(none)", false},
        {"a money chest in its burst", 10, LeftAt::kBurst, "(none)", true},
        {"a money chest's amount", 10, LeftAt::kMoneyView, "(none)", true},
        {"a laser chest not yet opened", 7, LeftAt::kClosedChest, "(none)", false},
        {"a laser chest's offer", 7, LeftAt::kLaserOffer, "blaster", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 200 balls' gold of the stage the game moved on to.
        const BigInteger worth = Global::GetBaseGoldPrice(c.stage + 1) * 200;
        engine::StoredValues save;
        BigInteger moneyAtQuit;
        {
            ChestScreen first;
            (void)first.Engine().Extension<engine::SaveRequest>().Take();
            first.BeatMiniBossAt(c.stage);
            EXPECT_TRUE(first.Engine().Extension<engine::SaveRequest>().Waiting())
                << "the death's frame is saved at once, chest and all";
            first.Engine().RunFrames(c.left == LeftAt::kClosedChest ? 30 : 120);
            if (c.left != LeftAt::kClosedChest) first.screen.Press(kContent + "/Chest/Open");
            if (c.left == LeftAt::kMoneyView) first.Engine().RunFrames(60);
            ASSERT_TRUE(first.Open());
            moneyAtQuit = first.G().money;
            save = first.Quit();
        }
        EXPECT_EQ(Kept(save, MiniBossWinPopup::kStageKey), std::to_string(c.stage));
        EXPECT_EQ(Kept(save, MiniBossWinPopup::kLaserKey), c.keptLaser);
        EXPECT_EQ(Kept(save, MiniBossWinPopup::kCashKey), c.keptCash ? ToDecimal(worth) : "(none)");

        engine::StoredValues afterwards;
        {
            ChestScreen again(save);
            EXPECT_EQ(again.G().money, moneyAtQuit) << "nothing paid by the quit or the start";
            EXPECT_EQ(again.G().lastMiniBossStage, c.stage);
            EXPECT_EQ(again.G().globalMaxStage, c.stage + 1);
            ASSERT_TRUE(again.Open()) << "shown again at the start";
            EXPECT_TRUE(again.G().IsChestPopupEnabled);
            if (c.left == LeftAt::kClosedChest) {
                EXPECT_FALSE(again.Shown("Chest")) << "the chest comes after its second, as at a showing";
                again.Engine().RunFrames(120);
                EXPECT_TRUE(again.Shown(c.stage == 7 ? "Chest/LaserChest" : "Chest/GoldChest"));
                again.screen.Press(kContent + "/Chest/Open");
                again.Engine().RunFrames(60);
            }
            if (c.stage == 7) {
                EXPECT_TRUE(again.Shown("Laser"));
                EXPECT_EQ(again.screen.TextOf(kContent + "/Laser/Name"), "BLASTER");
                again.screen.Press(kContent + "/Laser/Take");
                EXPECT_EQ(again.G().GetLaserLevel("blaster"), 1) << "the ad paid: the kind kept is the kind granted";
            } else {
                EXPECT_TRUE(again.Shown("Cash"));
                EXPECT_EQ(again.screen.TextOf(kContent + "/Cash/Amount"), Dollars(worth));
                again.ClearCoins();
                const BigInteger before = again.G().money;
                again.screen.Press(kContent + "/Cash/Take");
                EXPECT_EQ(again.G().money - before, worth);
            }
            EXPECT_FALSE(again.Open());
            afterwards = again.Quit();
        }
        for (const char* key : {MiniBossWinPopup::kStageKey, MiniBossWinPopup::kLaserKey, MiniBossWinPopup::kCashKey})
            EXPECT_EQ(Kept(afterwards, key), "(none)") << key << ": the save that holds the reward forgets the chest";
        ChestScreen third(afterwards);
        third.Engine().RunFrames(150);
        EXPECT_FALSE(third.Open()) << "a chest answered is not shown again";
        EXPECT_FALSE(third.G().IsChestPopupEnabled);
    }
}

// The close control (and Escape, which presses it) takes a money chest's amount, opened or not,
// and declines a laser offer: its kind stays opened at level 0, unlockable in the upgrade panel.
// A chest still up when the popup closes in another way, or when a new mini-boss is beaten, is
// settled the same way.
TEST(MiniBossChest, EveryWayOutWithoutAChoiceTakesTheMoneyAndLeavesTheLaserInThePanel) {
    enum class Way { kCloseControl, kSceneLoad, kNextMiniBoss };
    struct Case {
        const char* what;
        int stage;
        int framesBeforeOpen;  // -1: not opened
        int framesAfterOpen;
        Way way;
        bool pays;
    };
    const Case cases[] = {
        {"the close control on an unopened money chest", 10, -1, 0, Way::kCloseControl, true},
        {"the close control in the burst", 10, 120, 10, Way::kCloseControl, true},
        {"the close control on the amount", 10, 120, 60, Way::kCloseControl, true},
        {"the close control on a laser offer", 7, 120, 0, Way::kCloseControl, false},
        {"the close control on an unopened laser chest", 7, -1, 0, Way::kCloseControl, false},
        {"a scene load over the amount", 10, 120, 60, Way::kSceneLoad, true},
        {"a new mini-boss beaten over the amount", 10, 120, 60, Way::kNextMiniBoss, true},
        {"a new mini-boss beaten over a laser offer", 7, 120, 0, Way::kNextMiniBoss, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChestScreen chest;
        chest.BeatMiniBossAt(c.stage);
        const BigInteger worth = Global::GetBaseGoldPrice(c.stage + 1) * 200;
        if (c.framesBeforeOpen < 0) {
            chest.Engine().RunFrames(90);
        } else {
            chest.Engine().RunFrames(c.framesBeforeOpen);
            chest.screen.Press(kContent + "/Chest/Open");
            chest.Engine().RunFrames(c.framesAfterOpen);
        }
        ASSERT_TRUE(chest.Open());
        chest.ClearCoins();
        const BigInteger before = chest.G().money;
        switch (c.way) {
            case Way::kCloseControl: chest.screen.Press(kWindow + "/Close"); break;
            case Way::kSceneLoad: chest.Engine().LoadScene("Idle"); break;
            case Way::kNextMiniBoss: chest.G().GetMiniBossReward(); break;
        }
        chest.Engine().RunFrame();
        EXPECT_EQ(chest.G().money - before, c.pays ? worth : BigInteger(0));
        EXPECT_EQ(chest.Reward().Cash(), 0);
        if (c.way != Way::kNextMiniBoss) {
            EXPECT_FALSE(chest.Open());
            EXPECT_FALSE(chest.G().IsChestPopupEnabled);
        }
        if (c.stage == 7) {
            EXPECT_EQ(chest.G().GetLaserLevel("blaster"), 0) << "declined";
            EXPECT_TRUE(chest.G().IsLaserOpened("blaster"));
            if (c.way != Way::kSceneLoad) {
                EXPECT_TRUE(chest.UnlockableInThePanel("blaster"));
            }
            EXPECT_TRUE(chest.ads->placements.empty()) << "no ad asked for";
        }
        if (c.way == Way::kCloseControl) {
            EXPECT_EQ(chest.interstitials->calls.size(), 1u) << "as the other ways out, an unforced interstitial";
            chest.Engine().RunFrames(150);
            EXPECT_EQ(chest.G().money - before, c.pays ? worth : BigInteger(0)) << "paid once";
        }
    }
}

// What a damaged or hand-edited save may hold under a kept chest: each bad value is refused (kept
// in the refused values, with a warning naming its key) and no chest shows.
TEST(MiniBossChest, AKeptChestTheGameCannotUseIsRefused) {
    struct Case {
        const char* what;
        engine::StoredValues kept;
        const char* refusedKey;
    };
    const Case cases[] = {
        {"a stage of 0", {{MiniBossWinPopup::kStageKey, std::int64_t{0}}}, MiniBossWinPopup::kStageKey},
        {"a stage past 1,000,000", {{MiniBossWinPopup::kStageKey, std::int64_t{1'000'001}}}, MiniBossWinPopup::kStageKey},
        {"a kind that does not exist",
         {{MiniBossWinPopup::kStageKey, std::int64_t{7}}, {MiniBossWinPopup::kLaserKey, std::string("laser9")}},
         MiniBossWinPopup::kLaserKey},
        {"an amount with a sign",
         {{MiniBossWinPopup::kStageKey, std::int64_t{10}}, {MiniBossWinPopup::kCashKey, std::string("-5")}},
         MiniBossWinPopup::kCashKey},
        {"an amount that is no number",
         {{MiniBossWinPopup::kStageKey, std::int64_t{10}}, {MiniBossWinPopup::kCashKey, std::string("lots")}},
         MiniBossWinPopup::kCashKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::LogCapture log;
        ChestScreen chest(c.kept);
        chest.Engine().RunFrames(150);
        EXPECT_FALSE(chest.Open());
        EXPECT_FALSE(chest.G().IsChestPopupEnabled);
        EXPECT_TRUE(log.HasWarningWith(std::string("'") + c.refusedKey + "'")) << log.All();
        chest.Quit();
        const auto& refused = chest.screen.game.store.Refused();
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].key, c.refusedKey);
    }
}

// ---- the two views on screen, for the docs ----

// The window is 880 x 956 centred on the 1080 x 1920 screen: x 100 to 980, y 482 to 1438; its
// content starts 176 below the window's top, at y 658.
constexpr int kWindowTop = 482;
constexpr int kWindowBottom = 1438;
constexpr int kContentTop = 658;

int Count(const test_support::Picture& p, int left, int top, int right, int bottom, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}
bool RimBlue(SDL_Color c) { return c.b > 180 && c.b > c.r + 90 && c.b > c.g + 60; }
bool Green(SDL_Color c) { return c.g > 140 && c.g > c.r + 80 && c.g > c.b + 30; }
bool ActionBlue(SDL_Color c) { return c.b > 200 && c.b > c.r + 120 && c.g > 90; }
bool Gold(SDL_Color c) { return c.r > 210 && c.g > 160 && c.b < 130; }
bool White(SDL_Color c) { return c.r > 230 && c.g > 230 && c.b > 230; }
bool LaserCyan(SDL_Color c) { return c.b > 200 && c.g > 140 && c.r < 150; }
// The blaster hero's yellow body.
bool BlasterYellow(SDL_Color c) { return c.r > 190 && c.g > 130 && c.b < 110 && c.r > c.b + 110; }

// The game's frames drawn as the program's headless screenshots are (docs/command-line.md), each
// written to the run's folder of pictures and read back.
class ChestOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* dir = std::getenv("BEAMFALL_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
            shots_ = dir;
        } else {
            shots_ = fs::temp_directory_path() / ("beamfall-chest-shots-" + std::to_string(::getpid()));
            temporary_ = true;
        }
        fs::create_directories(shots_);
        scenes::RegisterLooks(looks_);
        std::string error;
        frames_ = engine::OffscreenFrames::Open(1080, 1920, fs::path(BEAMFALL_SOURCE_DIR) / "data", looks_, error);
        ASSERT_NE(frames_, nullptr) << error;
    }
    void TearDown() override {
        if (temporary_) fs::remove_all(shots_);
    }
    test_support::Picture Shoot(engine::Engine& engine, const char* name) {
        const fs::path file = shots_ / name;
        frames_->Draw(engine);
        std::string error;
        EXPECT_TRUE(engine::SaveScreenshot(frames_->Renderer(), file, error)) << error;
        std::optional<test_support::Picture> picture = test_support::LoadPicture(file);
        EXPECT_TRUE(picture.has_value()) << file;
        return picture.value_or(test_support::Picture{1080, 1920, std::vector<SDL_Color>(1080 * 1920)});
    }

    fs::path shots_;
    bool temporary_ = false;
    engine::LookRegistry looks_;
    std::unique_ptr<engine::OffscreenFrames> frames_;
};

TEST_F(ChestOnScreen, TheChestItsBurstTheLaserOfferAndTheMoneyViewAreDrawnInTheFinishedWindow) {
    {
        ChestScreen chest;
        chest.BeatMiniBossAt(7);
        chest.Engine().RunFrames(150);
        const test_support::Picture p = Shoot(chest.Engine(), "chest-closed.png");
        for (const auto& [x, y] : {std::pair{105, 960}, std::pair{975, 960}, std::pair{540, kWindowTop + 5}, std::pair{540, kWindowBottom - 5}})
            EXPECT_TRUE(RimBlue(p.At(x, y))) << "the frame at " << x << ", " << y;
        // The laser chest's glowing bands, either side of its middle.
        EXPECT_GT(Count(p, 300, kContentTop + 120, 780, kContentTop + 460, LaserCyan), 3000) << "the laser chest";
        EXPECT_TRUE(ActionBlue(p.At(400, kContentTop + 612))) << "the open button";
    }
    {
        ChestScreen chest;
        chest.OpenChestAt(7);
        chest.Engine().RunFrames(30);
        const test_support::Picture p = Shoot(chest.Engine(), "chest-laser.png");
        EXPECT_GT(Count(p, 300, kContentTop + 30, 780, kContentTop + 80, Gold), 1000) << "the gold caption";
        EXPECT_GT(Count(p, 440, kContentTop + 110, 640, kContentTop + 340, BlasterYellow), 4000) << "the blaster's picture";
        EXPECT_GT(Count(p, 340, kContentTop + 360, 740, kContentTop + 420, White), 800) << "its name";
        EXPECT_TRUE(Green(p.At(240, kContentTop + 510))) << "the take button, green like every ad button";
        EXPECT_EQ(Count(p, 300, kContentTop + 120, 780, kContentTop + 460, LaserCyan), 0) << "the chest has gone";
    }
    {
        ChestScreen chest;
        chest.OpenChestAt(10);
        chest.Engine().RunFrames(40);
        const test_support::Picture burst = Shoot(chest.Engine(), "chest-burst.png");
        EXPECT_TRUE(White(burst.At(540, 960))) << "the flash where the chest stood";
        EXPECT_TRUE(Gold(burst.At(836, 1052))) << "a coin of the ring";
        chest.Engine().RunFrames(30);
        const test_support::Picture p = Shoot(chest.Engine(), "chest-money.png");
        EXPECT_FALSE(White(p.At(540, 960 - 50))) << "the burst has gone";
        EXPECT_GT(Count(p, 440, kContentTop + 130, 640, kContentTop + 330, Gold), 8000) << "the coin";
        EXPECT_GT(Count(p, 300, kContentTop + 370, 780, kContentTop + 470, Gold), 3000) << "the amount";
        EXPECT_TRUE(ActionBlue(p.At(240, kContentTop + 620))) << "the take button";
    }
}

}  // namespace
