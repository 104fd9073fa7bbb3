// The offline earnings on the long-lived objects of "Idle", with a stand-in for the rewarded-ad
// controller on the bus: when a launch offers money for the time away and how much, what the
// "offline" popup shows, and how each of its choices (and each answer of the ad) ends it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/services/datetime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "income/boost_manager.h"
#include "income/offline_manager.h"
#include "popups/popup.h"
#include "popups/popup_manager.h"
#include "support/ad_double.h"
#include "support/game_fixture.h"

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

constexpr const char* kContent = "Popups/offline/Panel/Window/Content";

// A launch after a save `away` seconds ago (none: a first launch), with the idle-upgrade levels
// and the gold boost's end as the save holds them.
struct Launch {
    std::optional<std::int64_t> away;
    int timeLevel = 1;
    int productivity = 1;
    std::int64_t boostLeft = 0;  // seconds of the gold boost still to run at launch; 0: none saved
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
        if (launch.boostLeft > 0)
            game.store.SetString("boost_boost_x2", engine::FormatDateTime(now.AddSeconds(launch.boostLeft)));
        game.StartIdle();
        ad = &test_support::ReplaceAdController(game.engine);
        game.engine.RunFrame();
    }
    // The check runs one second of game time after the start.
    void WaitForTheCheck() { owned->engine.RunFrames(60); }

    Popup& OfflinePopup() { return *PopupManager::instance->Find("offline"); }
    std::string TextAt(const std::string& path) {
        GameObject* found = owned->engine.Find(std::string(kContent) + "/" + path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? found->GetComponent<engine::Text>()->text : "";
    }
    engine::Button& ButtonAt(const std::string& row) {
        GameObject* found = owned->engine.Find(std::string(kContent) + "/" + row);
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

TEST_F(Offline, TheTakeDoubleButtonWaitsForALoadedAd) {
    Start({8 * 3600});
    WaitForTheCheck();
    ASSERT_TRUE(OfflinePopup().IsOpen());
    engine::Button& twice = ButtonAt("TakeDouble");
    EXPECT_FALSE(twice.IsInteractable()) << "no ad has loaded yet";
    EXPECT_FALSE(twice.Click());
    EXPECT_TRUE(ad->placements.empty());
    ad->Loaded();
    EXPECT_TRUE(twice.IsInteractable());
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
        if (c.closeLater) {
            EXPECT_FALSE(ButtonAt("TakeDouble").IsInteractable()) << "the ad on screen was taken";
            ad->Close(*c.closeLater);
        }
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
// remove themselves: the check does not run again, and the first manager still fills and answers
// the popup that stays.
TEST_F(Offline, ALaterLoadOfIdleKeepsTheFirstManagerOnTheFirstPopup) {
    Start({8 * 3600});
    WaitForTheCheck();
    OfflineManager* first = OfflineManager::instance;
    const BigInteger offer = first->Offer();
    ASSERT_TRUE(OfflinePopup().IsOpen());

    owned->engine.LoadScene("Idle");
    owned->engine.RunFrame();
    WaitForTheCheck();
    EXPECT_EQ(OfflineManager::instance, first);
    EXPECT_EQ(owned->engine.FindObjectsOfType<OfflineManager>().size(), 1u);
    EXPECT_FALSE(OfflinePopup().IsOpen()) << "closed by the load and not offered again";

    GameEvent::current->showPopup("offline");
    EXPECT_EQ(TextAt("Take/Amount"), "$" + BigIntegerFormatter::FormatWithSuffix(offer, false));
    const BigInteger before = Global::instance->money;
    EXPECT_TRUE(ButtonAt("Take").Click());
    EXPECT_EQ(Global::instance->money - before, offer);
    EXPECT_FALSE(OfflinePopup().IsOpen());
}

}  // namespace
