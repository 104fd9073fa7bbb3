// The gold boost button on the real idle screen, pressed through the input routing as a finger
// presses it, with a stand-in for the rewarded-ad controller on the bus: its three states
// (waiting for an ad, ready, running) and what moves it between them, the handshake a press
// starts and how each answer of the ad ends it, the countdown it reads, a button of a later
// scene load, and where it sits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "engine/services/datetime.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "income/boost_manager.h"
#include "ads/ad_button_gate.h"
#include "income/boost_x2_button.h"
#include "support/ad_double.h"
#include "support/screen_game.h"

namespace {

using engine::GameObject;
using test_support::AdDouble;

constexpr const char* kButton = "Canvas/SafeArea/Boost";

class BoostButton : public ::testing::Test, public test_support::ScreenGame {
protected:
    void SetUp() override {
        Start();
        ad = &test_support::ReplaceAdController(game.engine);
        game.engine.RunFrame();
        handlersBefore = HandshakeHandlers();
    }
    void LoadIdleAgain() {
        game.engine.LoadScene("Idle");
        game.engine.RunFrame();
        test_support::RemoveAdController(game.engine);  // a load of "Idle" builds a new controller
        game.engine.RunFrame();
        game.engine.RunFrame();  // the button's gate asks the stand-in again, once the controller has gone
    }
    // A tap at the centre of the button, routed like a finger, and the frame it lands in.
    void Tap() { Press(kButton); }
    // What the player sees: "title|sub|badge shown|effects shown|pressable", e.g.
    // "GOLD x2|WATCH AD|badge|-|pressable".
    std::string Seen() {
        auto text = [&](const char* part) { return Find(std::string(kButton) + "/" + part).GetComponent<engine::Text>()->text; };
        auto shown = [&](const char* part) { return Find(std::string(kButton) + "/" + part).ActiveInHierarchy(); };
        const bool effects = shown("Glow") && shown("Coin/Shine");
        EXPECT_EQ(shown("Glow"), shown("Coin/Shine")) << "both effects show together";
        // Pressable: the button takes presses and its gate lets them through (an ad is ready).
        const bool pressable =
            Find(kButton).GetComponent<engine::Button>()->IsInteractable() && !AdButtonGate::HoldsBack(Find(kButton));
        return text("Title") + "|" + text("Sub") + "|" + (shown("Mins") ? "badge" : "-") + "|" +
               (effects ? "effects" : "-") + "|" + (pressable ? "pressable" : "-");
    }
    int BoostSeconds() { return BoostManager::instance->GetBoostTime("boost_x2"); }
    std::size_t HandshakeHandlers() {
        return GameEvent::current->onRewardRewardedAd.Count() + GameEvent::current->onErrorRewardedAd.Count();
    }

