// The roster keeper: levels and cooldowns from the save and back, the fight start, hit points and
// rewards, the countdown's text, and what it makes of records and saves it cannot trust.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/big_integer.h"
#include "boss/boss_box_so.h"
#include "boss/global_boss_manager.h"
#include "core/game_event.h"
#include "core/global.h"
#include "engine/render/looks.h"
#include "engine/services/datetime.h"
#include "engine/store/save_request.h"
#include "scenes/looks.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

using test_support::GameFixture;

// Valid once "Idle" has been loaded, since the keeper comes with that scene. The instance is
// looked up on each call, so no reference to a keeper from an earlier game is held.
GlobalBossManager& Roster() { return *GlobalBossManager::instance; }

// Reads what has reached the save, not the keeper's live values. A missing key and a value of
// another type both give "(none)", which cannot be mistaken for a date in a failed comparison.
std::string SavedText(const GameFixture& game, const std::string& key) {
    const auto found = game.store.Saved().find(key);
    if (found == game.store.Saved().end() || !std::holds_alternative<std::string>(found->second)) return "(none)";
    return std::get<std::string>(found->second);
}

// Gives -1 when the key is missing or holds something other than an integer. Levels start at 1, so
// -1 can also serve as proof that nothing was saved.
std::int64_t SavedInt(const GameFixture& game, const std::string& key) {
    const auto found = game.store.Saved().find(key);
    if (found == game.store.Saved().end() || !std::holds_alternative<std::int64_t>(found->second)) return -1;
    return std::get<std::int64_t>(found->second);
}

// Uses the same format as the keeper's end times, so a cooldown's end can be compared as text,
// both in memory and in the save.
std::string In(const GameFixture& game, int seconds) { return engine::FormatDateTime(game.clock.Now().AddSeconds(seconds)); }

// The fixture is a base class, so the tests use its engine, clock, store and analytics by their
// bare names and pass *this to the helpers above. Each test gets a game of its own.
class RosterKeeper : public ::testing::Test, protected GameFixture {};

TEST_F(RosterKeeper, AFirstStartHasEveryBossAtLevelOneAndReady) {
    StartIdle();
    ASSERT_GE(Roster().bosses.size(), 5u) << "data/bosses.json holds the roster";
    for (const BossBoxSO& boss : Roster().bosses) {
        EXPECT_EQ(Roster().GetBossLevel(boss.name), 1) << boss.name;
        // A default end equal to the present moment leaves no time, so a boss without a saved
        // cooldown needs no special case to be ready.
        EXPECT_LE(Roster().GetBossTimer(boss.name), 0) << boss.name;
        EXPECT_EQ(Roster().bossTimers.at(boss.name), engine::FormatDateTime(clock.Now())) << "the default end is now";
    }
    EXPECT_EQ(Roster().GetBossTimer("Nobody"), 0) << "a name without a cooldown has none";
}

TEST_F(RosterKeeper, ASecondLoadOfIdleKeepsTheFirstKeeperAndItsState) {
    StartIdle();
    GlobalBossManager* first = GlobalBossManager::instance;
    // The raised level marks the first keeper's state. If the second load replaced the keeper or
    // read its state afresh, Orange would be back at level 1.
    first->IncreaseBossLevel("Orange");
    StartIdle();
    EXPECT_EQ(GlobalBossManager::instance, first);
    EXPECT_EQ(engine.FindObjectsOfType<GlobalBossManager>().size(), 1u);
    EXPECT_EQ(Roster().GetBossLevel("Orange"), 2);
    // One subscription: one fight start reports once.
    GameEvent::current->startBossFight("Orange");
    // A second keeper that had subscribed before giving way would not show in the object count
    // above, but it would make this one fight start report twice.
    int starts = 0;
    const engine::AnalyticsParam fightName{"level_name", std::string("Orange_boss")};
    for (const auto& event : analytics.Events())
        starts += event.name == "level_start" && std::find(event.params.begin(), event.params.end(), fightName) != event.params.end();
    EXPECT_EQ(starts, 1);
}

