// The gold boost: started by a paid rewarded ad, counted down on the wall clock, doubling the
// gold price while it runs; kept across restarts; the records it reads; bad saved moments.

#include <gtest/gtest.h>

#include "core/game_event.h"
#include "core/global.h"
#include "income/boost_manager.h"
#include "support/ad_double.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

using test_support::GameFixture;

class BoostTest : public ::testing::Test, protected GameFixture {
protected:
    // The ad controller is swapped after StartIdle has set the game up, and a frame runs before
    // the test body begins. answer is a plain pointer that the tests use but do not delete.
    void SetUp() override {
        StartIdle();
        answer = &test_support::ReplaceAdController(engine);
        engine.RunFrame();
    }
    BoostManager& B() { return *BoostManager::instance; }
    test_support::AdDouble* answer = nullptr;
};

TEST_F(BoostTest, AWatchedAdDoublesGoldForItsDurationThenItHalvesAgain) {
    ASSERT_EQ(B().boostsSO.size(), 1u) << "data/boosts.json holds the gold boost";
    EXPECT_EQ(Global::instance->GetGoldPrice(), 5);
    B().ActivateBoost("boost_x2");
    EXPECT_EQ(answer->placements, std::vector<std::string>{"boost_x2"});
    // No frame runs after ActivateBoost: the ad double pays during the call, so the boost has its
    // full 300 s at once.
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 300);
    EXPECT_EQ(BoostManager::MillisToStringTime(B().GetBoostTime("boost_x2")), "05:00");
    EXPECT_EQ(Global::instance->GetGoldPrice(), 10);
    clock.Advance(1);
    EXPECT_EQ(BoostManager::MillisToStringTime(B().GetBoostTime("boost_x2")), "04:59");
    // 1 + 299 = 300 s, exactly the duration. At that moment the boost already counts as over: 0 s
    // left and the price back at 5.
    clock.Advance(299);
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 0);
    EXPECT_EQ(Global::instance->GetGoldPrice(), 5);
    EXPECT_FALSE(B().activeBoostsBool.at("boost_x2")) << "the end was seen once";
    // A listener left on the event would let the reward of some other ad start this boost again.
    EXPECT_EQ(GameEvent::current->onRewardRewardedAd.Count(), 0u);
}

TEST_F(BoostTest, NoRewardNoBoostAndALaterRewardOfAnotherPlacementDoesNotStartIt) {
    answer->answer = test_support::AdDouble::Answer::NoneReady;
    B().ActivateBoost("boost_x2");
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 0);
    // A failed ad has to remove both listeners, the one for the reward and the one for the error.
    // The reward raised by hand below shows what would go wrong otherwise: it would start a boost
    // nobody watched an ad for.
    EXPECT_EQ(GameEvent::current->onRewardRewardedAd.Count(), 0u);
    EXPECT_EQ(GameEvent::current->onErrorRewardedAd.Count(), 0u);
    GameEvent::current->rewardRewardedAd();  // someone else's ad pays
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 0);
    EXPECT_EQ(Global::instance->GetGoldPrice(), 5);
}

TEST_F(BoostTest, RestartingARunningBoostReplacesItsEnd) {
    B().ActivateBoost("boost_x2");
    // 200 s are left at the second start. The new end is 300 s from now, not 200 + 300 = 500.
    clock.Advance(100);
    B().ActivateBoost("boost_x2");
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 300) << "time left is not added up";
}

