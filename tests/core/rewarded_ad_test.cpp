// The rewarded-ad helper: the handshake OfferRewardedAd makes is the one the components wrote by
// hand (the same raises, reaching the same numbers of handlers, in the same order, with the same
// outcome), it answers once, it can be taken back, and it ends with its owner.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/game_event.h"
#include "core/rewarded_ad.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/services/event_trace.h"

namespace {

using Lines = std::vector<std::string>;

// How the stand-in ad controller answers a request.
enum class Ad { NoneReady, Pays, ClosedUnpaid };

// Answers showRewardedAd as the ad controller does: no ad ready is an error inside the request;
// otherwise the ad plays and the test answers later (Finish).
class Controller : public engine::Component {
public:
    Ad ad = Ad::Pays;
    void OnRequest(const std::string&) {
        if (ad == Ad::NoneReady) GameEvent::current->errorRewardedAd();
    }
    void Finish() const {
        if (ad == Ad::NoneReady) return;
        if (ad == Ad::Pays) GameEvent::current->rewardRewardedAd();
        GameEvent::current->errorRewardedAd();  // every close, a paid ad's too
    }
};

// Hears every answer, like the ad buttons and the statistics do.
class Bystander : public engine::Component {
public:
    Lines* notes = nullptr;
    void Reward() { notes->push_back("bystander reward"); }
    void Error() { notes->push_back("bystander error"); }
};

// The handshake as the components wrote it before the helper.
class ByHand : public engine::Component {
public:
    Lines* notes = nullptr;
    void Offer() {
        GameEvent::current->onRewardRewardedAd.Subscribe(this, &ByHand::GetReward);
        GameEvent::current->onErrorRewardedAd.Subscribe(this, &ByHand::ClearRewardHandlers);
        GameEvent::current->showRewardedAd("boost_x2");
    }
    void GetReward() {
        Clear();
        notes->push_back("paid");
    }
    void ClearRewardHandlers() {
        Clear();
        notes->push_back("not paid");
    }

private:
    void Clear() {
        GameEvent::current->onRewardRewardedAd.Unsubscribe(this, &ByHand::GetReward);
        GameEvent::current->onErrorRewardedAd.Unsubscribe(this, &ByHand::ClearRewardHandlers);
    }
};

class ByHelper : public engine::Component {
public:
    Lines* notes = nullptr;
    void Offer() { OfferRewardedAd(*this, "boost_x2", &ByHelper::onAdAnswered); }
    void Withdraw() { WithdrawRewardedAd(*this, &ByHelper::onAdAnswered); }
    void onAdAnswered(bool rewarded) { notes->push_back(rewarded ? "paid" : "not paid"); }
};

// One run: a bystander subscribed before the offer and one after, the ad answering as `ad` says.
// Returns the trace (event, payload, listeners) and everyone's notes, in order.
template <class Offerer>
Lines PlayHandshake(Ad ad) {
    engine::RecordingEventTrace trace;  // outlives the engine, which may raise as it goes
    engine::Engine engine;
    engine.GetServices().eventTrace = &trace;
    engine.CreateObject("GameEvent").AddComponent<GameEvent>();
    GameEvent& bus = *GameEvent::current;
    Lines notes;
    auto& controller = engine.CreateObject("Ads").AddComponent<Controller>();
    controller.ad = ad;
    bus.onShowRewardedAd.Subscribe(&controller, &Controller::OnRequest);
    auto& before = engine.CreateObject("Before").AddComponent<Bystander>();
    auto& after = engine.CreateObject("After").AddComponent<Bystander>();
    auto& offerer = engine.CreateObject("Offerer").AddComponent<Offerer>();
    before.notes = after.notes = offerer.notes = &notes;
    bus.onRewardRewardedAd.Subscribe(&before, &Bystander::Reward);
    bus.onErrorRewardedAd.Subscribe(&before, &Bystander::Error);
    offerer.Offer();
    bus.onRewardRewardedAd.Subscribe(&after, &Bystander::Reward);
    bus.onErrorRewardedAd.Subscribe(&after, &Bystander::Error);
    controller.Finish();
    bus.errorRewardedAd();  // a late answer finds no offer left
    Lines lines;
    for (const auto& entry : trace.entries)
        lines.push_back(entry.eventName + " " + entry.payload.dump() + " " + std::to_string(entry.listeners));
    lines.insert(lines.end(), notes.begin(), notes.end());
    lines.push_back("left: " + std::to_string(bus.onRewardRewardedAd.Count()) + "+" + std::to_string(bus.onErrorRewardedAd.Count()));
    return lines;
}

TEST(RewardedAd, TheHelpersHandshakeIsTheHandWrittenOne) {
    struct Case {
        const char* what;
        Ad ad;
        const char* outcome;
    };
    for (const Case c : {Case{"no ad ready", Ad::NoneReady, "not paid"}, Case{"the ad pays", Ad::Pays, "paid"},
                         Case{"closed unpaid", Ad::ClosedUnpaid, "not paid"}}) {
        const Lines byHand = PlayHandshake<ByHand>(c.ad);
        const Lines byHelper = PlayHandshake<ByHelper>(c.ad);
        EXPECT_EQ(byHelper, byHand) << c.what;
        EXPECT_EQ(std::count(byHelper.begin(), byHelper.end(), c.outcome), 1) << c.what << ": one answer, once";
        EXPECT_EQ(byHelper.back(), "left: 2+2") << c.what << ": the bystanders' entries stay";
    }
}

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.CreateObject("GameEvent").AddComponent<GameEvent>();
        bus = GameEvent::current;
        offerer = &engine.CreateObject("Offerer").AddComponent<ByHelper>();
        offerer->notes = &notes;
    }
    engine::Engine engine;
    GameEvent* bus = nullptr;
    ByHelper* offerer = nullptr;
    Lines notes;
};

// Offered twice, answered twice (as two hand-written pairs would be); withdrawn first, once.
TEST_F(HelperTest, AnOfferMadeAgainAddsAPairUnlessThePendingOneIsWithdrawn) {
    offerer->Offer();
    offerer->Offer();
    EXPECT_EQ(bus->onRewardRewardedAd.Count(), 2u);
    bus->rewardRewardedAd();
    EXPECT_EQ(notes, (Lines{"paid", "paid"}));
    notes.clear();
    offerer->Offer();
    offerer->Withdraw();
    offerer->Offer();
    EXPECT_EQ(bus->onRewardRewardedAd.Count(), 1u);
    EXPECT_EQ(bus->onErrorRewardedAd.Count(), 1u);
    bus->errorRewardedAd();
    bus->rewardRewardedAd();
    EXPECT_EQ(notes, Lines{"not paid"});
    offerer->Withdraw();  // nothing pending: nothing happens
    EXPECT_EQ(bus->onRewardRewardedAd.Count(), 0u);
}

// An offer whose owner is destroyed before the answer leaves nothing behind and is never answered.
TEST_F(HelperTest, AnOfferEndsWithItsOwner) {
    offerer->Offer();
    engine.Destroy(offerer->Object());
    engine.RunFrame();
    EXPECT_EQ(bus->onRewardRewardedAd.Count(), 0u);
    EXPECT_EQ(bus->onErrorRewardedAd.Count(), 0u);
    bus->rewardRewardedAd();
    EXPECT_TRUE(notes.empty());
}

}  // namespace