TEST_F(RosterKeeper, AFightStartCoolsTheBossDownMakesItActiveReportsAndAsksForASave) {
    StartIdle();
    // The level, the extra life and the active boss are first given values that differ from the
    // expected outcome, so each check below proves a change or, for level 2, that the report
    // carries the real level and not the default.
    Roster().IncreaseBossLevel("Orange");
    Global::instance->extraLife = true;
    Global::instance->activeBoss = "Green";
    const int sendsBefore = analytics.SendCount();

    GameEvent::current->startBossFight("Orange");

    const BossBoxSO& orange = *Roster().Find("Orange");
    EXPECT_EQ(Roster().GetBossTimer("Orange"), orange.timer) << "the whole cooldown, from the start";
    EXPECT_EQ(Roster().bossTimers.at("Orange"), In(*this, orange.timer));
    EXPECT_EQ(Global::instance->activeBoss, "Orange");
    EXPECT_FALSE(Global::instance->extraLife) << "a new fight has its extra life again";
    EXPECT_EQ(Roster().startBossFightTime, clock.Now());

    // The report must be the newest event. The send count and the empty pending list below then
    // show that it has gone out and is not waiting for a later batch.
    const engine::AnalyticsEvent& report = analytics.Events().back();
    EXPECT_EQ(report.name, "level_start");
    const engine::AnalyticsParams expected{{"level_number", std::int32_t{2}},
                                           {"level_name", std::string("Orange_boss")},
                                           {"level_type", std::string("boss")}};
    EXPECT_EQ(report.params, expected);
    EXPECT_GT(analytics.SendCount(), sendsBefore) << "sent at once";
    EXPECT_TRUE(analytics.PendingEvents().empty());

    // A fight start does not write the save itself; it leaves a request with its reason. The test
    // takes the request and then calls Save, as the app would after the frame.
    ASSERT_EQ(engine.Extension<engine::SaveRequest>().Take(), "a boss fight") << "the fight start asks for a save";
    engine.Save();  // the app's save after the frame
    EXPECT_EQ(SavedText(*this, "boss_timer_Orange"), In(*this, orange.timer));
    EXPECT_EQ(SavedInt(*this, "boss_Orange"), 2);

    // Checks both sides of the end: one second before it the boss still cools down with 1 left,
    // and at the end itself the remaining time is 0, which counts as ready.
    clock.Advance(orange.timer - 1);
    EXPECT_EQ(Roster().GetBossTimer("Orange"), 1);
    clock.Advance(1);
    EXPECT_EQ(Roster().GetBossTimer("Orange"), 0) << "over at its end";
}

TEST_F(RosterKeeper, HitPointsAndRewardsFollowTheLevel) {
    StartIdle();
    // A roster of the test's own keeps the expected sums apart from the authored data. Hit points
    // are baseHp × reqLevel × level, and the reward is a tenth of them: Ogre at level 3 has 500 ×
    // 12 × 3 = 18000 and pays 1800.
    Roster().bosses = {BossBoxSO{"Ogre", "boss_red", 600, 12, 500, true}, BossBoxSO{"Imp", "boss_green", 60, 1, 15, true}};
    struct Case {
        const char* boss;
        int level;
        std::int64_t hp;
        std::int64_t reward;
    };
    const Case cases[] = {
        {"Ogre", 1, 6000, 600},  // 500 × 12 × 1
        {"Ogre", 3, 18000, 1800},
        {"Imp", 1, 15, 1},  // a tenth, truncated
        {"Imp", 2, 30, 3},
    };
    for (const Case& c : cases) {
        // The level is set for each case because the win below raises it. Clearing the money as
        // well makes the amount afterwards equal to this one reward.
        Roster().bossData[c.boss] = c.level;
        EXPECT_EQ(Roster().GetBossHp(c.boss), FromInt64(c.hp)) << c.boss << " " << c.level;
        Global::instance->money = 0;
        Roster().IncreaseBossLevel(c.boss);
        // For Imp at level 1 the reward is 15 / 10 = 1. Had the level risen before the payment, it
        // would be 30 / 10 = 3, so this check also fixes the order of the two steps.
        EXPECT_EQ(Global::instance->money, FromInt64(c.reward)) << "paid from the level won, before it rises";
        EXPECT_EQ(Roster().GetBossLevel(c.boss), c.level + 1);
    }
    // At the highest level a win must not raise the number further: the load treats a saved level
    // above this limit as unreadable and would put the boss back to level 1.
    Roster().bossData["Ogre"] = GlobalBossManager::kMaxBossLevel;
    Roster().IncreaseBossLevel("Ogre");
    EXPECT_EQ(Roster().GetBossLevel("Ogre"), GlobalBossManager::kMaxBossLevel) << "a win at the top stays there";
    test_support::LogCapture logs;
    // An unknown name gives zero hit points and a warning with the name in it, so a misspelt boss
    // can be found from the log.
    EXPECT_EQ(Roster().GetBossHp("Nobody"), 0);
    EXPECT_TRUE(logs.HasWarningWith("Nobody"));
}