TEST(BoostRestart, ARunningBoostSurvivesARestart) {
    // Held by pointer so that the first run can be destroyed before the second starts; both are
    // reached through the same static BoostManager::instance.
    auto first = std::make_unique<GameFixture>();
    first->StartIdle();
    test_support::ReplaceAdController(first->engine);
    first->engine.RunFrame();
    BoostManager::instance->ActivateBoost("boost_x2");
    first->clock.Advance(40);
    first->engine.AppQuit();
    const std::string end = BoostManager::instance->activeBoosts.at("boost_x2");
    // The store key is \"boost_\" followed by the boost's type, which itself begins with boost_,
    // hence the doubled word.
    EXPECT_EQ(std::get<std::string>(first->store.Saved().at("boost_boost_x2")), end);
    const engine::DateTime quitAt = first->clock.Now();

    // A new run on the same save, 60 s later.
    GameFixture next;
    next.CopySaveFrom(first->store);
    // The save and the quit time have been copied by now, so the first run can go. It must go
    // before StartIdle below, so that instance then means the manager of the new run.
    first.reset();
    next.clock.Set(quitAt.AddSeconds(60));
    next.StartIdle();
    EXPECT_EQ(BoostManager::instance->activeBoosts.at("boost_x2"), end);
    // The boost runs on while the game is closed: 300 - 40 before the quit - 60 between the runs =
    // 200.
    EXPECT_EQ(BoostManager::instance->GetBoostTime("boost_x2"), 200);
    EXPECT_EQ(BoostManager::instance->offlineBoosts.at("boost_x2"), 260) << "seconds left when the game saved";
    EXPECT_EQ(BoostManager::instance->GetDamageBoostTime(), 260) << "260 s × (2 / 2)";
    EXPECT_EQ(Global::instance->GetGoldPrice(), 10);
}

// ... and the unreadable text is kept in the save's refused values, since the next save writes a
// valid one over it.
TEST(BoostSave, BadSavedMomentsStartFreshWithAWarning) {
    // time and end are the two saved texts. Each row spoils one and leaves the other readable, and
    // the last two fields name the key and text that must be kept as refused.
    struct Case {
        const char* time;
        const char* end;
        const char* warning;
        const char* refusedKey;
        const char* refusedText;
    };
    const Case cases[] = {
        {"yesterday", "2026-12-23T10:00:00+00:00", "'time'", "time", "yesterday"},
        {"2026-12-23T10:00:00+00:00", "not a moment", "'boost_boost_x2'", "boost_boost_x2", "not a moment"},
    };
    for (const Case& c : cases) {
        GameFixture game;
        game.store.SetString("time", c.time);
        game.store.SetString("boost_boost_x2", c.end);
        game.store.Flush();
        // Has to exist before StartIdle, since the saved moments are read and the warnings logged
        // during the start.
        test_support::LogCapture logs;
        game.StartIdle();
        EXPECT_TRUE(logs.HasWarningWith(c.warning)) << logs.All();
        EXPECT_LE(BoostManager::instance->GetBoostTime("boost_x2"), 0);
        EXPECT_EQ(Global::instance->GetGoldPrice(), 5);
        // A second write after the start: the refused text must outlast it, not just be there
        // right after reading.
        game.store.Flush();
        bool kept = false;
        for (const engine::Refusal& refusal : game.store.Refused())
            kept = kept || (refusal.key == c.refusedKey && refusal.value == engine::StoredValue{std::string(c.refusedText)});
        EXPECT_TRUE(kept) << c.refusedKey << " kept among the refused values";
    }
}

// Whatever the clock does, a boost never has more left than its duration, nor more than it had.

