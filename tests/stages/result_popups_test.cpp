// The boss fight's result windows ("win", "loose", "loose_again") pressed as a finger presses them,
// with the rewarded-ad controller replaced by a stand-in and a boss roster record of the test's
// own. The windows are raised on the bus as the fight raises them: first over an "Idle" of only the
// long-lived objects, with a listener for the bus events by which the windows end or resume a
// fight, then in the real "Boss" scene, where those events really end or resume it. What each
// button pays, asks for and raises; that nothing is paid or raised twice; that no ad handler is
// left behind; and the windows drawn offscreen, written to a temporary folder (or, to make the
// docs' pictures again, to the folder BEAMFALL_SCREENSHOT_DIR names:
// BEAMFALL_SCREENSHOT_DIR=docs/screenshots beamfall_stages_tests --gtest_filter='ResultsOnScreen.*').

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "boss/boss_box_so.h"
#include "boss/boss_general.h"
#include "boss/boss_manager.h"
#include "boss/global_boss_manager.h"
#include "boss/player_for_boss.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/core/engine.h"
#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/render/screenshot_offscreen.h"
#include "engine/ui/rect_transform.h"
#include "scenes/looks.h"
#include "scenes/scenes.h"
#include "stages/loose_popup.h"
#include "stages/win_popup.h"
#include "support/ad_double.h"
#include "support/picture.h"
#include "support/screen_game.h"

namespace fs = std::filesystem;

namespace {

using test_support::AdDouble;

// Hears, in order, the bus events by which the result windows end or resume a fight.
class FightEvents : public engine::Component {
public:
    std::vector<std::string> heard;
    void OnCreate() override {
        GameEvent& bus = *GameEvent::current;
        bus.onExtraLife.Subscribe(this, &FightEvents::ExtraLife);
        bus.onRestorePause.Subscribe(this, &FightEvents::RestorePause);
        bus.onReturnToIdle.Subscribe(this, &FightEvents::ReturnToIdle);
    }
    void OnDestroy() override {
        if (GameEvent* bus = GameEvent::current) {
            bus->onExtraLife.Unsubscribe(this, &FightEvents::ExtraLife);
            bus->onRestorePause.Unsubscribe(this, &FightEvents::RestorePause);
            bus->onReturnToIdle.Unsubscribe(this, &FightEvents::ReturnToIdle);
        }
    }
    void ExtraLife() { heard.emplace_back("extraLife"); }
    void RestorePause() { heard.emplace_back("restorePause"); }
    void ReturnToIdle() { heard.emplace_back("returnToIdle"); }
};

using Heard = std::vector<std::string>;

// A roster record of the tests' own, named as the arena's first boss so that the arena places it.
BossBoxSO Record(std::int32_t baseHp, std::int32_t reqLevel) {
    return BossBoxSO{"Orange", "boss_orange", 600, reqLevel, baseHp, true};
}

std::string Window(const std::string& popup) { return "Popups/" + popup + "/Panel/Window"; }

// The popups among the long-lived objects, the ad controller replaced by a stand-in, the roster
// holding one record of the test's own at `level`, its boss the active one.
class ResultScreen {
public:
    explicit ResultScreen(const BossBoxSO& record = Record(1500, 5), int level = 1, const engine::StoredValues& save = {})
        : screen(scenes::IdleContent::LongLivedOnly) {
        for (const auto& [key, value] : save) screen.game.store.PutRaw(key, value);
        screen.Start();
        ads = &test_support::ReplaceAdController(Engine());
        engine::GameObject& probe = Engine().CreateObject("FightEvents");
        probe.MarkSurviveSceneLoads();
        events = &probe.AddComponent<FightEvents>();
        GlobalBossManager& roster = *GlobalBossManager::instance;
        roster.bosses = {record};
        roster.bossData[record.name] = level;
        Global::instance->activeBoss = record.name;
        Engine().RunFrame();
    }