TEST(RosterTexts, TheCountdownReadsHoursMinutesAndSecondsWithoutWrappingTheHours) {
    // The input is in seconds. 90061 is 25 hours, 1 minute and 1 second, and the hours run on past
    // a day; 360000 takes three digits for its 100 hours. A negative time reads as zero.
    const std::pair<int, const char*> cases[] = {{59, "00:00:59"}, {3605, "01:00:05"}, {90061, "25:01:01"},
                                                 {0, "00:00:00"}, {360000, "100:00:00"}, {-5, "00:00:00"}};
    for (const auto& [sec, text] : cases) EXPECT_EQ(GlobalBossManager::MillisToStringTime(sec), text) << sec;
}

TEST(RosterTexts, ARemainingTimeCountsWholeSecondsTowardZero) {
    // The fraction is dropped toward zero, so 1.99 gives 1 and -0.6 gives 0 rather than -1. A
    // value too large for an int, such as 1e12, is held at the int's maximum, since a plain cast
    // of it would be undefined in C++.
    const std::pair<double, int> cases[] = {{0.6, 0}, {0.0, 0}, {1.0, 1}, {1.99, 1}, {-0.6, 0}, {-1.5, -1}, {1e12, std::numeric_limits<int>::max()}};
    for (const auto& [left, whole] : cases) EXPECT_EQ(GlobalBossManager::WholeSecondsLeft(left), whole) << left;
}

TEST(RosterSave, ALevelWonAndThenAQuitWithoutThePauseIsThereAtTheNextStart) {
    // Held by pointer so that the first game can be ended in the middle of the test, before the
    // second one starts.
    auto first = std::make_unique<GameFixture>();
    first->StartIdle();
    GlobalBossManager::instance->IncreaseBossLevel("Orange");
    GameEvent::current->startBossFight("Green");  // saves both levels as they stand
    GlobalBossManager::instance->IncreaseBossLevel("Green");  // the win: only the quit saves it
    first->engine.AppQuit();
    EXPECT_EQ(SavedInt(*first, "boss_Orange"), 2);
    EXPECT_EQ(SavedInt(*first, "boss_Green"), 2) << "the win after the fight start's save reaches the save at the quit";

    GameFixture next;
    next.CopySaveFrom(first->store);
    // The second clock starts 100 seconds after the first one stopped, which stands for the time
    // the game was closed. The cooldown is saved as an end time, so that time has to count.
    next.clock.Set(first->clock.Now().AddSeconds(100));
    // The first game must be gone before the next one loads "Idle": both would share the static
    // keeper and bus, and a keeper already in place is kept on a new load. The save has been
    // copied before this.
    first.reset();
    next.StartIdle();
    EXPECT_EQ(GlobalBossManager::instance->GetBossLevel("Orange"), 2);
    EXPECT_EQ(GlobalBossManager::instance->GetBossLevel("Green"), 2);
    EXPECT_EQ(GlobalBossManager::instance->GetBossTimer("Green"), GlobalBossManager::instance->Find("Green")->timer - 100)
        << "the cooldown ran on while the game was closed";
}

TEST(RosterSave, AGoingToTheBackgroundSavesAndComingBackDoesNot) {
    GameFixture game;
    game.StartIdle();
    GlobalBossManager::instance->IncreaseBossLevel("Orange");
    // False means coming back and true means leaving. The same raised level is looked for after
    // both calls, so the -1 comes from the missing save and not from a missing change.
    game.engine.AppPause(false);
    EXPECT_EQ(SavedInt(game, "boss_Orange"), -1) << "coming back saves nothing";
    game.engine.AppPause(true);
    EXPECT_EQ(SavedInt(game, "boss_Orange"), 2);
}

TEST(RosterSave, AnUnreadableCooldownCountsAsReadyWithAWarningAndTheNextSaveMendsIt) {
    for (const char* bad : {"tomorrow", "", "01/05/2026 12:00:00", "2026-13-01T00:00:00+00:00"}) {
        GameFixture game;
        game.store.SetString("boss_timer_Orange", bad);
        game.store.Flush();
        // The capture has to exist before StartIdle, because the saved cooldown is read while the
        // scene loads.
        test_support::LogCapture logs;
        game.StartIdle();
        // The frames give the keeper and the cards a chance to read the cooldown again. The count
        // below must still be exactly 1, so the bad text has to be replaced once it has been
        // reported.
        game.engine.RunFrames(3);
        EXPECT_EQ(GlobalBossManager::instance->GetBossTimer("Orange"), 0) << bad;
        EXPECT_EQ(logs.Count("warning", {"boss_timer_Orange"}), 1) << "once, not every frame: " << bad << "\n" << logs.All();
        game.engine.AppQuit();
        const std::string mended = SavedText(game, "boss_timer_Orange");
        // Parsing comes first, so that a failure tells text that is still unreadable apart from a
        // readable but wrong time. The clock has not moved, so the mended end equals the present
        // moment.
        EXPECT_TRUE(engine::ParseDateTime(mended).has_value()) << bad << " -> " << mended;
        EXPECT_EQ(mended, engine::FormatDateTime(game.clock.Now())) << "ready: its end is now";
    }
}