    std::size_t handlersBefore = 0;  // other requesters' handlers of the scene
};

const std::string kWaiting = "GOLD x2|WATCH AD|badge|-|-";
const std::string kReady = "GOLD x2|WATCH AD|badge|-|pressable";

TEST_F(BoostButton, WaitsForAnAdThenStartsTheBoostAndCountsItDownToTheEnd) {
    ad->loaded = false;
    game.engine.RunFrame();
    EXPECT_EQ(Seen(), kWaiting) << "no ad has loaded yet";
    TapCentreOf(kButton);
    EXPECT_TRUE(ad->placements.empty()) << "a press while waiting asks for nothing";

    ad->Loaded();
    EXPECT_EQ(Seen(), kReady) << "the loaded signal enables the button at once";
    Tap();
    EXPECT_EQ(ad->placements, std::vector<std::string>{"boost_x2"});
    EXPECT_EQ(Seen(), "05:00|GOLD INCOME|-|effects|-");
    EXPECT_EQ(Global::instance->GetGoldPrice(), 10);
    EXPECT_EQ(HandshakeHandlers(), handlersBefore) << "the paid ad took both handlers with it";
    ad->Loaded();  // the controller loads the next ad after the close
    Tap();
    EXPECT_EQ(ad->placements.size(), 1u) << "a running boost is not started again";

    game.clock.Advance(1);
    game.engine.RunFrame();
    EXPECT_EQ(Seen(), "04:59|GOLD INCOME|-|effects|-");
    game.clock.Advance(298);
    game.engine.RunFrame();
    EXPECT_EQ(Seen(), "00:01|GOLD INCOME|-|effects|-");
    game.clock.Advance(1);
    game.engine.RunFrame();
    EXPECT_EQ(Seen(), kReady) << "at the end the scene's texts come back, and the loaded ad makes it pressable";
    EXPECT_EQ(Global::instance->GetGoldPrice(), 5);
}

// Each way an ad can answer a press; whatever it is, the button never asks twice for one ad and
// comes back with the next loaded ad.
TEST_F(BoostButton, EachAnswerOfTheAdEndsTheHandshakeAndOnlyAPaidOneStartsTheBoost) {
    struct Case {
        const char* what;
        AdDouble::Answer answer;
        bool closeLater;  // the ad is held on screen, then closed
        bool paid;        // ... paid or skipped
        bool boostRuns;
    };
    const Case cases[] = {
        {"paid at once", AdDouble::Answer::Pay, false, false, true},
        {"no ad ready", AdDouble::Answer::NoneReady, false, false, false},
        {"watched to its end", AdDouble::Answer::Hold, true, true, true},
        {"closed before its reward", AdDouble::Answer::Hold, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case from a stopped boost and a fresh ad.
        BoostManager::instance->activeBoosts = {};
        ad->placements.clear();
        ad->answer = c.answer;
        ad->Loaded();
        game.engine.RunFrame();
        if (c.answer == AdDouble::Answer::NoneReady) {
            ASSERT_EQ(Seen(), kWaiting) << "no ad ready: its gate holds the button back";
            TapCentreOf(kButton);
            ASSERT_TRUE(ad->placements.empty());
        } else {
            ASSERT_EQ(Seen(), kReady);
            Tap();
            ASSERT_EQ(ad->placements, std::vector<std::string>{"boost_x2"});
        }
        if (c.closeLater) {
            EXPECT_EQ(Seen(), kWaiting) << "the ad on screen was taken: the button waits";
            TapCentreOf(kButton);
            EXPECT_EQ(ad->placements.size(), 1u) << "no second request while the ad plays";
            ad->Close(c.paid);
            game.engine.RunFrame();
        }
        EXPECT_EQ(HandshakeHandlers(), handlersBefore) << "both handlers are gone";
        EXPECT_EQ(BoostSeconds() > 0, c.boostRuns);
        EXPECT_EQ(Global::instance->GetGoldPrice(), c.boostRuns ? 10 : 5);
        EXPECT_EQ(Seen(), c.boostRuns ? "05:00|GOLD INCOME|-|effects|-" : kWaiting);

        GameEvent::current->rewardRewardedAd();  // another requester's ad pays later
        EXPECT_EQ(BoostSeconds() > 0, c.boostRuns) << "someone else's reward starts nothing";
        if (!c.boostRuns) {
            ad->answer = AdDouble::Answer::Pay;
            ad->Loaded();
            EXPECT_EQ(Seen(), kReady) << "usable again with the next ad";
        }
    }
}

TEST_F(BoostButton, TheAuthoringToolsPaidRequestsLeaveTheLoadedAdInPlace) {
    Global::instance->isRecord = true;  // the controller pays these at once, without showing the ad
    ad->Loaded();
    Tap();
    EXPECT_EQ(Seen(), "05:00|GOLD INCOME|-|effects|-");
    game.clock.Advance(300);
    game.engine.RunFrame();
    EXPECT_EQ(Seen(), kReady) << "the ad it loaded is still there";
}

TEST_F(BoostButton, ReadsTheMinutesAndSecondsLeftWithinTheHour) {
    ad->Loaded();
    const std::pair<int, const char*> cases[] = {
        {300, "05:00"}, {299, "04:59"}, {61, "01:01"}, {60, "01:00"},   {59, "00:59"},
        {1, "00:01"},   {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"}, {7205, "00:05"},
    };
    for (const auto& [secondsLeft, title] : cases) {
        BoostManager::instance->activeBoosts["boost_x2"] = engine::FormatDateTime(game.clock.Now().AddSeconds(secondsLeft));
        game.engine.RunFrame();
        EXPECT_EQ(Seen(), std::string(title) + "|GOLD INCOME|-|effects|-") << secondsLeft << " s left";
        EXPECT_EQ(BoostManager::MillisToStringTime(secondsLeft), title) << secondsLeft;
    }
    for (int secondsLeft : {0, -1, -3600}) {
        BoostManager::instance->activeBoosts["boost_x2"] = engine::FormatDateTime(game.clock.Now().AddSeconds(secondsLeft));
        game.engine.RunFrame();
        EXPECT_EQ(Seen(), kReady) << secondsLeft << " s left: not running";
    }
}

TEST_F(BoostButton, AButtonOfALaterLoadKnowsTheAdLoadedBeforeAndTheBoostThatRuns) {
    ad->Loaded();
    const std::size_t listeners = GameEvent::current->onLoadedRewardedAd.Count();
    LoadIdleAgain();  // back from a boss fight: a new button, the same ad and boosts
    EXPECT_EQ(Seen(), kReady) << "no new loaded signal is needed";
    EXPECT_EQ(GameEvent::current->onLoadedRewardedAd.Count(), listeners) << "the old button left the bus";

    Tap();
    EXPECT_EQ(Seen(), "05:00|GOLD INCOME|-|effects|-");
    LoadIdleAgain();
    EXPECT_EQ(Seen(), "05:00|GOLD INCOME|-|effects|-");
}

TEST_F(BoostButton, SitsUnderTheStripAtTheLeftAndTakesItsOwnPresses) {
    const auto rect = Find(kButton).GetComponent<engine::RectTransform>()->LayoutRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_FLOAT_EQ(rect->x, 20.0f);
    EXPECT_FLOAT_EQ(rect->y, 220.0f) << "18 under the strip, level with the settings button";
    EXPECT_FLOAT_EQ(rect->width, 336.0f);
    EXPECT_FLOAT_EQ(rect->height, 124.0f);
    EXPECT_LE(rect->x + rect->width, 360.0f) << "clear of the balls' drop lane in the middle (x 360 to 720)";
    const auto badge = Find(std::string(kButton) + "/Mins").GetComponent<engine::RectTransform>()->LayoutRect();
    ASSERT_TRUE(badge.has_value());
    EXPECT_GE(badge->y, 202.0f) << "the length badge stays off the strip";
    // Every point of the button presses the button: none of its parts, nor anything over it, takes it.
    for (const engine::Vec2 point : {engine::Vec2{60, 282}, engine::Vec2{200, 250}, engine::Vec2{330, 320}}) {
        GameObject* hit = engine::InterfaceElementAt(game.engine, point);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(&engine::PointerHandlerOf(*hit), &Find(kButton)) << point.x << ", " << point.y;
    }
}

}  // namespace
