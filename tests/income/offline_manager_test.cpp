// The offline earnings on the long-lived objects of "Idle", with a stand-in for the rewarded-ad
// controller on the bus: when a launch offers money for the time away and how much, what the
// "offline" popup shows, and how each of its choices (and each answer of the ad) ends it; an
// offer left up kept by the save and offered again at the next start, paid once.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/services/datetime.h"
#include "engine/store/save_request.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "income/boost_manager.h"
#include "income/offline_manager.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"
#include "support/ad_double.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::GameObject;
using test_support::AdDouble;

// A fresh game on stage 1 (the regular laser at level 1), 669 s away at productivity 3, by hand:
// 5 x 669 = 3345 damage, / 35 = 95 balls, x 5 gold = 475, x 3 = 1425, / 5 = 285. Keeping the
// fraction of a ball would give 286; dividing the productivity first, 0.
const BigInteger kFreshDamage = 5;
const BigInteger kFreshBallHp = 35;
const BigInteger kFreshGold = 5;
const BigInteger kOffer669s = 285;

constexpr const char* kWindow = "Popups/offline/Panel/Window";
constexpr const char* kContent = "Popups/offline/Panel/Window/Content";

// A launch after a save `away` seconds ago (none: a first launch), with the idle-upgrade levels
// and the gold boost's end as the save holds them.
struct Launch {
    std::optional<std::int64_t> away;
    int timeLevel = 1;
    int productivity = 1;
    std::int64_t boostLeft = 0;  // seconds of the gold boost still to run at launch; 0: none saved
    int stage = 1;               // the current and highest stage
};

// One launch of the game, on a save of its own.
class Offline : public ::testing::Test {
protected:
    void Start(const Launch& launch) {
        ad = nullptr;
        owned.reset();  // the previous game goes first: the long-lived objects are one per run
        owned = std::make_unique<test_support::GameFixture>();
        test_support::GameFixture& game = *owned;
        const engine::DateTime now = game.clock.Now();
        if (launch.away) game.store.SetString("time", engine::FormatDateTime(now.AddSeconds(-*launch.away)));
        game.store.SetInt("offline_time", launch.timeLevel);
        game.store.SetInt("offline_productivity", launch.productivity);
        if (launch.stage > 1) {
            game.store.SetInt("globalStage", launch.stage);
            game.store.SetInt("globalMaxStage", launch.stage);
        }
        if (launch.boostLeft > 0)
            game.store.SetString("boost_boost_x2", engine::FormatDateTime(now.AddSeconds(launch.boostLeft)));
        game.StartIdle();
        ad = &test_support::ReplaceAdController(game.engine);
        game.engine.RunFrame();
    }
    // The check runs one second of game time after the start.
    void WaitForTheCheck() { owned->engine.RunFrames(60); }
    // Quits the game (its quit step saves) and starts it again on the same save `later` seconds
    // on, with the new run's ad stand-in; the keys `forget` are taken out of the save between.
    void Restart(std::int64_t later, const std::vector<std::string>& forget = {}) {
        owned->engine.AppQuit();
        engine::StoredValues saved = owned->store.Saved();
        for (const std::string& key : forget) saved.erase(key);
        const engine::DateTime at = owned->clock.Now().AddSeconds(later);
        ad = nullptr;
        owned.reset();
        owned = std::make_unique<test_support::GameFixture>();
        for (const auto& [key, value] : saved) owned->store.PutRaw(key, value);
        owned->clock.Set(at);
        owned->StartIdle();
        ad = &test_support::ReplaceAdController(owned->engine);
        owned->engine.RunFrame();
    }
    // The kept offer in what the last save step wrote, or "(none)".
    std::string KeptOffer() {
        const auto& saved = owned->store.Saved();
        const auto it = saved.find(OfflineManager::kOfferKey);
        if (it == saved.end()) return "(none)";
        const auto* text = std::get_if<std::string>(&it->second);
        return text != nullptr ? *text : "(not a text)";
    }