TEST(RosterSave, ACooldownEndingFurtherAwayThanItsTimerCountsTheTimerAndCountsDown) {
    struct Case {
        const char* why;
        std::int64_t ahead;  // seconds from now to the planted end
    };
    // The second case is 86,700 seconds away: a day by which the clock was set back, plus 300
    // seconds. Both ends lie further off than a cooldown of this boss can last, so both are cut to
    // its timer.
    const Case cases[] = {{"a planted far date", 400LL * 24 * 3600}, {"the clock set back a day", 24 * 3600 + 300}};
    for (const Case& c : cases) {
        GameFixture game;
        game.store.SetString("boss_timer_Orange", engine::FormatDateTime(game.clock.Now().AddSeconds(c.ahead)));
        game.store.Flush();
        test_support::LogCapture logs;
        game.StartIdle();
        const int timer = GlobalBossManager::instance->Find("Orange")->timer;
        EXPECT_EQ(GlobalBossManager::instance->GetBossTimer("Orange"), timer) << c.why;
        EXPECT_TRUE(logs.HasWarningWith("Orange")) << logs.All();
        // This tells a shortened end from a limit applied at every reading. With such a limit the
        // answer would stay at the full timer until the far date came near; with the end moved
        // once, 200 seconds later it is timer - 200.
        game.clock.Advance(200);
        EXPECT_EQ(GlobalBossManager::instance->GetBossTimer("Orange"), timer - 200) << "it counts down: " << c.why;
        game.engine.AppQuit();
        EXPECT_EQ(SavedText(game, "boss_timer_Orange"), engine::FormatDateTime(game.clock.Now().AddSeconds(timer - 200)))
            << "the save holds the end it counts: " << c.why;
    }
    // A cooldown the game itself started is never shortened.
    GameFixture game;
    // The border case: a cooldown just started ends exactly one timer away, which must not count
    // as too far.
    game.StartIdle();
    GameEvent::current->startBossFight("Orange");
    EXPECT_EQ(GlobalBossManager::instance->GetBossTimer("Orange"), GlobalBossManager::instance->Find("Orange")->timer);
}

TEST(RosterSave, ALevelTheGameNeverWritesIsLevelOneWithAWarning) {
    struct Case {
        engine::StoredValue stored;
        const char* why;
    };
    // The integers are spelled as std::int64_t so that they are stored as the type the save uses
    // for levels, while 2.5 goes in as a floating-point value. The first three cases fail by
    // range, the last by type.
    const Case cases[] = {{std::int64_t{0}, "zero"}, {std::int64_t{-4}, "negative"},
                          {std::int64_t{GlobalBossManager::kMaxBossLevel + 1}, "past the top"},
                          {2.5, "not a whole number"}};
    for (const Case& c : cases) {
        GameFixture game;
        // PutRaw plants the value as it is, so the store can hold levels that the game does not
        // write.
        game.store.PutRaw("boss_Orange", c.stored);
        test_support::LogCapture logs;
        game.StartIdle();
        EXPECT_EQ(GlobalBossManager::instance->GetBossLevel("Orange"), 1) << c.why;
        EXPECT_TRUE(logs.HasWarningWith("boss_Orange")) << c.why << "\n" << logs.All();
    }
    // The highest level itself is accepted, which sets the border: kMaxBossLevel loads as it is,
    // and one more falls back to level 1.
    GameFixture game;
    game.store.PutRaw("boss_Orange", std::int64_t{GlobalBossManager::kMaxBossLevel});
    game.StartIdle();
    EXPECT_EQ(GlobalBossManager::instance->GetBossLevel("Orange"), GlobalBossManager::kMaxBossLevel);
}

