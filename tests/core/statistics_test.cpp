// The statistics keeper: what each event counts (and nothing else), play time in game time, the
// first moment of each milestone stage set once, a restart that keeps every figure, and the bad
// values a save may hold.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "core/statistics.h"
#include "engine/services/datetime.h"
#include "engine/store/memory_store.h"
#include "support/game_fixture.h"

namespace {

using test_support::GameFixture;

// The parse result is dereferenced unchecked, so the text must be a valid decimal number.
BigInteger Big(const char* text) { return *ParseDecimal(text); }

// Every figure of the keeper at once, so a case can say which ones an event moves.
struct Figures {
    std::int64_t playSeconds = 0;
    std::int64_t balls = 0;
    std::int64_t coins = 0;
    std::int64_t diamonds = 0;
    BigInteger money = 0;
    int highest = 1;
    int miniBeaten = 0;
    int miniTimedOut = 0;
    int bosses = 0;
    int ads = 0;
    // Of fills this by index, so it needs one entry for each of Statistics::kMilestones, in the
    // same order.
    std::vector<std::string> firstReached{"", "", ""};

    // Takes copies of the figures, so a snapshot stays usable after the keeper it came from is
    // gone. A new figure has to be read here too, or comparisons would see only its default.
    static Figures Of(const Statistics& s) {
        Figures f;
        f.playSeconds = s.PlaySeconds();
        f.balls = s.BallsDestroyed();
        f.coins = s.CoinsBanked();
        f.diamonds = s.DiamondsBanked();
        f.money = s.MoneyEarned();
        f.highest = s.HighestStage();
        f.miniBeaten = s.MiniBossesBeaten();
        f.miniTimedOut = s.MiniBossesTimedOut();
        f.bosses = s.BossesBeaten();
        f.ads = s.AdsWatched();
        for (std::size_t i = 0; i < Statistics::kMilestones.size(); ++i) f.firstReached[i] = s.FirstReached(Statistics::kMilestones[i]);
        return f;
    }
    // The defaulted comparison covers each field, so a new one takes part without a change here.
    friend bool operator==(const Figures&, const Figures&) = default;
};

// GoogleTest prints both sides of a failed comparison through this operator. It is found because
// it sits in the same namespace as Figures.
std::ostream& operator<<(std::ostream& out, const Figures& f) {
    out << "play " << f.playSeconds << " s, balls " << f.balls << ", coins " << f.coins << ", diamonds " << f.diamonds
        << ", money " << ToDecimal(f.money) << ", highest " << f.highest << ", mini-bosses " << f.miniBeaten << "/"
        << f.miniTimedOut << ", bosses " << f.bosses << ", ads " << f.ads;
    for (const std::string& moment : f.firstReached) out << ", [" << moment << "]";
    return out;
}

// One game at a time (the long-lived objects are the process's): Start makes a new one, on the
// values `plant` puts in its save, and Restart quits it and starts the next one on its save.
class StatisticsTest : public ::testing::Test {
protected:
    // The old game is destroyed before the new one is built; assigning alone would build the
    // second while the first was still alive. The planted values go in before StartIdle so that
    // they are there when the keeper loads.
    void Start(const std::function<void(engine::MemoryStore&)>& plant = {}) {
        game.reset();
        game = std::make_unique<GameFixture>();
        if (plant) plant(game->store);
        game->StartIdle();
    }
    void Restart(std::int64_t secondsAway = 0) {
        // Quitting comes first because it writes the save that is copied two lines below.
        game->engine.AppQuit();
        auto next = std::make_unique<GameFixture>();
        next->CopySaveFrom(game->store);
        // The new clock carries on from the old one, moved forward by the time away, so moments
        // recorded after the restart are comparable with earlier ones.
        next->clock.Set(game->clock.Now().AddSeconds(secondsAway));
        // The old game had to live until its save and clock were copied, and it must go before the
        // next one starts, since both would use the same process-wide objects.
        game.reset();
        game = std::move(next);
        game->StartIdle();
    }
    // The instance is looked up on each call, so this follows the keeper across Start and Restart.
    // A reference kept from before either of them must not be used afterwards.
    static Statistics& Stats() { return *Statistics::instance; }
    static GameEvent& Bus() { return *GameEvent::current; }