    engine::Engine& Engine() { return screen.game.engine; }
    Global& G() { return *Global::instance; }
    // A tenth of the active boss's hit points at its level now.
    BigInteger Tenth() { return GlobalBossManager::instance->GetBossHp(G().activeBoss) / 10; }
    bool Open(const std::string& popup) { return screen.Named(popup).IsOpen(); }
    bool Shown(const std::string& path) {
        const engine::GameObject* found = Engine().Find(path);
        return found != nullptr && found->ActiveInHierarchy();
    }
    // Presses `part` of the window of `popup` ("Close", "Content/Take", ...).
    void Press(const std::string& popup, const std::string& part) { screen.Press(Window(popup) + "/" + part); }
    // Brings the window of `popup` back on screen without a new showing, as it still stands when a
    // second tap comes before it has closed.
    void KeepUp(const std::string& popup) {
        screen.Named(popup).OpenDelay();
        Engine().RunFrames(test_support::kGrowFrames);
    }
    // Subscriptions to the two ad outcome events, together.
    std::size_t AdHandlers() {
        return GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count();
    }
    // An ad of someone else's pays and closes.
    void ForeignAd() {
        GameEvent::current->rewardRewardedAd();
        GameEvent::current->errorRewardedAd();
    }

    test_support::ScreenGame screen;
    AdDouble* ads = nullptr;
    FightEvents* events = nullptr;
};

// ---- the win ----

struct AmountCase {
    const char* what;
    std::int32_t baseHp, reqLevel;
    int level;
    const char* plain;
    const char* doubled;
};

TEST(WinPopup, ShowsATenthOfTheBeatenBosssHitPointsAndTwiceThat) {
    const AmountCase cases[] = {
        {"1500 x 5 at level 1: 7500 points", 1500, 5, 1, "$750", "$1.5K"},
        {"a 15-point boss: the tenth is truncated", 15, 1, 1, "$1", "$2"},
        {"the level counts: 123456789 x 40 at level 3", 123456789, 40, 3, "$1.48B", "$2.96B"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResultScreen s(Record(c.baseHp, c.reqLevel), c.level);
        s.screen.Show("win");
        EXPECT_TRUE(s.Open("win"));
        EXPECT_EQ(s.screen.TextOf(Window("win") + "/Content/Reward"), c.plain);
        EXPECT_EQ(s.screen.TextOf(Window("win") + "/Content/TakeDouble/Amount"), c.doubled);
        EXPECT_EQ(s.screen.Find("Popups/win").GetComponent<WinPopup>()->Money(),
                  BigInteger(c.baseHp) * c.reqLevel * c.level / 10);
    }
}

struct WinCase {
    const char* what;
    const char* button;
    AdDouble::Answer answer;
    bool heldAdPays;  // for an ad held on screen: watched to its end before it closes
    int tenths;       // what the press pays, in tenths of the boss's hit points
};

TEST(WinPopup, EachWayOutPaysItsShareOnceAndGoesHome) {
    const WinCase cases[] = {
        {"take", "Content/Take", AdDouble::Answer::Pay, false, 1},
        {"the close control takes the plain reward", "Close", AdDouble::Answer::Pay, false, 1},
        {"take x2 with the ad watched", "Content/TakeDouble", AdDouble::Answer::Pay, false, 2},
        {"take x2 with no ad ready: held back", "Content/TakeDouble", AdDouble::Answer::NoneReady, false, 0},
        {"take x2 with the ad closed early", "Content/TakeDouble", AdDouble::Answer::Hold, false, 0},
        {"take x2 with the ad held, then watched", "Content/TakeDouble", AdDouble::Answer::Hold, true, 2},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResultScreen s(Record(1500, 5), 2);
        s.ads->answer = c.answer;
        const std::size_t handlers = s.AdHandlers();
        s.screen.Show("win");
        const BigInteger before = s.G().money;
        const bool ad = std::string(c.button) == "Content/TakeDouble";
        if (c.answer == AdDouble::Answer::NoneReady) {
            s.screen.TapCentreOf(Window("win") + "/" + c.button);
            EXPECT_TRUE(s.Open("win")) << "no ad ready: the button's gate holds the press back";
            EXPECT_TRUE(s.ads->placements.empty());
            EXPECT_EQ(s.G().money, before);
            EXPECT_EQ(s.events->heard, Heard{});
            continue;
        }

        s.Press("win", c.button);
        EXPECT_FALSE(s.Open("win")) << "every way out closes the window";
        EXPECT_EQ(s.ads->placements, ad ? std::vector<std::string>{"boss_win_x2"} : std::vector<std::string>{});
        if (c.answer == AdDouble::Answer::Hold) {
            EXPECT_EQ(s.G().money, before) << "nothing while the ad plays";
            EXPECT_EQ(s.events->heard, Heard{}) << "the fight waits for the ad";
            s.ads->Close(c.heldAdPays);
        }
        EXPECT_EQ(s.G().money - before, BigInteger(750 * 2) * c.tenths);
        EXPECT_EQ(s.events->heard, Heard{"returnToIdle"});
        EXPECT_EQ(s.AdHandlers(), handlers) << "both ad handlers are gone";

        s.ForeignAd();
        EXPECT_EQ(s.G().money - before, BigInteger(750 * 2) * c.tenths) << "a later ad pays nothing here";
        EXPECT_EQ(s.events->heard, Heard{"returnToIdle"});
    }
}

// The game quits (or is killed after a save) with the win's window up, or while its ad plays:
// the save keeps the plain amount and the next start pays it (the fight is over by then), once.
// A window answered leaves nothing to pay; a kept value that is not a whole number is refused.
TEST(WinPopup, AWinLeftUpIsPaidAtTheNextStartOnce) {
    struct Case {
        const char* what;
        const char* press;          // "" for none
        engine::StoredValue kept;   // planted over what the quit saved; monostate: as saved
        const char* saved;          // what the quit saved under "win_reward"
        int paidAtStart;            // multiples of the plain amount (1500)
    };
    const Case cases[] = {
        {"the window left up", "", {}, "1500", 1},
        {"the doubled ad still on screen", "Content/TakeDouble", {}, "1500", 1},
        {"taken before the quit", "Content/Take", {}, "(none)", 0},
        {"a kept amount that is no number", "", std::string("lots"), "1500", 0},
    };
    const auto kept = [](const engine::StoredValues& save) -> std::string {
        const auto it = save.find(WinPopup::kRewardKey);
        if (it == save.end()) return "(none)";
        const auto* text = std::get_if<std::string>(&it->second);
        return text != nullptr ? *text : "(another kind)";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::StoredValues save;
        BigInteger moneyAtQuit;
        {
            ResultScreen first(Record(1500, 5), 2);
            first.ads->answer = AdDouble::Answer::Hold;
            first.screen.Show("win");
            if (*c.press != '\0') first.Press("win", c.press);
            moneyAtQuit = first.G().money;
            first.Engine().AppQuit();
            save = first.screen.game.store.Saved();
        }
        EXPECT_EQ(kept(save), c.saved);
        if (!std::holds_alternative<std::monostate>(c.kept)) save[WinPopup::kRewardKey] = c.kept;
        engine::StoredValues afterwards;
        {
            ResultScreen again(Record(1500, 5), 2, save);
            EXPECT_EQ(again.G().money - moneyAtQuit, BigInteger(1500) * c.paidAtStart);
            EXPECT_FALSE(again.Open("win")) << "no window over the idle screen";
            again.Engine().AppQuit();
            afterwards = again.screen.game.store.Saved();
            if (std::holds_alternative<std::string>(c.kept)) {
                ASSERT_EQ(again.screen.game.store.Refused().size(), 1u);
                EXPECT_EQ(again.screen.game.store.Refused()[0].key, WinPopup::kRewardKey);
            }
        }
        EXPECT_EQ(kept(afterwards), "(none)") << "the save that holds the money forgets the amount";
        ResultScreen third(Record(1500, 5), 2, afterwards);
        EXPECT_EQ(third.G().money - moneyAtQuit, BigInteger(1500) * c.paidAtStart) << "paid once";
    }
}

// ---- the losses ----

struct LooseCase {
    const char* what;
    const char* popup;
    const char* button;
    AdDouble::Answer answer;
    bool heldAdPays;
    Heard heard;     // once the ad, if any, is over
    bool extraLife;  // Global::extraLife afterwards
};

TEST(LoosePopup, TheExtraLifeRevivesOnlyForAWatchedAdAndEveryOtherWayGoesHome) {
    const LooseCase cases[] = {
        {"the ad watched to its end", "loose", "Content/ExtraLife", AdDouble::Answer::Pay, false, {"extraLife", "restorePause"}, true},
        {"the ad held, then watched", "loose", "Content/ExtraLife", AdDouble::Answer::Hold, true, {"extraLife", "restorePause"}, true},
        {"no ad ready: held back", "loose", "Content/ExtraLife", AdDouble::Answer::NoneReady, false, {}, false},
        {"the ad closed early", "loose", "Content/ExtraLife", AdDouble::Answer::Hold, false, {"restorePause", "returnToIdle"}, false},
        {"give up", "loose", "Content/GiveUp", AdDouble::Answer::Pay, false, {"returnToIdle"}, false},
        {"the close control gives up", "loose", "Close", AdDouble::Answer::Pay, false, {"returnToIdle"}, false},
        {"the second loss: give up goes straight back", "loose_again", "Content/GiveUp", AdDouble::Answer::Pay, false, {"returnToIdle"}, true},
        {"the second loss: so does the close control", "loose_again", "Close", AdDouble::Answer::Pay, false, {"returnToIdle"}, true},
    };
    for (const LooseCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResultScreen s;
        s.ads->answer = c.answer;
        const bool again = std::string(c.popup) == "loose_again";
        s.G().extraLife = again;  // the first loss's life was taken
        const std::size_t handlers = s.AdHandlers();
        s.Engine().GetTime().SetTimeScale(0.0f);  // the fight stops time before it asks
        s.screen.Show(c.popup);
        ASSERT_TRUE(s.Open(c.popup));
        if (c.answer == AdDouble::Answer::NoneReady) {
            s.screen.TapCentreOf(Window(c.popup) + "/" + c.button);
            EXPECT_TRUE(s.Open(c.popup)) << "no ad ready: the button's gate holds the press back";
            EXPECT_TRUE(s.ads->placements.empty());
            EXPECT_EQ(s.events->heard, Heard{});
            continue;
        }

        s.Press(c.popup, c.button);
        EXPECT_FALSE(s.Open(c.popup)) << "every way out closes the window";
        const bool ad = std::string(c.button) == "Content/ExtraLife";
        EXPECT_EQ(s.ads->placements, ad ? std::vector<std::string>{"boss_extra_life"} : std::vector<std::string>{});
        if (c.answer == AdDouble::Answer::Hold && ad) {
            EXPECT_EQ(s.events->heard, Heard{}) << "time stays stopped while the ad plays";
            s.ads->Close(c.heldAdPays);
        }
        EXPECT_EQ(s.events->heard, c.heard);
        EXPECT_EQ(s.G().extraLife, c.extraLife);
        EXPECT_EQ(s.AdHandlers(), handlers) << "both ad handlers are gone";

        s.ForeignAd();
        EXPECT_EQ(s.events->heard, c.heard) << "a later ad revives nothing and ends nothing";
    }
}

TEST(LoosePopup, AnExtraLifeAlreadyTakenIsNeverOfferedAndOnlyLeadsHome) {
    ResultScreen s;
    EXPECT_EQ(s.Engine().Find(Window("loose_again") + "/Content/ExtraLife"), nullptr) << "the second loss offers none";

    s.screen.Show("loose");
    EXPECT_TRUE(s.Shown(Window("loose") + "/Content/ExtraLife")) << "the first loss offers it";
    PopupManager::instance->ClosePopup("loose");

    // Should "loose" ever come with the life taken, its button would only lead home: it is not shown.
    s.G().extraLife = true;
    s.screen.Show("loose");
    EXPECT_FALSE(s.Shown(Window("loose") + "/Content/ExtraLife"));
    EXPECT_TRUE(s.Shown(Window("loose") + "/Content/GiveUp"));
    s.screen.Find("Popups/loose").GetComponent<LoosePopup>()->onExtraLife();
    EXPECT_EQ(s.events->heard, Heard{"returnToIdle"});
    EXPECT_TRUE(s.ads->placements.empty()) << "no ad for a life that cannot be given";

    PopupManager::instance->ClosePopup("loose");
    s.G().extraLife = false;
    s.screen.Show("loose");
    EXPECT_TRUE(s.Shown(Window("loose") + "/Content/ExtraLife")) << "offered again in the next fight";
}

// ---- a second press ----

struct TwiceCase {
    const char* what;
    const char* popup;
    const char* first;
    const char* second;
    int tenths;        // paid in all ("win")
    int requests;      // ads asked for
    Heard heard;
};

TEST(ResultPopups, ASecondPressBeforeTheWindowHasGoneDoesNothing) {
    const TwiceCase cases[] = {
        {"take twice", "win", "Content/Take", "Content/Take", 1, 0, {"returnToIdle"}},
        {"take, then take x2", "win", "Content/Take", "Content/TakeDouble", 1, 0, {"returnToIdle"}},
        {"take, then the close control", "win", "Content/Take", "Close", 1, 0, {"returnToIdle"}},
        {"take x2 twice", "win", "Content/TakeDouble", "Content/TakeDouble", 2, 1, {"returnToIdle"}},
        {"take x2, then take", "win", "Content/TakeDouble", "Content/Take", 2, 1, {"returnToIdle"}},
        {"extra life twice", "loose", "Content/ExtraLife", "Content/ExtraLife", 0, 1, {"extraLife", "restorePause"}},
        {"extra life, then give up", "loose", "Content/ExtraLife", "Content/GiveUp", 0, 1, {"extraLife", "restorePause"}},
        {"give up twice", "loose", "Content/GiveUp", "Content/GiveUp", 0, 0, {"returnToIdle"}},
        {"give up twice, the second loss", "loose_again", "Content/GiveUp", "Content/GiveUp", 0, 0, {"returnToIdle"}},
    };
    for (const TwiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResultScreen s;
        s.G().extraLife = std::string(c.popup) == "loose_again";
        s.screen.Show(c.popup);
        const BigInteger before = s.G().money;
        s.Press(c.popup, c.first);
        s.KeepUp(c.popup);
        s.Press(c.popup, c.second);
        EXPECT_EQ(s.G().money - before, BigInteger(750) * c.tenths);
        EXPECT_EQ(s.ads->placements.size(), static_cast<std::size_t>(c.requests));
        EXPECT_EQ(s.events->heard, c.heard);
    }
}

TEST(ResultPopups, ANewShowingTakesANewChoice) {
    ResultScreen s;
    s.screen.Show("win");
    s.Press("win", "Content/Take");
    s.screen.Show("win");
    s.Press("win", "Content/Take");
    EXPECT_EQ(s.events->heard, (Heard{"returnToIdle", "returnToIdle"}));

    s.screen.Show("loose");
    s.Press("loose", "Content/ExtraLife");
    s.screen.Show("loose_again");
    s.Press("loose_again", "Content/GiveUp");
    EXPECT_EQ(s.events->heard, (Heard{"returnToIdle", "returnToIdle", "extraLife", "restorePause", "returnToIdle"}));
}

// ---- in the fight itself ----

// A fight against the record's boss in the real "Boss" scene, started as a roster card starts one.
class ArenaFight : public ResultScreen {
public:
    explicit ArenaFight(const BossBoxSO& record, int level) : ResultScreen(record, level) {
        GameEvent::current->startBossFight(record.name);
        Engine().LoadScene(scenes::kBoss);
        Engine().RunFrame();
    }
    BossGeneral* Boss() { return Engine().FindObjectOfType<BossGeneral>(); }
    BossManager& Manager() { return *Engine().FindObjectOfType<BossManager>(); }
    float TimeScale() { return Engine().GetTime().TimeScale(); }
    // The boss runs out of hit points: it asks for "win" in its next frame.
    void BeatBoss() {
        ASSERT_NE(Boss(), nullptr) << "the arena placed the boss";
        Boss()->hp = 0;
        Engine().RunFrames(test_support::kGrowFrames);
    }
    // The hero is struck, as the hero's contact reports it: time stops, the lose window opens.
    void StrikeHero() {
        Manager().SetStatus(false);
        GameEvent::current->showPopup(G().extraLife ? "loose_again" : "loose");
        Engine().RunFrame();
    }
    // The "result" and "continue" of the fight's "level_finish", or "" and -1 when there is none.
    std::pair<std::string, int> Finish() {
        for (const engine::AnalyticsEvent& e : screen.game.analytics.Events()) {
            if (e.name != "level_finish") continue;
            std::pair<std::string, int> out{"", -1};
            for (const engine::AnalyticsParam& p : e.params) {
                if (p.name == "result") out.first = std::get<std::string>(p.value);
                if (p.name == "continue") out.second = std::get<std::int32_t>(p.value);
            }
            return out;
        }
        return {"", -1};
    }
};

struct ArenaWinCase {
    const char* what;
    const char* button;
    int tenths;  // with the roster's own tenth for the win
};

TEST(ResultPopupsInTheFight, AWinPaysTheRostersTenthAndThePopupsShareOfTheLevelBeatenThenGoesHome) {
    const ArenaWinCase cases[] = {
        {"take", "Content/Take", 2},
        {"take x2 with the ad watched", "Content/TakeDouble", 3},
    };
    for (const ArenaWinCase& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaFight fight(Record(4321, 7), 2);
        const BigInteger tenth = fight.Tenth();  // of level 2: 4321 x 7 x 2 / 10
        ASSERT_EQ(tenth, 6049);
        const BigInteger before = fight.G().money;
        fight.BeatBoss();
        ASSERT_TRUE(fight.Open("win"));
        EXPECT_EQ(fight.screen.TextOf(Window("win") + "/Content/Reward"), "$6.04K") << "the level beaten, not the next";
        EXPECT_EQ(GlobalBossManager::instance->GetBossLevel("Orange"), 3);
        EXPECT_EQ(fight.G().money - before, tenth) << "the roster pays its own tenth as the boss dies";

        fight.Press("win", c.button);
        EXPECT_EQ(fight.Engine().ActiveSceneName(), scenes::kIdle);
        EXPECT_EQ(fight.G().money - before, tenth * c.tenths);
        EXPECT_EQ(fight.Finish(), (std::pair<std::string, int>{"win", 0}));
        EXPECT_FALSE(fight.Open("win"));
    }
}

TEST(ResultPopupsInTheFight, TheExtraLifeResumesTheFightOnceAndTheSecondLossGoesHome) {
    ArenaFight fight(Record(1500, 5), 1);
    fight.StrikeHero();
    ASSERT_TRUE(fight.Open("loose"));
    EXPECT_EQ(fight.TimeScale(), 0.0f);

    fight.Press("loose", "Content/ExtraLife");
    EXPECT_EQ(fight.Engine().ActiveSceneName(), scenes::kBoss) << "the fight goes on";
    EXPECT_EQ(fight.TimeScale(), 1.0f);
    EXPECT_TRUE(fight.G().extraLife);
    EXPECT_TRUE(fight.Engine().FindObjectOfType<PlayerForBoss>()->immune) << "the hero is up again, safe for a while";

    fight.StrikeHero();
    ASSERT_TRUE(fight.Open("loose_again"));
    EXPECT_FALSE(fight.Open("loose"));
    fight.Press("loose_again", "Content/GiveUp");
    EXPECT_EQ(fight.Engine().ActiveSceneName(), scenes::kIdle);
    EXPECT_EQ(fight.TimeScale(), 1.0f);
    EXPECT_EQ(fight.Finish(), (std::pair<std::string, int>{"lose", 1}));
    EXPECT_EQ(fight.ads->placements, std::vector<std::string>{"boss_extra_life"});
}

TEST(ResultPopupsInTheFight, AFailedExtraLifeGivesTimeBackAndGoesHome) {
    ArenaFight fight(Record(1500, 5), 1);
    fight.ads->answer = AdDouble::Answer::Hold;
    fight.StrikeHero();
    fight.Press("loose", "Content/ExtraLife");
    fight.ads->Close(false);  // closed before its reward
    fight.Engine().RunFrame();
    EXPECT_EQ(fight.Engine().ActiveSceneName(), scenes::kIdle);
    EXPECT_EQ(fight.TimeScale(), 1.0f);
    EXPECT_FALSE(fight.G().extraLife);
    EXPECT_EQ(fight.Finish(), (std::pair<std::string, int>{"lose", 0}));
}

// ---- the windows on screen ----

int Count(const test_support::Picture& p, int left, int top, int right, int bottom, bool (*test)(SDL_Color)) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += test(p.At(x, y)) ? 1 : 0;
    return n;
}
// The first and last rows from `top` to `bottom` holding a pixel that passes `test` ({-1, -1}: none).
std::pair<int, int> Rows(const test_support::Picture& p, int left, int top, int right, int bottom, bool (*test)(SDL_Color)) {
    std::pair<int, int> rows{-1, -1};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (test(p.At(x, y))) {
                if (rows.first < 0) rows.first = y;
                rows.second = y;
                break;
            }
    return rows;
}
// The share of the straight middle of a 680-wide pill button centred across the screen at row
// `middle` (its rounded ends left out) in the colour `test` passes.
double Pill(const test_support::Picture& p, int middle, bool (*test)(SDL_Color), int height = 140) {
    const int left = 540 - 340 + height / 2, right = 540 + 340 - height / 2;
    const int top = middle - height / 2 + 6, bottom = middle + height / 2 - 6;
    return static_cast<double>(Count(p, left, top, right, bottom, test)) / ((right - left) * (bottom - top));
}
bool RimBlue(SDL_Color c) { return c.b > 180 && c.b > c.r + 90 && c.b > c.g + 60; }
bool Green(SDL_Color c) { return c.g > 140 && c.g > c.r + 80 && c.g > c.b + 30; }
bool ActionBlue(SDL_Color c) { return c.b > 200 && c.b > c.r + 120 && c.g > 90; }
bool GreyBlue(SDL_Color c) { return c.b > 95 && c.b < 140 && c.r > 65 && c.r < 100 && c.b > c.r + 20; }
bool Gold(SDL_Color c) { return c.r > 210 && c.g > 160 && c.b < 130; }
bool White(SDL_Color c) { return c.r > 230 && c.g > 230 && c.b > 230; }
bool Red(SDL_Color c) { return c.r > 190 && c.g < 130 && c.b < 130; }

class ResultsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_ = fs::temp_directory_path() / ("beamfall-result-shots-" + std::to_string(::getpid()));
        docs_ = scratch_;
        if (const char* dir = std::getenv("BEAMFALL_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') docs_ = dir;
        fs::create_directories(scratch_);
        fs::create_directories(docs_);
        scenes::RegisterLooks(looks_);
        std::string error;
        frames_ = engine::OffscreenFrames::Open(1080, 1920, fs::path(BEAMFALL_SOURCE_DIR) / "data", looks_, error);
        ASSERT_NE(frames_, nullptr) << error;
    }
    void TearDown() override { fs::remove_all(scratch_); }
    // Draws the frame as the program's headless screenshots are (docs/command-line.md), writes it
    // as `name` (a picture of the docs goes to BEAMFALL_SCREENSHOT_DIR when that is set, every
    // other one to the run's temporary folder) and reads it back.
    test_support::Picture Shoot(engine::Engine& engine, const std::string& name, bool forDocs = false) {
        const fs::path file = (forDocs ? docs_ : scratch_) / name;
        frames_->Draw(engine);
        std::string error;
        EXPECT_TRUE(engine::SaveScreenshot(frames_->Renderer(), file, error)) << error;
        std::optional<test_support::Picture> picture = test_support::LoadPicture(file);
        EXPECT_TRUE(picture.has_value()) << file;
        return picture.value_or(test_support::Picture{1080, 1920, std::vector<SDL_Color>(1080 * 1920)});
    }
    // The window of `popup` on the 1080 x 1920 screen.
    static engine::Rect WindowRect(ResultScreen& s, const std::string& popup) {
        return engine::ScreenRectOf(s.screen.Find(Window(popup))).value_or(engine::Rect{});
    }
    // The frame all round the window, and its title in gold on one line inside its 108-high box
    // 44 below the window's top: a wrapped title would spill above and below it, into the content.
    static void ExpectFrameAndOneLineTitle(const test_support::Picture& p, const engine::Rect& w) {
        const int left = static_cast<int>(w.x), top = static_cast<int>(w.y);
        const int right = static_cast<int>(w.x + w.width), bottom = static_cast<int>(w.y + w.height);
        const int middle = (top + bottom) / 2;
        for (const auto& [x, y] : {std::pair{left + 5, middle}, std::pair{right - 5, middle}, std::pair{540, top + 5},
                                   std::pair{540, bottom - 5}})
            EXPECT_TRUE(RimBlue(p.At(x, y))) << "the frame at " << x << ", " << y;
        const auto [first, last] = Rows(p, left + 20, top + 12, right - 150, top + 176, Gold);
        EXPECT_GT(Count(p, left + 20, top + 44, right - 150, top + 152, Gold), 1500) << "the gold title";
        EXPECT_GE(first, top + 44) << "the title starts in its box";
        EXPECT_LE(last, top + 152) << "the title ends in its box: one line";
    }

    fs::path scratch_;
    fs::path docs_;
    engine::LookRegistry looks_;
    std::unique_ptr<engine::OffscreenFrames> frames_;
};

TEST_F(ResultsOnScreen, TheWinWindowShowsTheGoldAndBothWaysToTakeIt) {
    ArenaFight fight(Record(4321, 7), 2);
    // A few seconds into the fight, the boss's name banner gone; nothing strikes the hero meanwhile.
    fight.Engine().FindObjectOfType<PlayerForBoss>()->immune = true;
    fight.Engine().RunFrames(210);
    ASSERT_FALSE(fight.Open("loose"));
    fight.BeatBoss();
    const test_support::Picture p = Shoot(fight.Engine(), "boss-win.png", true);
    const engine::Rect w = WindowRect(fight, "win");
    ExpectFrameAndOneLineTitle(p, w);
    const int content = static_cast<int>(w.y) + 176;
    EXPECT_GT(Count(p, 465, content + 35, 615, content + 185, Gold), 8000) << "the coin";
    EXPECT_GT(Count(p, 300, content + 200, 780, content + 300, Gold), 2500) << "the amount";
    EXPECT_GT(Pill(p, content + 410, ActionBlue), 0.5) << "the take button";
    EXPECT_GT(Pill(p, content + 590, Green), 0.5) << "the take-double button, green like every ad button";
    EXPECT_GT(Count(p, 300, content + 610, 780, content + 650, White), 600) << "the doubled amount in it";
}

TEST_F(ResultsOnScreen, TheLoseWindowsOfferTheExtraLifeOnlyWhileThereIsOne) {
    {
        ArenaFight fight(Record(1500, 5), 1);
        fight.StrikeHero();
        const test_support::Picture p = Shoot(fight.Engine(), "boss-lose.png", true);
        const engine::Rect w = WindowRect(fight, "loose");
        ExpectFrameAndOneLineTitle(p, w);  // "YOU WERE HIT!" is wider than its box at full size
        const int content = static_cast<int>(w.y) + 176;
        EXPECT_GT(Count(p, 300, content + 250, 780, content + 350, White), 1500) << "the line under the bubble";
        EXPECT_GT(Pill(p, content + 450, Green), 0.5) << "the extra-life button";
        EXPECT_GT(Pill(p, content + 602, GreyBlue, 104), 0.5) << "give up";
    }
    {
        ArenaFight fight(Record(1500, 5), 1);
        fight.G().extraLife = true;
        fight.StrikeHero();
        const test_support::Picture p = Shoot(fight.Engine(), "boss-lose-again.png");
        const engine::Rect w = WindowRect(fight, "loose_again");
        ExpectFrameAndOneLineTitle(p, w);
        const int content = static_cast<int>(w.y) + 176;
        EXPECT_GT(Count(p, 445, content + 25, 635, content + 215, Red), 4000) << "the skull";
        EXPECT_GT(Pill(p, content + 450, ActionBlue), 0.5) << "give up, the one way on";
        EXPECT_EQ(Count(p, static_cast<int>(w.x), static_cast<int>(w.y), static_cast<int>(w.x + w.width),
                        static_cast<int>(w.y + w.height), Green),
                  0)
            << "no extra-life button";
    }
}

TEST_F(ResultsOnScreen, EveryTitleOfSeveralWordsStaysOnOneLine) {
    for (const char* popup : {"offline", "miniboss", "loose", "win"}) {
        SCOPED_TRACE(popup);
        ResultScreen s;
        s.screen.Show(popup);
        const test_support::Picture p = Shoot(s.Engine(), std::string("title-") + popup + ".png");
        ExpectFrameAndOneLineTitle(p, WindowRect(s, popup));
    }
}

}  // namespace