TEST(RosterRecords, MalformedRecordsAreSkippedWithTheirPlaceNamed) {
    test_support::LogCapture logs;
    // Records 2 to 6 have a bad name, timer, reqLevel, baseHp and enabled in turn. Record 7
    // repeats the name Orange, record 8 has a slash, which separates the parts of a card's path,
    // and record 10 is not an object. Records 1 and 9 remain.
    const auto records = ParseBossRecords(R"([
        {"name": "Orange", "image": "boss_orange", "timer": 600, "reqLevel": 5, "baseHp": 1500},
        {"name": "", "image": "boss_green", "timer": 600, "reqLevel": 5, "baseHp": 10},
        {"name": "Green", "image": "boss_green", "timer": -1, "reqLevel": 5, "baseHp": 10},
        {"name": "Green", "image": "boss_green", "timer": 60, "reqLevel": 0, "baseHp": 10},
        {"name": "Green", "image": "boss_green", "timer": 60, "reqLevel": 5, "baseHp": "lots"},
        {"name": "Green", "image": "boss_green", "timer": 60, "reqLevel": 5, "baseHp": 10, "enabled": "no"},
        {"name": "Orange", "image": "boss_red", "timer": 60, "reqLevel": 9, "baseHp": 10},
        {"name": "Dark/Side", "image": "boss_black", "timer": 60, "reqLevel": 9, "baseHp": 10},
        {"name": "Black", "image": "boss_black", "timer": 60, "reqLevel": 30, "baseHp": 10, "enabled": false},
        7
    ])", "bosses.json");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Orange");
    // The value 1500 belongs to the first Orange record; the later one has 10, so a repeated name
    // does not overwrite the boss already read.
    EXPECT_EQ(records[0].baseHp, 1500);
    EXPECT_TRUE(records[0].enabled) << "enabled when absent";
    EXPECT_EQ(records[1].name, "Black");
    EXPECT_FALSE(records[1].enabled);
    // Places are counted from 1 in the order of the file, skipped records included, so the number
    // in a warning leads straight to the record. Number 9 is left out because it is valid, though
    // disabled.
    for (int record = 2; record <= 8; ++record)
        EXPECT_TRUE(logs.HasWarningWith("bosses.json: record " + std::to_string(record))) << record << "\n" << logs.All();
    EXPECT_TRUE(logs.HasWarningWith("bosses.json: record 10"));
    // A document that is not an array gives an empty roster and a warning naming its source, and
    // so does a file that cannot be opened. Neither throws.
    EXPECT_TRUE(ParseBossRecords("{\"name\": \"Orange\"}", "x.json").empty());
    EXPECT_TRUE(logs.HasWarningWith("x.json"));
    EXPECT_TRUE(LoadBossRecords("/nowhere/bosses.json").empty());
    EXPECT_TRUE(logs.HasWarningWith("/nowhere/bosses.json"));
}

TEST(RosterRecords, TheAuthoredRosterSuitsTheEarlyGame) {
    test_support::LogCapture logs;
    const auto roster = LoadBossRecords(std::filesystem::path(BEAMFALL_SOURCE_DIR) / "data" / "bosses.json");
    // A record that cannot be used is skipped with a warning, so no warnings means that the roster
    // below holds everything the file lists.
    EXPECT_EQ(logs.Count("warning"), 0) << logs.All();
    ASSERT_GE(roster.size(), 5u);
    // Filled by the same registration that the scenes use, so a picture name missing here would
    // have no look on the card either.
    engine::LookRegistry looks;
    scenes::RegisterLooks(looks);
    int disabled = 0;
    int lastReq = 0;
    for (const BossBoxSO& boss : roster) {
        EXPECT_TRUE(looks.Has(boss.image)) << boss.name << "'s picture " << boss.image << " is a look";
        // Equal requirements may follow each other, but a lower one may not come after a higher
        // one. Cards are laid out in file order, so this keeps the bosses that open first at the
        // top.
        EXPECT_GE(boss.reqLevel, lastReq) << "the roster opens in its display order";
        lastReq = boss.reqLevel;
        EXPECT_GE(boss.timer, 5 * 60) << boss.name;
        EXPECT_LE(boss.timer, 2 * 3600) << boss.name << ": a cooldown a player waits out within a session";
        // A coming-soon boss may ask for a later stage than 20, since its card cannot start a
        // fight. The order, picture and cooldown checks still apply to it.
        if (boss.enabled) {
            EXPECT_LE(boss.reqLevel, 20) << boss.name << " opens within the first hours";
        }
        disabled += boss.enabled ? 0 : 1;
    }
    // Reading the front relies on the size assertion above. The first record has to be an enabled
    // one with a low requirement, because a new player's first fight depends on it.
    EXPECT_EQ(roster.front().name, "Orange") << "the game's first active boss";
    EXPECT_TRUE(roster.front().enabled);
    EXPECT_LE(roster.front().reqLevel, 5) << "the first fight comes with the first stages";
    EXPECT_GE(disabled, 1) << "one coming-soon card";
}

}  // namespace