    Popup& OfflinePopup() { return *PopupManager::instance->Find("offline"); }
    std::string TextAt(const std::string& path) {
        GameObject* found = owned->engine.Find(std::string(kContent) + "/" + path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? found->GetComponent<engine::Text>()->text : "";
    }
    // A row of the content, or the window's close control ("Close").
    engine::Button& ButtonAt(const std::string& row) {
        GameObject* found = owned->engine.Find(row == "Close" ? std::string(kWindow) + "/Close" : std::string(kContent) + "/" + row);
        EXPECT_NE(found, nullptr) << row;
        return *found->GetComponent<engine::Button>();
    }
    // The offer written out step by step from the game state, for `secs` paid seconds.
    BigInteger Expected(std::int64_t secs) {
        const Global& g = *Global::instance;
        BigInteger balls = g.GetLaserDmg() * BigInteger(static_cast<long>(secs));
        balls /= g.GetBallHp();
        BigInteger money = g.GetGoldPrice() * balls * g.GetOfflineProductivity();
        money /= 5;
        return money;
    }
    std::size_t HandshakeHandlers() {
        return GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count();
    }

    std::unique_ptr<test_support::GameFixture> owned;
    AdDouble* ad = nullptr;
};

TEST_F(Offline, TheOfferFollowsTheTimeAwayTheUpgradesAndARunningBoost) {
    struct Case {
        const char* what;
        Launch launch;
        bool popup;
        std::int64_t paidSeconds;
        int goldMul;
    };
    const Case cases[] = {
        {"a first launch: no time saved", {std::nullopt}, false, 0, 1},
        {"exactly a minute away", {60}, false, 0, 1},
        {"a minute and a second away", {61}, true, 61, 1},
        {"eight hours at time level 1: half an hour", {8 * 3600}, true, 1800, 1},
        {"eight hours at time level 3: an hour and a half", {8 * 3600, 3}, true, 5400, 1},
        {"an hour at time level 3: all of it", {3600, 3}, true, 3600, 1},
        {"productivity 5 pays the whole estimate", {8 * 3600, 1, 5}, true, 1800, 1},
        {"a gold boost still running doubles the offer", {8 * 3600, 1, 1, 120}, true, 1800, 2},
        {"a clock set back before the save", {-3600}, false, 0, 1},
        {"a save from the year 0100: never more than the cap", {60'000'000'000}, true, 1800, 1},
        {"a save dated in the year 8000: nothing", {-190'000'000'000}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.launch);
        WaitForTheCheck();
        EXPECT_EQ(OfflinePopup().IsOpen(), c.popup);
        if (!c.popup) {
            EXPECT_EQ(OfflineManager::instance->Offer(), 0);
            continue;
        }
        EXPECT_EQ(Global::instance->GetGoldPrice(), Global::GetBaseGoldPrice(Global::instance->globalStage) * c.goldMul);
        const BigInteger offer = Expected(c.paidSeconds);
        EXPECT_GT(offer, 0);
        EXPECT_EQ(OfflineManager::instance->Offer(), offer);
        EXPECT_EQ(TextAt("Take/Amount"), "$" + BigIntegerFormatter::FormatWithSuffix(offer, false));
        EXPECT_EQ(TextAt("TakeDouble/Amount"), "$" + BigIntegerFormatter::FormatWithSuffix(offer * 2, false));
    }
}

// One case checked by hand, so a division taken in another order shows: a fresh game on stage 1.
TEST_F(Offline, TheDivisionsTruncateInTheirOrder) {
    Start({669, 1, 3});
    const Global& g = *Global::instance;
    ASSERT_EQ(g.GetLaserDmg(), kFreshDamage);
    ASSERT_EQ(g.GetBallHp(), kFreshBallHp);
    ASSERT_EQ(g.GetGoldPrice(), kFreshGold);
    WaitForTheCheck();
    EXPECT_EQ(OfflineManager::instance->Offer(), kOffer669s);
}

// The productivity multiplies before the fifth is taken: on stage 3 a coin is worth 12, so the
// gold of the balls is rarely a multiple of 5, and taking the fifth first loses up to 4 x the
// productivity. (On stage 1 a coin is worth 5 and both orders agree.)
TEST_F(Offline, TheProductivityMultipliesBeforeTheFifthIsTaken) {
    struct Case {
        const char* what;
        std::int64_t away;
        int productivity;
    };
    const Case cases[] = {
        {"half an hour at productivity 3", 1800, 3},
        {"eleven minutes and forty seconds at productivity 2", 700, 2},
        {"a minute and a half at productivity 4", 90, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({c.away, 1, c.productivity, 0, 3});
        const Global& g = *Global::instance;
        ASSERT_EQ(g.GetGoldPrice(), 12);
        BigInteger balls = g.GetLaserDmg() * BigInteger(static_cast<long>(c.away));
        balls /= g.GetBallHp();
        BigInteger fifthFirst = g.GetGoldPrice() * balls;
        fifthFirst /= 5;
        fifthFirst *= c.productivity;
        ASSERT_NE(Expected(c.away), fifthFirst) << "the case tells the two orders apart";
        WaitForTheCheck();
        EXPECT_EQ(OfflineManager::instance->Offer(), Expected(c.away));
    }
}

// The popup tells how long the player was away and how much of it is paid; once the cap cuts the
// time paid, it says so and names the upgrade that pays for longer.
TEST_F(Offline, ThePopupTellsTheTimeAwayTheTimePaidAndWhatRaisesTheCap) {
    struct Case {
        const char* what;
        Launch launch;
        const char* shown;
    };
    const Case cases[] = {
        {"eight hours at time level 1", {8 * 3600}, "Away 8h 0m, paid for 0h 30m (the most).\nUpgrade Offline time to be paid longer."},
        {"eight hours at time level 3", {8 * 3600, 3}, "Away 8h 0m, paid for 1h 30m (the most).\nUpgrade Offline time to be paid longer."},
        {"an hour and five minutes at time level 3", {3900, 3}, "Away 1h 5m, all of it paid."},
        {"a minute and a second", {61}, "Away 0h 1m, all of it paid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.launch);
        WaitForTheCheck();
        ASSERT_TRUE(OfflinePopup().IsOpen());
        EXPECT_EQ(TextAt("Times"), c.shown);
    }
}

// An offer left up at a quit is offered again with the times it pays for, kept with it in the
// save, and those of the new stretch away added; an offer kept by a game that did not keep its
// times says only what it is.
TEST_F(Offline, AnOfferShownAgainStillTellsItsTimes) {
    Start({8 * 3600});
    WaitForTheCheck();
    ASSERT_TRUE(OfflinePopup().IsOpen());
    Restart(3600);
    WaitForTheCheck();
    ASSERT_TRUE(OfflinePopup().IsOpen());
    EXPECT_EQ(TextAt("Times"), "Away 9h 0m, paid for 1h 0m (the most).\nUpgrade Offline time to be paid longer.")
        << "eight hours paid half an hour, the hour since another half hour";
    Restart(30);
    WaitForTheCheck();
    EXPECT_EQ(TextAt("Times"), "Away 9h 0m, paid for 1h 0m (the most).\nUpgrade Offline time to be paid longer.")
        << "the 30 s since add nothing";

    Restart(30, {OfflineManager::kOfferAwayKey, OfflineManager::kOfferPaidKey});  // kept by an older game
    WaitForTheCheck();
    ASSERT_TRUE(OfflinePopup().IsOpen());
    EXPECT_EQ(TextAt("Times"), "Earned while you were away.");
    EXPECT_TRUE(ButtonAt("Take").Click());
    owned->engine.AppQuit();
    for (const char* key : {OfflineManager::kOfferKey, OfflineManager::kOfferAwayKey, OfflineManager::kOfferPaidKey})
        EXPECT_EQ(owned->store.Saved().count(key), 0u) << key << " is forgotten with the payment";
}

// Every way the popup can end, from an open offer with an ad loaded: the money it adds, the
// placement asked for, whether the popup is still open with both choices, and that no ad handler
// is left behind (a later reward of someone else's ad pays nothing).
TEST_F(Offline, EachChoiceAndEachAnswerOfTheAdPaysOnceOrLeavesThePopupOpen) {
    struct Case {
        const char* what;
        const char* press;
        AdDouble::Answer answer;
        std::optional<bool> closeLater;  // the held ad closes paid (true) or skipped (false)
        int paidTimes;                   // multiples of the plain amount added
        bool open;
    };
    const Case cases[] = {
        {"take", "Take", AdDouble::Answer::Pay, std::nullopt, 1, false},
        {"take double, watched at once", "TakeDouble", AdDouble::Answer::Pay, std::nullopt, 2, false},
        {"take double, no ad ready", "TakeDouble", AdDouble::Answer::NoneReady, std::nullopt, 0, true},
        {"take double, watched to its end", "TakeDouble", AdDouble::Answer::Hold, true, 2, false},
        {"take double, closed before its reward", "TakeDouble", AdDouble::Answer::Hold, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({8 * 3600});
        const std::size_t handlersBefore = HandshakeHandlers();
        ad->answer = c.answer;
        ad->Loaded();
        WaitForTheCheck();
        ASSERT_TRUE(OfflinePopup().IsOpen());
        const BigInteger before = Global::instance->money;
        const BigInteger offer = OfflineManager::instance->Offer();
        ASSERT_GT(offer, 0);

        EXPECT_TRUE(ButtonAt(c.press).Click());
        if (c.closeLater) ad->Close(*c.closeLater);
        owned->engine.RunFrame();
        EXPECT_EQ(ad->placements, std::string(c.press) == "Take" ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{"offline_x2"});
        EXPECT_EQ(Global::instance->money - before, offer * c.paidTimes);
        EXPECT_EQ(OfflinePopup().IsOpen(), c.open);
        EXPECT_EQ(HandshakeHandlers(), handlersBefore);
        GameEvent::current->rewardRewardedAd();  // another requester's ad pays later
        EXPECT_EQ(Global::instance->money - before, offer * c.paidTimes) << "someone else's reward pays nothing";

        if (c.open) {
            ad->answer = AdDouble::Answer::Pay;
            ad->Loaded();
            EXPECT_TRUE(ButtonAt("TakeDouble").Click()) << "both choices are still there";
            EXPECT_EQ(Global::instance->money - before, offer * 2);
            EXPECT_FALSE(OfflinePopup().IsOpen());
        }
    }
}

// Loading "Idle" again (back from a boss fight) builds copies of the manager and the popups that
// remove themselves: the check does not run again, and the first manager still answers the popup
// that stays. The load closed the offer without a choice, which pays it as the close control does.
TEST_F(Offline, ALaterLoadOfIdleKeepsTheFirstManagerOnTheFirstPopup) {
    Start({8 * 3600});
    WaitForTheCheck();
    OfflineManager* first = OfflineManager::instance;
    const BigInteger offer = first->Offer();
    ASSERT_TRUE(OfflinePopup().IsOpen());
    const BigInteger before = Global::instance->money;

    owned->engine.LoadScene("Idle");
    owned->engine.RunFrame();
    WaitForTheCheck();
    EXPECT_EQ(OfflineManager::instance, first);
    EXPECT_EQ(owned->engine.FindObjectsOfType<OfflineManager>().size(), 1u);
    EXPECT_FALSE(OfflinePopup().IsOpen()) << "closed by the load and not offered again";
    EXPECT_EQ(Global::instance->money - before, offer);

    GameEvent::current->showPopup("offline");
    EXPECT_TRUE(ButtonAt("Take").Click());
    EXPECT_EQ(Global::instance->money - before, offer) << "paid once";
    EXPECT_FALSE(OfflinePopup().IsOpen());
}

// Closing "you earned $3.96K" is not turning it down: the close control (which Escape presses),
// and the popup closed in any other way, pay the plain amount, once, and the save forgets it.
TEST_F(Offline, EveryCloseWithoutAChoicePaysThePlainAmountOnce) {
    enum class Close { kControl, kByName, kSceneLoad };
    struct Case {
        const char* what;
        Close close;
    };
    const Case cases[] = {
        {"the close control", Close::kControl},
        {"closed by name", Close::kByName},
        {"a scene load", Close::kSceneLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({8 * 3600});
        WaitForTheCheck();
        ASSERT_TRUE(OfflinePopup().IsOpen());
        const BigInteger offer = OfflineManager::instance->Offer();
        ASSERT_GT(offer, 0);
        const BigInteger before = Global::instance->money;
        switch (c.close) {
            case Close::kControl: EXPECT_TRUE(ButtonAt("Close").Click()); break;
            case Close::kByName: PopupManager::instance->ClosePopup("offline"); break;
            case Close::kSceneLoad: owned->engine.LoadScene("Idle"); break;
        }
        owned->engine.RunFrames(2);
        EXPECT_FALSE(OfflinePopup().IsOpen());
        EXPECT_EQ(Global::instance->money - before, offer);
        EXPECT_EQ(OfflineManager::instance->Offer(), 0);
        ButtonAt("Close").Click();
        owned->engine.RunFrame();
        EXPECT_EQ(Global::instance->money - before, offer) << "a second close pays nothing";
        owned->engine.AppQuit();
        EXPECT_EQ(KeptOffer(), "(none)") << "the save step that writes the money forgets the offer";
    }
}

// The game quits (or is killed after a save) with the offer up: the save keeps the plain amount
// it showed, the next start offers it again, added to what that start's own time away earns, and
// once it is taken the save forgets it, so a third start offers nothing.
TEST_F(Offline, AnOfferLeftUpIsOfferedAgainAtTheNextStartAndPaidOnce) {
    struct Case {
        const char* what;
        std::int64_t later;      // seconds from the quit to the next start
        bool addsTimeAway;       // that start earns its own half hour
        const char* press;       // how the second offer is taken
        int times;               // multiples of the amount the second popup shows
    };
    const Case cases[] = {
        {"started again at once, taken", 30, false, "Take", 1},
        {"started again at once, closed", 30, false, "Close", 1},
        {"started again at once, doubled by an ad", 30, false, "TakeDouble", 2},
        {"started again eight hours on: both stretches away", 8 * 3600, true, "Take", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({8 * 3600});
        (void)owned->engine.Extension<engine::SaveRequest>().Take();
        WaitForTheCheck();
        const BigInteger first = OfflineManager::instance->Offer();
        ASSERT_GT(first, 0);
        EXPECT_EQ(owned->engine.Extension<engine::SaveRequest>().Take(), "an offline offer")
            << "kept on disk by the save after the frame that offered it, not a minute later";
        const BigInteger before = Global::instance->money;

        Restart(c.later);
        EXPECT_EQ(Global::instance->money, before) << "nothing paid by the quit";
        EXPECT_EQ(OfflineManager::instance->Offer(), first) << "the kept offer is read at the start";
        WaitForTheCheck();
        ASSERT_TRUE(OfflinePopup().IsOpen()) << "offered again";
        const BigInteger offer = first + (c.addsTimeAway ? Expected(1800) : BigInteger(0));
        EXPECT_EQ(OfflineManager::instance->Offer(), offer);
        EXPECT_EQ(TextAt("Take/Amount"), "$" + BigIntegerFormatter::FormatWithSuffix(offer, false));
        ad->Loaded();
        EXPECT_TRUE(ButtonAt(c.press).Click());
        owned->engine.RunFrame();
        EXPECT_FALSE(OfflinePopup().IsOpen());
        EXPECT_EQ(Global::instance->money - before, offer * c.times);

        Restart(30);
        WaitForTheCheck();
        EXPECT_FALSE(OfflinePopup().IsOpen()) << "a taken offer is not offered again";
        EXPECT_EQ(Global::instance->money - before, offer * c.times);
    }
}

// A quit within the first second, before the check: the time away is counted into the kept
// offer by the quit's save step, whose new "time" would otherwise lose it.
TEST_F(Offline, AQuitBeforeTheCheckKeepsTheTimeAway) {
    Start({8 * 3600});
    owned->engine.RunFrames(10);
    ASSERT_FALSE(OfflinePopup().IsOpen());
    const BigInteger offer = Expected(1800);
    Restart(30);
    EXPECT_EQ(OfflineManager::instance->Offer(), offer);
    WaitForTheCheck();
    EXPECT_TRUE(OfflinePopup().IsOpen());
    EXPECT_EQ(OfflineManager::instance->Offer(), offer) << "the 30 s since the quit pay nothing more";
}

// A script can press faster than an ad plays (headless, no ad card covers the popup): the take
// button during the doubled ad's showing, or the ad asked for twice. Each offer pays once.
TEST_F(Offline, APlainTakeDuringTheAdOrASecondRequestNeverPaysTwice) {
    struct Case {
        const char* what;
        bool takeDuringTheAd;
        bool askTwice;
        int times;
    };
    const Case cases[] = {
        {"take during the ad, which then pays", true, false, 1},
        {"the ad asked for twice, then paid", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start({8 * 3600});
        const std::size_t handlersBefore = HandshakeHandlers();
        ad->answer = AdDouble::Answer::Hold;
        WaitForTheCheck();
        const BigInteger offer = OfflineManager::instance->Offer();
        const BigInteger before = Global::instance->money;
        OfflineManager::instance->showAds();
        if (c.askTwice) OfflineManager::instance->showAds();
        if (c.takeDuringTheAd) {
            EXPECT_TRUE(ButtonAt("Take").Click());
        }
        ad->Close(true);
        if (c.askTwice) ad->Close(true);
        EXPECT_EQ(Global::instance->money - before, offer * c.times);
        EXPECT_EQ(HandshakeHandlers(), handlersBefore);
    }
}

// What a damaged or hand-edited save may hold under the kept offer: a whole number is offered
// (with no time away), anything else is refused, kept in the refused values, and offers nothing.
TEST_F(Offline, AKeptOfferThatIsNotAWholeNumberIsRefused) {
    struct Case {
        const char* what;
        engine::StoredValue value;
        std::optional<BigInteger> offered;  // none: refused
    };
    const Case cases[] = {
        {"decimal digits", std::string("123456789012345678901234567890"), BigInteger("123456789012345678901234567890")},
        {"an INTEGER means its number", std::int64_t{500}, BigInteger(500)},
        {"a sign", std::string("-500"), std::nullopt},
        {"a space", std::string("12 34"), std::nullopt},
        {"an empty text", std::string(""), std::nullopt},
        {"a blob", engine::Blob{{0x35}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::LogCapture log;
        ad = nullptr;
        owned.reset();
        owned = std::make_unique<test_support::GameFixture>();
        owned->store.PutRaw(OfflineManager::kOfferKey, c.value);
        owned->StartIdle();
        WaitForTheCheck();
        EXPECT_EQ(OfflinePopup().IsOpen(), c.offered.has_value());
        EXPECT_EQ(OfflineManager::instance->Offer(), c.offered.value_or(0));
        owned->engine.AppQuit();
        if (c.offered) continue;
        EXPECT_TRUE(log.HasWarningWith(std::string("'") + OfflineManager::kOfferKey + "'")) << log.All();
        ASSERT_EQ(owned->store.Refused().size(), 1u);
        EXPECT_EQ(owned->store.Refused()[0].key, OfflineManager::kOfferKey);
        EXPECT_EQ(owned->store.Refused()[0].value, c.value);
        EXPECT_EQ(KeptOffer(), "(none)");
    }
}

}  // namespace
