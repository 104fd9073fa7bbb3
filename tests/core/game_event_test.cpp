// The event bus: each raise reaches its own list with its payload; subscription edge cases during
// a raise; the one-shot rewarded-ad handshake; a second bus removing itself.

#include <gtest/gtest.h>

#include "core/game_event.h"
#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/services/event_trace.h"

namespace {

using engine::Engine;

// Drives a GameEvent bus inside a real Engine and checks who hears a raise, in which order and
// with what payload. Recorder components serve as listeners: each handler turns its payload into a
// short text, so tests compare plain strings. The BusTest fixture gives every test its own engine,
// bus and two recorders, a and b. A test subscribes them, raises through the bus and then reads
// what they noted. Some tests also attach an event trace to the engine's services and compare what
// the bus writes there.
class Recorder : public engine::Component {
public:
    std::vector<std::string> seen;
    std::vector<std::string>* order = nullptr;  // shared by several recorders: who ran in which order
    std::string tag = "r";
    void None() { Note(tag); }
    void Text(const std::string& s) { Note(tag + ":" + s); }
    void Int(int i) { Note(tag + ":" + std::to_string(i)); }
    void Bool(bool b) { Note(tag + (b ? ":true" : ":false")); }
    void Amount(const BigInteger& amount) { Note(tag + ":" + ToDecimal(amount)); }

private:
    // Writes to the recorder's own list and, when one is set, to the shared one, so a test can
    // check both what one recorder heard and how several were interleaved.
    void Note(const std::string& entry) {
        seen.push_back(entry);
        if (order) order->push_back(entry);
    }
};

// GoogleTest builds a new fixture for each test, so subscriptions and notes never carry over. The
// recorders and the bus are held as plain pointers to components created through the engine; they
// are valid only while their objects live in it.
class BusTest : public ::testing::Test {
protected:
    // Points the engine's event trace at `trace` until the test ends (whatever way it ends).
    void TraceInto(engine::EventTrace& trace) { engine.GetServices().eventTrace = &trace; }
    // The traces are locals of the test bodies and are gone by the time this runs, while the
    // engine lives until the fixture is destroyed. Clearing the pointer here keeps the engine's
    // own teardown from reaching a dead trace.
    void TearDown() override { engine.GetServices().eventTrace = nullptr; }