// A saved end further away than the boost's 300 s counts as 300 s from the start, with a warning.
TEST(BoostClock, ASavedEndBeyondTheDurationRunsTheDurationOnly) {
    // One saved end and how it is treated: runs is the number of seconds the boost is allowed
    // after the start, warned whether the end was reported as too far away.
    struct Case {
        const char* what;
        std::int64_t endIn;  // seconds from the start to the saved end; 0: the year 9999
        int runs;
        bool warned;
    };
    // 300 and 301 sit on both sides of the limit: an end exactly one duration away is accepted
    // silently, one second more is cut to 300 and reported.
    const Case cases[] = {
        {"an end in the year 9999", 0, 300, true},
        {"one second too far", 301, 300, true},
        {"exactly the duration", 300, 300, false},
        {"some of it left", 120, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameFixture game;
        const engine::DateTime now = game.clock.Now();
        // The last save lies 10 s before the start, so the time left at the save is longer than
        // the time left now. An end 300 s away would give 310 s there, which is why the damage
        // boost time needs its own cap, checked below.
        game.store.SetString("time", engine::FormatDateTime(now.AddSeconds(-10)));
        game.store.SetString("boost_boost_x2", c.endIn == 0 ? std::string("9999-12-31T23:59:59+00:00")
                                                            : engine::FormatDateTime(now.AddSeconds(c.endIn)));
        test_support::LogCapture logs;
        game.StartIdle();
        EXPECT_EQ(logs.HasWarningWith("'boost_boost_x2'"), c.warned) << logs.All();
        EXPECT_EQ(BoostManager::instance->GetBoostTime("boost_x2"), c.runs);
        EXPECT_LE(BoostManager::instance->GetDamageBoostTime(), 300) << "the seconds left at the save, capped too";
        EXPECT_EQ(Global::instance->GetGoldPrice(), 10);
        // Runs exactly the allowed time, so a boost still following the uncut end would be active
        // here.
        game.clock.Advance(c.runs);
        EXPECT_EQ(BoostManager::instance->GetBoostTime("boost_x2"), 0);
        EXPECT_EQ(Global::instance->GetGoldPrice(), 5) << "over after its duration at most";
        game.engine.AppQuit();
        const auto saved = engine::ParseDateTime(std::get<std::string>(game.store.Saved().at("boost_boost_x2")));
        ASSERT_TRUE(saved.has_value());
        // Had the original far end been written back, the next start would grant another 300 s. An
        // end at or before the quit shows that the shortened one was saved.
        EXPECT_LE(saved->SecondsSince(game.clock.Now()), 0) << "the save holds the end it ran to";
    }
}

// The clock set back while a boost runs takes the end back with it; set back after the boost
// ended, it does not start it again; forward, it uses the boost up.
TEST_F(BoostTest, SettingTheClockBackNeverStretchesABoost) {
    B().ActivateBoost("boost_x2");
    clock.Advance(100);
    ASSERT_EQ(B().GetBoostTime("boost_x2"), 200);
    clock.Advance(-3600);
    // Subtracting the new time from the old end would give 200 + 3600 = 3800 s. The end has to
    // move back by the same hour to keep 200.
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 200) << "an hour back: the 200 s it had";
    EXPECT_EQ(Global::instance->GetGoldPrice(), 10);
    clock.Advance(50);
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 150);
    engine.AppQuit();
    const auto saved = engine::ParseDateTime(std::get<std::string>(store.Saved().at("boost_boost_x2")));
    ASSERT_TRUE(saved.has_value());
    // The next start knows only what was saved, so the moved end has to reach the store; the old
    // one would be an hour too late.
    EXPECT_EQ(saved->SecondsSince(clock.Now()), 150) << "the save holds the moved end";
    clock.Advance(150);
    // The boost is seen to be over before the clock goes back a day. From then on an end that lies
    // in the future again must not revive it.
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 0);
    clock.Advance(-86'400);
    EXPECT_LE(B().GetBoostTime("boost_x2"), 0) << "a day back after the end: still over";
    EXPECT_EQ(Global::instance->GetGoldPrice(), 5);

    B().ActivateBoost("boost_x2");
    clock.Advance(-60);
    // The price is asked before the time left, so this first look after the jump comes through
    // GetGoldPrice. It must cope with the moved clock without GetBoostTime having been called.
    EXPECT_EQ(Global::instance->GetGoldPrice(), 10) << "the gold price sees the same clock";
    EXPECT_EQ(B().GetBoostTime("boost_x2"), 300);
    clock.Advance(3600);
    EXPECT_LE(B().GetBoostTime("boost_x2"), 0) << "forward, the boost is used up";
}