    std::unique_ptr<GameFixture> game;
};

TEST_F(StatisticsTest, EachEventCountsItsOwnFigureAndNoOther) {
    struct Case {
        const char* what;
        std::function<void(GameEvent&)> raise;
        std::function<void(Figures&)> expect;  // the change from a new game's figures
    };
    // Each case pairs the events to raise with the edit they should make to a new game's figures.
    // An empty edit means that nothing may move.
    const std::vector<Case> cases = {
        {"three balls destroyed", [](GameEvent& b) { for (int i = 0; i < 3; ++i) b.BallDestroyed(); },
         [](Figures& f) { f.balls = 3; }},
        {"two coins and a diamond", [](GameEvent& b) { b.CoinBanked(false); b.CoinBanked(true); b.CoinBanked(false); },
         [](Figures& f) { f.coins = 2; f.diamonds = 1; }},
        {"money earned past any machine int",
         [](GameEvent& b) { b.MoneyEarned(Big("900000000000000000000000000000")); b.MoneyEarned(42); },
         [](Figures& f) { f.money = Big("900000000000000000000000000042"); }},
        {"a mini-boss beaten", [](GameEvent& b) { b.MiniBossBeaten(); }, [](Figures& f) { f.miniBeaten = 1; }},
        {"two mini-boss time-outs", [](GameEvent& b) { b.miniBossTimeOut(); b.miniBossTimeOut(); },
         [](Figures& f) { f.miniTimedOut = 2; }},
        {"a boss beaten", [](GameEvent& b) { b.BossBeaten("Orange"); }, [](Figures& f) { f.bosses = 1; }},
        {"a rewarded ad and an interstitial", [](GameEvent& b) { b.AdWatched("boost_x2"); b.AdWatched("next_stage"); },
         [](Figures& f) { f.ads = 2; }},
        // What other events of the same subsystems must not count.
        {"an ad asked for, failed or merely rewarded on the bus",
         [](GameEvent& b) { b.showRewardedAd("boost_x2"); b.errorRewardedAd(); b.rewardRewardedAd(); }, [](Figures&) {}},
        {"a boss fight started, a thrown ball killed", [](GameEvent& b) { b.startBossFight("Orange"); b.rockForBossKill(); },
         [](Figures&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case keeps the counts of one from leaking into the next.
        Start();
        // The expectation starts as a full snapshot and gets only the case's own edit. Comparing
        // whole Figures then also catches an event that moves a second figure.
        Figures expected = Figures::Of(*Statistics::instance);
        c.raise(*GameEvent::current);
        c.expect(expected);
        EXPECT_EQ(Figures::Of(*Statistics::instance), expected);
    }
}

TEST_F(StatisticsTest, MoneyEarnedIsEveryGainOfTheBalanceAndNoSpending) {
    Start();
    Global& global = *Global::instance;
    global.AddMoney(500);
    global.AddMoney(-300);  // a purchase
    // The balance goes 500, 200, 0, while the earned total stays at 500 throughout.
    global.AddMoney(-10'000);  // more than the balance: it stops at 0, and is still no earning
    global.AddMoney(0);
    global.AddMoney(Big("12345678901234567890123"));
    // The total is the last gain plus the first 500, so its final digits are 623 where the balance
    // ends in 123.
    EXPECT_EQ(Stats().MoneyEarned(), Big("12345678901234567890623"));
    EXPECT_EQ(global.money, Big("12345678901234567890123"));
}

TEST_F(StatisticsTest, PlayTimeIsTheGameTimeOfFramesAndAStoppedFightAddsNone) {
    Start();
    game->engine.RunFrames(60 * 90);  // 90 s at 60 frames a second
    EXPECT_EQ(Stats().PlaySeconds(), 90);
    game->engine.GetTime().SetTimeScale(0.0f);  // the pause menu of a fight
    // These 1800 frames still run, but at scale 0 each adds no game time. A count of frames or of
    // real time would show 120 already.
    game->engine.RunFrames(60 * 30);
    EXPECT_EQ(Stats().PlaySeconds(), 90);
    game->engine.GetTime().SetTimeScale(1.0f);
    game->engine.RunFrames(60 * 30);
    // Only the 30 s after the scale returned to 1 are added to the 90.
    EXPECT_EQ(Stats().PlaySeconds(), 120);
    EXPECT_EQ(Stats().HighestStage(), Global::instance->globalMaxStage);
}

TEST_F(StatisticsTest, AMilestoneKeepsTheMomentItWasFirstReached) {
    Start();
    // The text is taken before the clock moves, in the same format the keeper uses, so it can be
    // compared directly.
    const std::string first = engine::FormatDateTime(game->clock.Now());
    Bus().LevelUpMaxStage(9);
    EXPECT_EQ(Stats().FirstReached(10), "") << "not before stage 10 itself";
    Bus().LevelUpMaxStage(10);
    EXPECT_EQ(Stats().FirstReached(10), first);
    // With the clock an hour on, a moment written again would differ from the first; without this
    // step the overwrite would go unnoticed.
    game->clock.Advance(3600);
    Bus().LevelUpMaxStage(10);  // the same stage reported again
    Bus().LevelUpMaxStage(11);
    EXPECT_EQ(Stats().FirstReached(10), first) << "never moved";
    EXPECT_EQ(Stats().FirstReached(100), "");
    Bus().LevelUpMaxStage(100);
    // The expected text is read after the hour has passed, which shows that each milestone keeps
    // its own moment.
    EXPECT_EQ(Stats().FirstReached(100), engine::FormatDateTime(game->clock.Now()));
    EXPECT_EQ(Stats().FirstReached(1000), "");
    EXPECT_EQ(Stats().FirstReached(50), "") << "no milestone";

    // Through a restart the moment stays, and reaching the stage again does not move it.
    Restart(7200);
    // The clock is now two hours further on, so this event would change the text if the loaded
    // moment did not block it.
    Bus().LevelUpMaxStage(10);
    EXPECT_EQ(Stats().FirstReached(10), first);
}

TEST_F(StatisticsTest, AnOldSavePastAMilestoneDoesNotInventItsMoment) {
    Start([](engine::MemoryStore& store) {
        // Both stages are planted past 10 and 100 with no moments beside them, as in a save that
        // never recorded any.
        store.PutRaw("globalStage", std::int64_t{150});
        store.PutRaw("globalMaxStage", std::int64_t{150});
    });
    // Stage 151 lies above both milestones, yet neither gets a moment: the time they were really
    // reached is unknown, and the current time would be false.
    Bus().LevelUpMaxStage(151);
    EXPECT_EQ(Stats().FirstReached(10), "");
    EXPECT_EQ(Stats().FirstReached(100), "");
    EXPECT_EQ(Stats().HighestStage(), 150) << "Global's own, which the event alone does not move";
}

TEST_F(StatisticsTest, ARestartKeepsEveryFigure) {
    Start();
    // The figures that events move are made non-zero before the restart, so one that was not saved
    // or loaded would come back different. Coins and diamonds get unlike counts, 1 and 2, so that
    // a swap would show too.
    game->engine.RunFrames(60 * 125);
    for (int i = 0; i < 7; ++i) Bus().BallDestroyed();
    Bus().CoinBanked(false);
    Bus().CoinBanked(true);
    Bus().CoinBanked(true);
    Global::instance->AddMoney(Big("98765432109876543210"));
    Bus().MiniBossBeaten();
    Bus().miniBossTimeOut();
    Bus().BossBeaten("Green");
    Bus().AdWatched("offline_x2");
    Bus().LevelUpMaxStage(10);
    // This must be a copy, because the restart destroys the keeper it was read from.
    const Figures before = Figures::Of(Stats());

    Restart();  // a new engine on the same save
    const Figures after = Figures::Of(Stats());
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.playSeconds, 125);
    // Counting goes on from there.
    Bus().BallDestroyed();
    // The 7 loaded balls plus this one make 8, so the loaded figure is the base of further
    // counting and not merely shown.
    EXPECT_EQ(Stats().BallsDestroyed(), 8);
}

TEST_F(StatisticsTest, TheFiguresAreSavedAsTheirDocumentedKinds) {
    Start();
    Bus().BallDestroyed();
    Global::instance->AddMoney(5);
    Bus().AdWatched("boost_x2");
    game->engine.AppPause(true);  // the background: a save
    const engine::StoredValues& saved = game->store.Saved();
    // The two readers check the kind as well as the value: std::get throws if the stored value
    // holds another type, and at throws if the key is missing.
    const auto text = [&](const char* key) { return std::get<std::string>(saved.at(key)); };
    const auto integer = [&](const char* key) { return std::get<std::int64_t>(saved.at(key)); };
    // The ball, coin, diamond and money counts are stored as decimal text, the others below as
    // integers. A count of zero is still written.
    EXPECT_EQ(text("stats_balls_destroyed"), "1");
    EXPECT_EQ(text("stats_coins_banked"), "0");
    EXPECT_EQ(text("stats_diamonds_banked"), "0");
    EXPECT_EQ(text("stats_money_earned"), "5");
    EXPECT_EQ(integer("stats_ads_watched"), 1);
    EXPECT_EQ(integer("stats_play_seconds"), 0);
    for (const char* key : {"stats_minibosses_beaten", "stats_minibosses_timed_out", "stats_bosses_beaten"})
        EXPECT_EQ(integer(key), 0) << key;
    EXPECT_EQ(saved.count("stats_first_stage_10"), 0u) << "a milestone not reached has no key";
}

// A value the game cannot use: that figure starts from nothing, the value is kept aside, every
// other figure keeps its own, and the next save writes a good value (or no key, for a moment).
TEST_F(StatisticsTest, ABadStoredValueIsRefusedAndTheRestIsKept) {
    // The predicate tells whether the damaged figure is back at its starting value: zero for a
    // count, empty for a moment.
    struct Case {
        const char* key;
        engine::StoredValue stored;
        std::function<bool(const Statistics&)> startsOver;
    };
    const auto noBalls = [](const Statistics& s) { return s.BallsDestroyed() == 0; };
    const auto noMoney = [](const Statistics& s) { return s.MoneyEarned() == 0; };
    const auto noAds = [](const Statistics& s) { return s.AdsWatched() == 0; };
    const auto noPlay = [](const Statistics& s) { return s.PlaySeconds() == 0; };
    const auto notReached = [](const Statistics& s) { return s.FirstReached(10).empty(); };
    // The bad values are of several sorts: a negative count, text that is no plain number, a
    // fraction, a wrong kind, and a number out of range. The play time of 2^40 fits in 64 bits and
    // is still refused, so its limit is lower; the shift starts from an int64 because a plain int
    // is too narrow for it.
    const std::vector<Case> cases = {
        {"stats_balls_destroyed", std::string("-5"), noBalls},
        {"stats_balls_destroyed", std::string("12 34"), noBalls},
        {"stats_balls_destroyed", std::string(""), noBalls},
        {"stats_balls_destroyed", std::string("99999999999999999999"), noBalls},  // past 64 bits
        {"stats_balls_destroyed", 2.5, noBalls},
        {"stats_money_earned", std::string("1e9"), noMoney},
        {"stats_money_earned", std::string("-3"), noMoney},
        {"stats_money_earned", engine::Blob{{'7'}}, noMoney},
        {"stats_ads_watched", std::int64_t{-2}, noAds},
        {"stats_ads_watched", std::string("many"), noAds},
        {"stats_play_seconds", std::int64_t{1} << 40, noPlay},
        {"stats_first_stage_10", std::string("yesterday"), notReached},
        {"stats_first_stage_10", std::int64_t{5}, notReached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Start([&c](engine::MemoryStore& store) {
            // Two good figures, one an integer and one a text, are planted next to the bad one to
            // show that a refusal does not spread to them.
            store.PutRaw("stats_bosses_beaten", std::int64_t{4});
            store.PutRaw("stats_coins_banked", std::string("77"));
            store.PutRaw(c.key, c.stored);
        });
        const Statistics& stats = Stats();
        EXPECT_TRUE(c.startsOver(stats));
        EXPECT_EQ(stats.BossesBeaten(), 4);
        EXPECT_EQ(stats.CoinsBanked(), 77);

        // Quitting writes the save, while the game object and its store stay alive for the checks
        // that follow.
        game->engine.AppQuit();
        bool kept = false;
        // Key and value must both match, so the refused value has to be kept exactly as it was
        // stored, including its kind.
        for (const engine::Refusal& refusal : game->store.Refused()) kept |= refusal.key == c.key && refusal.value == c.stored;
        EXPECT_TRUE(kept) << "the bad value is in the table of refused values";
        const engine::StoredValues& saved = game->store.Saved();
        if (std::string(c.key).starts_with("stats_first_stage_")) {
            // A refused moment has no zero to write in its place, so its key has to vanish from
            // the save.
            EXPECT_EQ(saved.count(c.key), 0u);
        } else {
            // An assertion rather than an expectation, because the at on the next line would throw
            // if the key were absent.
            ASSERT_EQ(saved.count(c.key), 1u);
            // For example, a stored "-5" gives way to the text of the new count.
            EXPECT_NE(saved.at(c.key), c.stored) << "written over with the figure counted since";
        }
    }
}

TEST_F(StatisticsTest, AValueOfAnotherKindThatMeansOneNumberIsRead) {
    Start([](engine::MemoryStore& store) {
        store.PutRaw("stats_balls_destroyed", std::int64_t{1234});  // an INTEGER where a text is kept
        // A real number with no fraction is read as its whole value, whereas the 2.5 of the
        // previous test is refused.
        store.PutRaw("stats_money_earned", 500.0);
        store.PutRaw("stats_bosses_beaten", std::string("6"));
        // The moment is handed back with its +02:00 offset unchanged, not converted to another
        // zone.
        store.PutRaw("stats_first_stage_100", std::string("2026-03-29T03:00:05+02:00"));
    });
    const Statistics& stats = Stats();
    EXPECT_EQ(stats.BallsDestroyed(), 1234);
    EXPECT_EQ(stats.MoneyEarned(), 500);
    EXPECT_EQ(stats.BossesBeaten(), 6);
    EXPECT_EQ(stats.FirstReached(100), "2026-03-29T03:00:05+02:00");
    // A converted value counts as read, so nothing is set aside for it.
    EXPECT_TRUE(game->store.Refused().empty());
}

TEST_F(StatisticsTest, ASecondLoadOfIdleKeepsOneKeeperWithItsCounts) {
    Start();
    Bus().BallDestroyed();
    // The address is kept so that the check after the load can tell the same keeper from an equal
    // new one.
    Statistics* first = &Stats();
    game->engine.LoadScene("Idle");
    // A frame runs after the load so that the check sees the state once the new scene is running.
    game->engine.RunFrame();
    EXPECT_EQ(Statistics::instance, first);
    Bus().BallDestroyed();
    // One ball before the load and one after make 2. A second listener adding to the same count
    // would give more, and a keeper started afresh would give less.
    EXPECT_EQ(Stats().BallsDestroyed(), 2) << "the copy neither counts nor loads";
}

}  // namespace