    void SetUp() override {
        engine.CreateObject("GameEvent").AddComponent<GameEvent>();
        // Read right after AddComponent with no frame in between: the bus has to be current as
        // soon as it is added.
        bus = GameEvent::current;
        a = &engine.CreateObject("A").AddComponent<Recorder>();
        b = &engine.CreateObject("B").AddComponent<Recorder>();
        a->tag = "a";
        b->tag = "b";
    }
    Engine engine;
    GameEvent* bus = nullptr;
    Recorder* a = nullptr;
    Recorder* b = nullptr;
};

// Every raise operation feeds exactly its own list, with its payload.
TEST_F(BusTest, EachRaiseReachesItsOwnListWithItsPayload) {
    // The lists take handlers with different parameters, so each row wraps its subscription and
    // its raise in functions of one common shape.
    struct Case {
        const char* name;
        std::function<void(GameEvent&, Recorder*)> subscribe;
        std::function<void(GameEvent&)> raise;
        const char* expected;
    };
    using G = GameEvent;
    using R = Recorder;
    const std::vector<Case> cases = {
        {"InitLasers", [](G& g, R* r) { g.onInitLasers.Subscribe(r, &R::None); }, [](G& g) { g.InitLasers(); }, "a"},
        {"restorePause", [](G& g, R* r) { g.onRestorePause.Subscribe(r, &R::None); }, [](G& g) { g.restorePause(); }, "a"},
        {"miniBossTimeOut", [](G& g, R* r) { g.onMiniBossTimeOut.Subscribe(r, &R::None); }, [](G& g) { g.miniBossTimeOut(); }, "a"},
        {"returnToIdle", [](G& g, R* r) { g.onReturnToIdle.Subscribe(r, &R::None); }, [](G& g) { g.returnToIdle(); }, "a"},
        {"AddNewLaser", [](G& g, R* r) { g.onAddNewLaser.Subscribe(r, &R::Text); }, [](G& g) { g.AddNewLaser("blaster"); }, "a:blaster"},
        {"OpenLaser", [](G& g, R* r) { g.onLaserOpened.Subscribe(r, &R::Text); }, [](G& g) { g.OpenLaser("splash"); }, "a:splash"},
        {"LevelUpLaser", [](G& g, R* r) { g.onLevelUpLaser.Subscribe(r, &R::Text); }, [](G& g) { g.LevelUpLaser("regular"); }, "a:regular"},
        {"SetActiveLaser", [](G& g, R* r) { g.onSetActiveLaser.Subscribe(r, &R::Text); }, [](G& g) { g.SetActiveLaser("charger"); }, "a:charger"},
        {"LevelUpStage", [](G& g, R* r) { g.onStageLevelUp.Subscribe(r, &R::Int); }, [](G& g) { g.LevelUpStage(5); }, "a:5"},
        {"LevelUpMaxStage", [](G& g, R* r) { g.onMaxStageLevelUp.Subscribe(r, &R::Int); }, [](G& g) { g.LevelUpMaxStage(7); }, "a:7"},
        {"interstitialCall", [](G& g, R* r) { g.onInterstitialCall.Subscribe(r, &R::Bool); }, [](G& g) { g.interstitialCall(true); }, "a:true"},
        {"MoneyIncrease", [](G& g, R* r) { g.onMoneyIncrease.Subscribe(r, &R::None); }, [](G& g) { g.MoneyIncrease(); }, "a"},
        {"SceneChange", [](G& g, R* r) { g.onSceneChange.Subscribe(r, &R::None); }, [](G& g) { g.SceneChange(); }, "a"},
        {"showPopup", [](G& g, R* r) { g.onShowPopup.Subscribe(r, &R::Text); }, [](G& g) { g.showPopup("miniboss"); }, "a:miniboss"},
        {"startBossFight", [](G& g, R* r) { g.onStartBossFight.Subscribe(r, &R::Text); }, [](G& g) { g.startBossFight("Orange"); }, "a:Orange"},
        {"rockForBossKill", [](G& g, R* r) { g.onRockForBossKill.Subscribe(r, &R::None); }, [](G& g) { g.rockForBossKill(); }, "a"},
        {"rockForBossDestr", [](G& g, R* r) { g.onRockForBossDestr.Subscribe(r, &R::None); }, [](G& g) { g.rockForBossDestr(); }, "a"},
        {"extraLife", [](G& g, R* r) { g.onExtraLife.Subscribe(r, &R::None); }, [](G& g) { g.extraLife(); }, "a"},
        {"showRewardedAd", [](G& g, R* r) { g.onShowRewardedAd.Subscribe(r, &R::Text); }, [](G& g) { g.showRewardedAd("boost_x2"); }, "a:boost_x2"},
        {"rewardRewardedAd", [](G& g, R* r) { g.onRewardRewardedAd.Subscribe(r, &R::None); }, [](G& g) { g.rewardRewardedAd(); }, "a"},
        {"errorRewardedAd", [](G& g, R* r) { g.onErrorRewardedAd.Subscribe(r, &R::None); }, [](G& g) { g.errorRewardedAd(); }, "a"},
        {"loadedRewardedAd", [](G& g, R* r) { g.onLoadedRewardedAd.Subscribe(r, &R::None); }, [](G& g) { g.loadedRewardedAd(); }, "a"},
        {"BallDestroyed", [](G& g, R* r) { g.onBallDestroyed.Subscribe(r, &R::None); }, [](G& g) { g.BallDestroyed(); }, "a"},
        {"CoinBanked", [](G& g, R* r) { g.onCoinBanked.Subscribe(r, &R::Bool); }, [](G& g) { g.CoinBanked(true); }, "a:true"},
        {"MoneyEarned", [](G& g, R* r) { g.onMoneyEarned.Subscribe(r, &R::Amount); },
         [](G& g) { g.MoneyEarned(*ParseDecimal("123456789012345678901234567890")); }, "a:123456789012345678901234567890"},
        {"MiniBossBeaten", [](G& g, R* r) { g.onMiniBossBeaten.Subscribe(r, &R::None); }, [](G& g) { g.MiniBossBeaten(); }, "a"},
        {"BossBeaten", [](G& g, R* r) { g.onBossBeaten.Subscribe(r, &R::Text); }, [](G& g) { g.BossBeaten("Green"); }, "a:Green"},
        {"AdWatched", [](G& g, R* r) { g.onAdWatched.Subscribe(r, &R::Text); }, [](G& g) { g.AdWatched("offline_x2"); }, "a:offline_x2"},
    };
    // Pins the number of rows, so a row that gets lost fails the test; adding a row means changing
    // this number too.
    ASSERT_EQ(cases.size(), 28u);
    // All rows are subscribed before the first raise. A raise that also reached a second list
    // would leave two notes in seen and fail its comparison with the single expected text.
    for (const Case& subscribed : cases) subscribed.subscribe(*bus, a);
    for (const Case& c : cases) {
        // Drops the notes of the previous row, so the comparison covers this raise alone.
        a->seen.clear();
        c.raise(*bus);
        EXPECT_EQ(a->seen, std::vector<std::string>{c.expected}) << c.name;
    }
}

// Both a raise without payload and one with a text are tried on empty lists; they must simply
// return.
TEST_F(BusTest, RaisingWithNoSubscribersDoesNothing) {
    bus->MoneyIncrease();
    bus->showPopup("win");
    EXPECT_TRUE(a->seen.empty());
}

// Of two equal entries, an unsubscribe takes the later one: the earlier keeps its place in the order.
TEST_F(BusTest, DoubleSubscriptionRunsTwiceAndOneUnsubscribeRemovesTheLastOne) {
    using Order = std::vector<std::string>;
    Order order;
    // Each recorder's seen shows only its own calls. Sharing one list is what makes the order
    // between a and b visible.
    a->order = &order;
    b->order = &order;
    bus->onMoneyIncrease.Subscribe(a, &Recorder::None);
    bus->onMoneyIncrease.Subscribe(b, &Recorder::None);
    bus->onMoneyIncrease.Subscribe(a, &Recorder::None);
    bus->MoneyIncrease();
    EXPECT_EQ(order, (Order{"a", "b", "a"}));
    // The list holds a, b, a. Taking out the last match leaves a, b; taking out the first would
    // leave b, a, which the next check would catch.
    bus->onMoneyIncrease.Unsubscribe(a, &Recorder::None);
    order.clear();
    bus->MoneyIncrease();
    EXPECT_EQ(order, (Order{"a", "b"})) << "the later \"a\" went; the first still runs before \"b\"";
    bus->onMoneyIncrease.Unsubscribe(b, &Recorder::None);
    // Of the three entries one a and one b have been removed, so the first a is what remains.
    EXPECT_EQ(bus->onMoneyIncrease.Count(), 1u);
    bus->onStageLevelUp.Unsubscribe(a, &Recorder::Int);  // never subscribed: ignored
    order.clear();
    bus->MoneyIncrease();
    EXPECT_EQ(order, Order{"a"});
}

// A handler that unsubscribes itself (and its partner) mid-raise, and one that subscribes another.
class OneShot : public engine::Component {
public:
    // Has to be set before a reward arrives, as GetReward subscribes it.
    Recorder* other = nullptr;
    int rewards = 0, errors = 0;
    // Subscribes to both outcomes before asking for the ad, so an answer given during the
    // showRewardedAd raise already finds its handlers.
    void Offer() {
        GameEvent::current->onRewardRewardedAd.Subscribe(this, &OneShot::GetReward);
        GameEvent::current->onErrorRewardedAd.Subscribe(this, &OneShot::ClearRewardHandlers);
        GameEvent::current->showRewardedAd("test");
    }
    // Changes the reward list while that list is being raised: it takes its own entry out and adds
    // one for other, which makes both edge cases happen in a single call.
    void GetReward() {
        ++rewards;
        Clear();
        GameEvent::current->onRewardRewardedAd.Subscribe(other, &Recorder::None);  // joins later raises only
    }
    void ClearRewardHandlers() {
        ++errors;
        Clear();
    }
    // Removes both handlers whichever outcome came, so the result of a later ad cannot reach this
    // offer through the entry that was left unused.
    void Clear() {
        GameEvent::current->onRewardRewardedAd.Unsubscribe(this, &OneShot::GetReward);
        GameEvent::current->onErrorRewardedAd.Unsubscribe(this, &OneShot::ClearRewardHandlers);
    }
};

TEST_F(BusTest, OneShotHandshakeLivesForOneAdAndSparesTheOthersOfItsRaise) {
    OneShot& offer = engine.CreateObject("Offer").AddComponent<OneShot>();
    offer.other = b;
    bus->onRewardRewardedAd.Subscribe(a, &Recorder::None);
    offer.Offer();
    // The reward list is now a, offer, a. With an entry on each side of the one that removes
    // itself, a neighbour skipped by the removal would show as fewer than two notes.
    bus->onRewardRewardedAd.Subscribe(a, &Recorder::None);
    bus->rewardRewardedAd();
    EXPECT_EQ(offer.rewards, 1);
    EXPECT_EQ(a->seen.size(), 2u) << "both entries after the one-shot still ran in that raise";
    EXPECT_TRUE(b->seen.empty()) << "subscribed during the raise: not called by it";
    // By now the list is a, a, b: the offer is gone and b, added during the first raise, gets its
    // first and only note. The error raise after it finds no handler of the offer.
    bus->rewardRewardedAd();
    bus->errorRewardedAd();
    EXPECT_EQ(offer.rewards, 1);
    EXPECT_EQ(offer.errors, 0) << "the failure handler went with the reward";
    EXPECT_EQ(b->seen.size(), 1u);
}

TEST_F(BusTest, DestroyedSubscribersAreNeverCalled) {
    bus->onStageLevelUp.Subscribe(a, &Recorder::Int);
    bus->onStageLevelUp.Subscribe(b, &Recorder::Int);
    engine.Destroy(a->Object());
    // The count is read after a frame has run on the destroyed object. From here on a must not be
    // used, so only b is checked.
    engine.RunFrame();
    EXPECT_EQ(bus->onStageLevelUp.Count(), 1u) << "the destroyed recorder's entry left with it";
    bus->LevelUpStage(3);
    EXPECT_EQ(b->seen, std::vector<std::string>{"b:3"});
}

// While the engine holds an event trace, every raise is written to it before its handlers run:
// game time, the raise's name, the payload as JSON and the entries it reaches. A raise made by a
// handler comes after the raise that called it; a raise nobody hears is written too.
TEST_F(BusTest, EveryRaiseIsWrittenToTheEventTraceBeforeItsHandlersRun) {
    engine::RecordingEventTrace trace;
    TraceInto(trace);
    engine.RunFrames(30);  // half a second of game time
    // Raises MoneyEarned from inside the CoinBanked raise. If the trace were written after the
    // handlers, MoneyEarned would come out first.
    class Chain : public engine::Component {
    public:
        void OnBanked(bool) { GameEvent::current->MoneyEarned(*ParseDecimal("123456789012345678901234567890")); }
    };
    Chain& chain = engine.CreateObject("Chain").AddComponent<Chain>();
    bus->onCoinBanked.Subscribe(&chain, &Chain::OnBanked);
    bus->onMoneyEarned.Subscribe(a, &Recorder::Amount);
    bus->onMoneyEarned.Subscribe(b, &Recorder::Amount);
    bus->onStageLevelUp.Subscribe(a, &Recorder::Int);
    // The second subscription of the same handler is deliberate: listeners counts entries, not
    // distinct recorders, so LevelUpStage is expected with 2 and a notes "a:4" twice.
    bus->onStageLevelUp.Subscribe(a, &Recorder::Int);

    bus->CoinBanked(true);
    bus->LevelUpStage(4);
    bus->showPopup("win");
    bus->MoneyIncrease();

    struct Expected {
        const char* event;
        // Holds the JSON form of each payload: a bool, a number, a text, or null for a raise
        // without payload. The 30-digit amount is expected as text, which keeps every digit where
        // a JSON number held as a double would round it.
        nlohmann::ordered_json payload;
        std::size_t listeners;
    };
    const std::vector<Expected> expected = {
        {"CoinBanked", true, 1},
        {"MoneyEarned", "123456789012345678901234567890", 2},
        {"LevelUpStage", 4, 2},
        {"showPopup", "win", 0},
        {"MoneyIncrease", nullptr, 0},
    };
    // Five entries come from four direct raises plus the nested one. The size is asserted first
    // because the loop indexes both lists together.
    ASSERT_EQ(trace.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(trace.entries[i].eventName, expected[i].event) << i;
        EXPECT_EQ(trace.entries[i].payload, expected[i].payload) << expected[i].event;
        EXPECT_EQ(trace.entries[i].listeners, expected[i].listeners) << expected[i].event;
        // No frame runs between the raises and this check, so every entry must carry the engine's
        // present time.
        EXPECT_DOUBLE_EQ(trace.entries[i].gameTime, engine.GetTime().TimeSinceStart()) << expected[i].event;
    }
    // The 30 frames add up to half a second in floating point, hence a tolerance instead of an
    // exact comparison.
    EXPECT_NEAR(trace.entries[0].gameTime, 0.5, 1e-9);
    EXPECT_EQ(a->seen, (std::vector<std::string>{"a:123456789012345678901234567890", "a:4", "a:4"}));

    // Detaching must stop the writing at once: the raise that follows leaves the five entries as
    // they were.
    engine.GetServices().eventTrace = nullptr;
    bus->MoneyIncrease();
    EXPECT_EQ(trace.entries.size(), expected.size()) << "no trace, nothing written";
}

// The trace reaches its file when the app goes to the background and at the quit step, so a run
// that is killed later has lost nothing of what it traced before.
TEST_F(BusTest, TheEventTraceIsFlushedAtPauseAndQuit) {
    // Record is left empty, so the raises have no effect here and the counter shows nothing but
    // Flush calls.
    struct CountingTrace final : engine::EventTrace {
        int flushes = 0;
        void Record(double, const std::string&, const nlohmann::ordered_json&, std::size_t) override {}
        void Flush() override { ++flushes; }
    } trace;
    TraceInto(trace);
    engine.AppPause(true);
    EXPECT_EQ(trace.flushes, 1);
    engine.AppPause(false);
    EXPECT_EQ(trace.flushes, 1) << "coming back writes nothing";
    engine.AppQuit();
    EXPECT_EQ(trace.flushes, 2);
}

TEST_F(BusTest, ASecondBusRemovesItselfAndEveryoneKeepsTheFirst) {
    bus->onShowPopup.Subscribe(a, &Recorder::Text);
    engine.CreateObject("GameEvent").AddComponent<GameEvent>();
    // The second bus gets a frame to leave before the objects are counted.
    engine.RunFrame();
    EXPECT_EQ(GameEvent::current, bus);
    EXPECT_EQ(engine.FindObjectsOfType<GameEvent>().size(), 1u);
    // Subscribes through current, while a was added through the first bus before the second
    // appeared. One raise reaching both shows that the old subscription survived and new ones land
    // on the same bus.
    GameEvent::current->onShowPopup.Subscribe(b, &Recorder::Text);
    bus->showPopup("menu");
    EXPECT_EQ(a->seen, std::vector<std::string>{"a:menu"});
    EXPECT_EQ(b->seen, std::vector<std::string>{"b:menu"});
}

}  // namespace