// Between two runs: a clock earlier than the last save gives back none of the time the boost ran.
TEST(BoostClock, AClockSetBackBeforeTheNextStartKeepsWhatWasLeftAtTheSave) {
    // ranBeforeQuit may be longer than the 300 s duration, which stands for a boost that ended
    // before the game was closed.
    struct Case {
        const char* what;
        std::int64_t ranBeforeQuit;  // of its 300 s
        int leftAtNextStart;         // an hour earlier than the quit
    };
    const Case cases[] = {
        {"40 s used", 40, 260},
        {"used up before the quit", 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto first = std::make_unique<GameFixture>();
        first->StartIdle();
        test_support::ReplaceAdController(first->engine);
        first->engine.RunFrame();
        BoostManager::instance->ActivateBoost("boost_x2");
        // Nothing asks for the time left between this step and the quit, so saving has to take
        // account of the time that has passed by itself.
        first->clock.Advance(c.ranBeforeQuit);
        first->engine.AppQuit();
        const engine::DateTime quitAt = first->clock.Now();

        GameFixture next;
        next.CopySaveFrom(first->store);
        first.reset();
        // For the first row the plain difference would be 260 + 3600 = 3860 s, and a cap at the
        // duration would still give 300. The expected 260 needs the time left to be measured at
        // the save.
        next.clock.Set(quitAt.AddSeconds(-3600));
        next.StartIdle();
        // A boost that is over may report a negative time, so it is raised to 0 before comparing.
        EXPECT_EQ(std::max(BoostManager::instance->GetBoostTime("boost_x2"), 0), c.leftAtNextStart);
        EXPECT_EQ(Global::instance->GetGoldPrice(), c.leftAtNextStart > 0 ? 10 : 5);
        next.clock.Advance(c.leftAtNextStart);
        EXPECT_LE(BoostManager::instance->GetBoostTime("boost_x2"), 0);
    }
}

TEST(BoostTexts, MinutesAndSecondsWithinTheHour) {
    // The argument is in seconds, whatever the method's name says. Whole hours are dropped: 3725 s
    // is 1 h 2 min 5 s and shows 02:05, and 3600 s shows 00:00, the same as no time left.
    const std::pair<int, const char*> cases[] = {{3725, "02:05"}, {300, "05:00"}, {59, "00:59"}, {3600, "00:00"}, {0, "00:00"}};
    for (const auto& [sec, text] : cases) EXPECT_EQ(BoostManager::MillisToStringTime(sec), text) << sec;
}

TEST(BoostRecords, MalformedRecordsAreSkippedWithTheirPlaceNamed) {
    test_support::LogCapture logs;
    // Only the first record is usable. The others have an empty type, a negative duration, text in
    // place of a number, and a plain string in place of an object; none of them may stop the
    // reading of the rest.
    const auto records = ParseBoostRecords(R"([
        {"type": "boost_x2", "duration": 300, "multiplier": 2, "title": "GOLD x2"},
        {"type": "", "duration": 10, "multiplier": 2},
        {"type": "boost_x3", "duration": -5, "multiplier": 3},
        {"type": "boost_x4", "duration": 60, "multiplier": "four"},
        "nonsense"
    ])", "boosts.json");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, "boost_x2");
    EXPECT_EQ(records[0].duration, 300);
    EXPECT_EQ(records[0].multiplier, 2);
    EXPECT_EQ(records[0].title, "GOLD x2");
    // Places are counted from 1, so the first bad record, at index 1, is reported as record 2.
    for (const char* where : {"record 2", "record 3", "record 4", "record 5"})
        EXPECT_TRUE(logs.HasWarningWith(std::string("boosts.json: ") + where)) << where << "\n" << logs.All();
    // Text that is not JSON at all gives an empty list and a warning with the file's name, not an
    // exception.
    EXPECT_TRUE(ParseBoostRecords("{not json", "x.json").empty());
    EXPECT_TRUE(logs.HasWarningWith("x.json"));
}

}  // namespace
