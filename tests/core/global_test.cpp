// The game state: first run, the stage formulas, money, the idle upgrades, the save and its bad
// values, stage changes with their exact reports and bus events, and the "Idle" scene's long-lived objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "base/big_integer_formatter.h"
#include "core/game_event.h"
#include "core/global.h"
#include "core/killable_ball.h"
#include "engine/store/save_request.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"
#include "income/boost_manager.h"
#include "income/offline_manager.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsParams;
using test_support::GameFixture;

// The parse result is dereferenced without a check, so `text` must be a plain decimal literal that
// ParseDecimal accepts. It serves for expected values that may not fit an int.
BigInteger Big(const char* text) { return *ParseDecimal(text); }

// A ball stand-in that records how it was told to die.
class FakeBall : public engine::Component, public KillableBall {
public:
    // Borrowed, and must be set before the ball is told to die. The balls and the listener of a
    // test write into the same string, so the text also shows the order between deaths and bus
    // events.
    std::string* log = nullptr;
    // The two deaths append different words, so a test can tell balls that paid out from balls
    // that were only removed.
    void InstantDeath() override { *log += "die-with-payout;"; }
    void InstantDeathWithoutReward() override { *log += "vanish;"; }
};

// Records the stage events, in order, into one text.
class StageListener : public engine::Component {
public:
    // Points at the same string the fake balls write to, and must be set before the first event
    // arrives.
    std::string* log = nullptr;
    // Dereferences GameEvent::current, so the listener has to start after the game has created its
    // event bus. That is why the tests add it after StartIdle.
    void OnStart() override {
        GameEvent::current->onStageLevelUp.Subscribe(this, &StageListener::onStageLevelUp);
        GameEvent::current->onMaxStageLevelUp.Subscribe(this, &StageListener::onMaxStageLevelUp);
        GameEvent::current->onMoneyIncrease.Subscribe(this, &StageListener::onMoneyIncrease);
    }
    // On teardown the bus may already be gone, in which case there is nothing left to unsubscribe
    // from. Otherwise each subscription made in OnStart is undone with the same object and method.
    void OnDestroy() override {
        if (!GameEvent::current) return;
        GameEvent::current->onStageLevelUp.Unsubscribe(this, &StageListener::onStageLevelUp);
        GameEvent::current->onMaxStageLevelUp.Unsubscribe(this, &StageListener::onMaxStageLevelUp);
        GameEvent::current->onMoneyIncrease.Unsubscribe(this, &StageListener::onMoneyIncrease);
    }
    // Each handler ends its entry with a semicolon, so several events in a row stay readable as
    // one text, such as "stage 7;max 7;".
    void onStageLevelUp(int stage) { *log += "stage " + std::to_string(stage) + ";"; }
    void onMaxStageLevelUp(int stage) { *log += "max " + std::to_string(stage) + ";"; }
    void onMoneyIncrease() { *log += "money;"; }
};

// Tries the string, then the 32-bit integer, and takes what is left as a bool. A value holding
// some further alternative would make std::get throw, so a new analytics type needs its own branch
// here.
std::string Describe(const engine::AnalyticsValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return std::get<bool>(v) ? "true" : "false";
}

// "event(name=value,...)" for each event, so whole sequences compare at once.
std::vector<std::string> Describe(std::span<const AnalyticsEvent> events) {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : events) {
        // An event named "level_up" with the one parameter level=7 becomes "level_up(level=7)".
        // The parameters keep their order, so a reordering fails a comparison just as a wrong
        // value does.
        std::string text = e.name + "(";
        for (std::size_t i = 0; i < e.params.size(); ++i)
            text += (i ? "," : "") + e.params[i].name + "=" + Describe(e.params[i].value);
        out.push_back(text + ")");
    }
    return out;
}

// Builds the expected text in the format Describe gives, with the stage used both as the number
// and inside the name: 7 gives "level_number=7,level_name=7_stage". The default "easy" holds up to
// stage 20, which covers the stages passed here.
std::string StartOf(int stage, const char* diff = "easy") {
    return "level_start(level_number=" + std::to_string(stage) + ",level_name=" + std::to_string(stage) +
           "_stage,level_diff=" + diff + ",level_loop=0,level_random=0,level_type=normal)";
}

// Each test gets its own fixture, and so its own engine, store, clock and analytics. A test that
// needs a saved state must write and flush it before StartIdle, because the game reads its save
// while starting.
class GlobalTest : public ::testing::Test, protected GameFixture {
protected:
    // Looks the instance up on each call instead of keeping a reference. It is valid only once
    // StartIdle has created the state.
    Global& G() { return *Global::instance; }
    // The one text shared by the fake balls and the listener of a test.
    std::string log;

    // Call it after StartIdle. A count of 0 adds the listener alone, for tests that care about
    // events but not about balls.
    void AddFakeBalls(int count) {
        for (int i = 0; i < count; ++i) engine.CreateObject("Ball").AddComponent<FakeBall>().log = &log;
        engine.CreateObject("Listener").AddComponent<StageListener>().log = &log;
        // The frame lets the listener's OnStart run, without which it would hear nothing. The
        // clear after it drops whatever was recorded during setup, so the log holds only what the
        // test itself causes.
        engine.RunFrame();
        log.clear();
    }
    // `from` is the event count taken before the action under test, so the start event sent by
    // StartIdle is left out. It must not be larger than the present count, as subspan requires.
    std::vector<std::string> NewEvents(std::size_t from) {
        return Describe(std::span(analytics.Events()).subspan(from));
    }
};

TEST_F(GlobalTest, FirstRunWithAnEmptySave) {
    StartIdle();
    ASSERT_NE(Global::instance, nullptr);
    EXPECT_EQ(G().globalStage, 1);
    EXPECT_EQ(G().globalMaxStage, 1);
    EXPECT_EQ(G().money, 0);
    EXPECT_TRUE(G().vibrationEnabled);
    EXPECT_EQ(G().activeLaser, "regular");
    // The same 35 that GetBallHpByLevel gives for stage 1, so the state and the formula agree from
    // the start.
    EXPECT_EQ(G().rockHp, 35);
    EXPECT_EQ(G().GetGoldPrice(), 5);
    EXPECT_EQ(G().GetLaserDamage("regular"), 5);
    EXPECT_EQ(G().GetLaserToUnlock(), "blaster");
    EXPECT_EQ(engine.GetTime().TargetFrameRate(), 60);
    // Moves the ad network's time forward by its whole start-up delay. Initialization can only
    // complete here if it was already requested during StartIdle.
    ads.Tick(engine::TestAdNetworkDef{}.initDelay);
    EXPECT_TRUE(ads.IsInitialized()) << "the SDK was started with the key when the game was created";
    // "level_start" for stage 1, its six parameters in order, sent at once.
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(Describe(analytics.Events())[0], StartOf(1));
    EXPECT_EQ(analytics.SentEvents().size(), 1u);
}

TEST_F(GlobalTest, QuitWritesEveryPersistedKeyWithItsDefault) {
    StartIdle();
    // Quitting runs a save step, so Saved() then holds what the game wrote by itself; the test has
    // put nothing into the store.
    engine.AppQuit();
    const engine::StoredValues& saved = store.Saved();
    // The starting levels differ: "regular" and the two offline upgrades begin at 1, the other
    // lasers and the crystal chance at 0. Flags are stored as 64-bit integers and money as text,
    // and the comparison checks the type along with the value.
    const std::vector<std::pair<std::string, engine::StoredValue>> expected = {
        {"globalStage", std::int64_t{1}},   {"globalMaxStage", std::int64_t{1}}, {"lastMiniBossStage", std::int64_t{0}},
        {"money", std::string("0")},        {"activeLaser", std::string("regular")},
        {"crystal_drop_chance", std::int64_t{0}}, {"offline_time", std::int64_t{1}}, {"offline_productivity", std::int64_t{1}},
        {"regular", std::int64_t{1}},       {"regular_reset", std::int64_t{0}},  {"crit", std::int64_t{0}},
        {"crit_reset", std::int64_t{0}},    {"splash", std::int64_t{0}},         {"splash_reset", std::int64_t{0}},
        {"splash_open", std::int64_t{0}},   {"blaster", std::int64_t{0}},        {"blaster_reset", std::int64_t{0}},
        {"blaster_open", std::int64_t{0}},  {"charger", std::int64_t{0}},        {"charger_reset", std::int64_t{0}},
        {"charger_open", std::int64_t{0}},  {"vibration", std::int64_t{1}},      {"SwipeLaserGuide", std::int64_t{0}},
        {"BoomGuide", std::int64_t{0}},
    };
    for (const auto& [key, value] : expected) {
        const auto it = saved.find(key);
        // Stops the test before the iterator is dereferenced when a key is absent. The loop goes
        // over the expected keys only, so further keys in the save do not fail it.
        ASSERT_NE(it, saved.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    ASSERT_TRUE(saved.contains("time"));
    // The exact comparison works because the fake clock has not been advanced between the save and
    // this check.
    EXPECT_EQ(std::get<std::string>(saved.at("time")), engine::FormatDateTime(clock.Now()));
}

TEST_F(GlobalTest, SaveAndLoadRoundTripIncludingThirtyDigitMoney) {
    // Thirty digits are far beyond a 64-bit integer, which ends at about 19. A detour through a
    // built-in number type, on loading or on saving, would change the digits.
    const BigInteger money = Big("123456789012345678901234567890");
    store.SetString("money", ToDecimal(money));
    store.SetInt("globalStage", 12);
    store.SetInt("globalMaxStage", 14);
    store.SetString("activeLaser", "");
    store.SetInt("blaster", 3);
    store.SetInt("vibration", 0);
    store.SetInt("SwipeLaserGuide", 1);
    store.SetInt("BoomGuide", 1);
    // The values must be in the store before the game starts, since StartIdle is what reads them.
    store.Flush();
    StartIdle();
    EXPECT_EQ(G().money, money);
    EXPECT_EQ(G().globalStage, 12);
    EXPECT_EQ(G().activeLaser, "regular") << "an empty text reads as the first laser";
    // Level 3, as stored above, gives 300.
    EXPECT_EQ(G().GetLaserDamage("blaster"), 300);
    EXPECT_FALSE(G().vibrationEnabled);
    EXPECT_TRUE(G().SwipeLaserGuide) << "a finished swipe hint stays finished";
    EXPECT_TRUE(G().BoomGuide) << "a shown pointing hand stays shown";
    // Going to the background is a save step, so the loaded values must come back out unchanged,
    // with all thirty digits.
    engine.AppPause(true);
    EXPECT_EQ(std::get<std::string>(store.Saved().at("money")), "123456789012345678901234567890");
    EXPECT_EQ(std::get<std::int64_t>(store.Saved().at("globalMaxStage")), 14);
    // Makes the money in memory differ from the saved money. If the resume below did save, the
    // store would then hold "5" and the check would fail.
    G().money = 5;
    engine.AppPause(false);
    EXPECT_EQ(std::get<std::string>(store.Saved().at("money")), "123456789012345678901234567890")
        << "coming back from the background saves nothing";
}

// Each idle upgrade raises its own level and no other, and the next save writes it.
TEST_F(GlobalTest, EachIdleUpgradeRaisesItsOwnLevelOnly) {
    // Pairs a save key with the method that should raise it, so that a method wired to the wrong
    // level shows up.
    struct Case {
        const char* key;
        void (Global::*add)(int);
    };
    const Case cases[] = {
        {"crystal_drop_chance", &Global::AddDiamondChance},
        {"offline_time", &Global::AddOfflineTime},
        {"offline_productivity", &Global::AddOfflineProductivity},
    };
    for (const Case& c : cases) {
        // A new game for each case, separate from the one the test class inherits and never starts
        // here. Sharing one would carry the levels raised by one case into the next.
        GameFixture game;
        game.StartIdle();
        // Refers to the game of this pass only and must not outlive it.
        Global& g = *Global::instance;
        (g.*c.add)(3);
        // All three levels are checked for each case. With "offline_time" raised by 3, the
        // expected levels are 0 for the crystal chance, 1 + 3 = 4 for the time and 1 for the
        // productivity, because the offline upgrades start at 1.
        const std::string key = c.key;
        EXPECT_EQ(g.GetDataValue("crystal_drop_chance"), key == "crystal_drop_chance" ? 3 : 0) << key;
        EXPECT_EQ(g.GetOfflineTime(), key == "offline_time" ? 4 : 1) << key;
        EXPECT_EQ(g.GetOfflineProductivity(), key == "offline_productivity" ? 4 : 1) << key;
        // The pause triggers the save that the next check reads back from the store.
        game.engine.AppPause(true);
        EXPECT_EQ(game.store.Saved().at(key), engine::StoredValue{std::int64_t{g.GetDataValue(key)}}) << key;
    }
}

TEST_F(GlobalTest, BallHitPointsAndGoldPerStage) {
    // Pinned results of the formula. They are compared as big integers, and the calls are static,
    // so no game has to be started.
    const std::pair<int, const char*> hp[] = {{1, "35"},     {2, "238"},    {3, "290"},     {4, "374"},
                                              {5, "485"},    {10, "1802"},  {19, "19117"},  {20, "83668"},
                                              {21, "117135"}, {30, "2420143"}};
    for (const auto& [stage, value] : hp) EXPECT_EQ(Global::GetBallHpByLevel(stage), Big(value)) << stage;
    // Includes the small stages, where rounding matters most: 10, 12, 14 and 17 for stages 2 to 5.
    const std::pair<int, int> gold[] = {{1, 5}, {2, 10}, {3, 12}, {4, 14}, {5, 17}, {10, 42}, {20, 405}};
    for (const auto& [stage, value] : gold) EXPECT_EQ(Global::GetBaseGoldPrice(stage), value) << stage;
    // Stage 100,000: hit points of about 15,000 digits, computed exactly.
    EXPECT_EQ(Global::GetBallHpByLevel(100'000).get_str().size(), 14'615u);
}

TEST_F(GlobalTest, MiniBossStages) {
    StartIdle();
    // Stages 3 and 7 count as well as 10, 15 and 20, while 5 does not, so the rule is not simply
    // every fifth stage.
    for (int stage : {3, 7, 10, 15, 20}) EXPECT_TRUE(G().IsStageMiniBossStage(stage)) << stage;
    for (int stage : {1, 2, 5, 8, 9, 11, 12}) EXPECT_FALSE(G().IsStageMiniBossStage(stage)) << stage;
    // Recording stage 10 as the last mini-boss takes it out of the mini-boss stages, while the
    // later 15 still counts.
    G().SetLastMiniBossStage(10);
    EXPECT_FALSE(G().IsStageMiniBossStage(10));
    EXPECT_TRUE(G().IsStageMiniBossStage(15));
}

TEST_F(GlobalTest, SpendingMoreThanTheBalanceLeavesZeroAndStillAnnounces) {
    StartIdle();
    // No balls are needed, only the listener that records the money events.
    AddFakeBalls(0);
    G().AddMoney(100);
    // 100 - 250 would be -150, and the balance stops at 0 instead. The event is still raised, so
    // the log holds one "money;" for each of the two calls.
    G().AddMoney(-250);
    EXPECT_EQ(G().money, 0);
    EXPECT_EQ(log, "money;money;");
    G().AddDebugMoney();
    // The balance was 0, so the result is exactly the debug amount. It is past 32 bits, hence the
    // big integer.
    EXPECT_EQ(G().money, Big("999999999999"));
}

TEST_F(GlobalTest, LeavingForAnEarlierStage) {
    // The current and the highest stage are both 9, so the move to stage 5 below is a step back.
    store.SetInt("globalStage", 9);
    store.SetInt("globalMaxStage", 9);
    store.Flush();
    StartIdle();
    AddFakeBalls(2);
    // These 75 seconds on the stage come back as "time=75" in the finish event.
    clock.Advance(75);
    // StartIdle has already reported a stage start; counting it here keeps it out of NewEvents.
    const std::size_t before = analytics.Events().size();
    G().SetGlobalStage(5, true);
    const std::vector<std::string> expected = {
        "level_finish(level_number=4,level_name=4_stage,level_diff=easy,level_loop=0,level_random=0,level_type=normal,"
        "result=leave,time=75)",
        StartOf(5)};
    EXPECT_EQ(NewEvents(before), expected);
    EXPECT_EQ(analytics.PendingEvents().size(), 0u) << "the start is sent at once";
    // The balls are removed without a payout, and before the stage event goes out, so listeners
    // hear of stage 5 after the old balls were told to vanish. No "max" entry appears, since the
    // highest stage does not change.
    EXPECT_EQ(log, "vanish;vanish;stage 5;");
    EXPECT_EQ(G().globalStage, 5);
    // The value the formula gives for stage 5, so the hit points were recomputed along with the
    // stage.
    EXPECT_EQ(G().rockHp, 485);
    EXPECT_FALSE(engine.Extension<engine::SaveRequest>().Waiting()) << "only a new highest stage asks for a save";
}

TEST_F(GlobalTest, ANewHighestStage) {
    store.SetInt("globalStage", 6);
    store.SetInt("globalMaxStage", 6);
    store.Flush();
    StartIdle();
    AddFakeBalls(2);
    const std::size_t before = analytics.Events().size();
    // Taken after start-up, whose own stage start was already sent, so that the difference counts
    // the sends of this stage change alone.
    const int sendsBefore = analytics.SendCount();
    // Raises the highest stage from 6 to 7 and takes the current stage along with it.
    G().AddGlobalMaxStage();
    const std::vector<std::string> expected = {
        "level_finish(level_number=6,level_name=6_stage,level_diff=easy,level_loop=0,level_random=0,level_type=normal,"
        "result=win,time=0)",
        StartOf(7), "level_up(level=7)"};
    // The order matters: the finish of stage 6 comes before the start of stage 7, and "level_up"
    // comes last. As the start triggers the send, whatever is logged after it stays in the buffer.
    EXPECT_EQ(NewEvents(before), expected);
    EXPECT_EQ(analytics.SendCount(), sendsBefore + 1) << "only the start is sent at once";
    EXPECT_EQ(analytics.PendingEvents().size(), 1u) << "\"level_up\" waits in the buffer";
    // The reverse of leaving a stage: both stage events come first, and only then do the balls
    // die, this time with their payout. The game is therefore already on stage 7 when they are
    // told to die.
    EXPECT_EQ(log, "stage 7;max 7;die-with-payout;die-with-payout;");
    EXPECT_EQ(G().globalMaxStage, 7);
    EXPECT_EQ(G().globalStage, 7);
    // Take hands over the reason of the waiting request, so this checks both that a save was asked
    // for and why.
    EXPECT_EQ(engine.Extension<engine::SaveRequest>().Take(), "a new highest stage")
        << "the app saves the new highest stage once the frame is over";
}

TEST_F(GlobalTest, DifficultyTurnsHardAfterStageTwenty) {
    // Index 2 is the difficulty and index 1 the stage name, in the same order as in the event
    // text. Stage 20 is the last easy one and 21 the first hard one.
    EXPECT_EQ(Describe(Global::StageParams(20)[2].value), "easy");
    EXPECT_EQ(Describe(Global::StageParams(21)[2].value), "hard");
    EXPECT_EQ(Describe(Global::StageParams(12)[1].value), "12_stage");
}

TEST_F(GlobalTest, OnlyLoadingIdleRunsInitAgainAndOneGlobalStays) {
    StartIdle();
    // Kept to check at the end that the very same object survived the scene loads.
    Global* first = Global::instance;
    // A value that differs from the saved state. If loading "Idle" again replaced the object or
    // read the save anew, it would be lost.
    first->money = 321;
    StageListener& listener = engine.CreateObject("Listener").AddComponent<StageListener>();
    listener.log = &log;
    // Without this the listener would go with its scene and could not hear what the later loads
    // raise.
    listener.Object().MarkSurviveSceneLoads();
    // Lets the listener subscribe before the first scene change.
    engine.RunFrame();
    engine.LoadScene("Boss");
    engine.RunFrame();
    EXPECT_EQ(analytics.Events().size(), 1u) << "another scene does not report a stage start";
    EXPECT_EQ(log, "") << "nor refresh the money displays";
    engine.LoadScene("Idle");
    engine.RunFrame();
    // One start from StartIdle and one from loading "Idle" again. The "Boss" scene in between
    // added none.
    EXPECT_EQ(Describe(analytics.Events()), (std::vector<std::string>{StartOf(1), StartOf(1)}));
    EXPECT_EQ(log, "money;") << "Init refreshes the money displays of the new scene";
    // These objects outlive a scene change, so loading "Idle" a second time must not leave a
    // second set beside the first. Two of them would handle each event twice.
    EXPECT_EQ(engine.FindObjectsOfType<Global>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<GameEvent>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<BoostManager>().size(), 1u);
    EXPECT_EQ(Global::instance, first);
    EXPECT_EQ(Global::instance->money, 321);
}


// ---- the save file's bad values ----

using engine::Blob;
using engine::StoredValue;
using engine::StoredValues;
using Rows = std::vector<std::pair<std::string, StoredValue>>;

// The game on a real save file, flushed at the end of every save step as the app does.
struct SaveFileGame {
    // The store is opened here and put in place of the fixture's own one. StartIdle must be called
    // only after that, or the game would read the wrong store.
    explicit SaveFileGame(const std::filesystem::path& file) : store(engine::SqliteStore::Open(file, machineClock)) {
        game.engine.GetServices().store = store.get();
        // The callback captures `this`, so the object has to stay where it was built. The flush is
        // what brings the values of a save step into the file; without it a later look at the file
        // would miss them.
        game.engine.SetAfterSaveStep([this] {
            game.analytics.SendNow();
            store->Flush();
        });
    }
    // The member order matters. The store is opened with this clock, so the clock comes first; the
    // game uses the store, so it comes last and is destroyed first, while both are still alive.
    engine::FakeClock machineClock;
    std::unique_ptr<engine::SqliteStore> store;
    GameFixture game;
};

// Everything the game took from its save, as texts: the state's fields, the offline offer (made
// one second in) and the gold boost's seconds left (0 when none runs).
std::map<std::string, std::string> Loaded() {
    // Needs a started game, with the state, the offline manager and the boost manager in place.
    const Global& g = *Global::instance;
    // Where a field has a save key, it goes under that key, so a table row can name the value it
    // plants and the value it expects in the same way.
    std::map<std::string, std::string> loaded = {
        {"globalStage", std::to_string(g.globalStage)},
        {"globalMaxStage", std::to_string(g.globalMaxStage)},
        {"lastMiniBossStage", std::to_string(g.lastMiniBossStage)},
        {"money", ToDecimal(g.money)},
        {"activeLaser", g.activeLaser},
        {"vibration", g.vibrationEnabled ? "on" : "off"},
        {"sound", g.soundEnabled ? "on" : "off"},
        {"SwipeLaserGuide", g.SwipeLaserGuide ? "on" : "off"},
        {"BoomGuide", g.BoomGuide ? "on" : "off"},
        {"UpgradeGuide", std::to_string(g.UpgradeGuide)},
        {"notation", std::string(BigIntegerFormatter::NotationName(BigIntegerFormatter::CurrentNotation()))},
        {"offline offer", ToDecimal(OfflineManager::instance->Offer())},
        {"gold boost left", std::to_string(std::max(0, BoostManager::instance->GetBoostTime("boost_x2")))},
    };
    // Adds each laser and upgrade entry under its own key, so a level that changes by accident
    // shows up in the comparison even when a row does not mention it.
    for (const auto& [key, value] : g.laserData) loaded[key] = std::to_string(value);
    for (const auto& [key, value] : g.upgradeData) loaded[key] = std::to_string(value);
    return loaded;
}

// What one game on `file` loads, and what the file holds after its quit step has saved.
struct Played {
    // Taken while the game was running, before the quit step.
    std::map<std::string, std::string> loaded;
    // Stays empty when Play is told not to read the file; the same goes for the refused rows.
    StoredValues after;
    Rows refused;
};

// Plays one whole session on the file: start, a little over a second of frames, quit. With
// `readFile` false the file is not opened afterwards, which the read-only case needs because it
// compares raw bytes and directory names.
Played Play(const std::filesystem::path& file, bool readFile = true) {
    Played played;
    {
        // The inner block ends the game and closes its store before the raw database opens the
        // same file.
        SaveFileGame save(file);
        save.game.StartIdle();
        save.game.engine.RunFrames(61);  // the offline check runs one second in
        // Must come before the quit and inside the block, since it reads the live game objects.
        played.loaded = Loaded();
        save.game.engine.AppQuit();
    }
    if (readFile) {
        engine::test::RawDb raw(file);
        played.after = raw.ReadKv();
        played.refused = raw.ReadRefused();
    }
    return played;
}

// A player's save a few stages in, last saved ten seconds ago, with its last-good copy beside it.
void MakeBaseSave(const std::filesystem::path& file) {
    // A fresh FakeClock starts at the same moment as the one in the game played later, which is
    // what makes "ten seconds ago" exact.
    engine::FakeClock clock;
    auto store = engine::SqliteStore::Open(file, clock);
    store->SetString("money", "777");
    // The current stage 4 and the highest stage 9 differ on purpose in effect: a refused highest
    // stage then reads as 4, the current one, which is neither 9 nor the default 1.
    store->SetInt("globalStage", 4);
    store->SetInt("globalMaxStage", 9);
    store->SetInt("lastMiniBossStage", 3);
    store->SetInt("blaster", 2);
    store->SetString("activeLaser", "blaster");
    store->SetInt("vibration", 0);
    store->SetInt("SwipeLaserGuide", 1);
    store->SetInt("BoomGuide", 1);
    store->SetString("time", engine::FormatDateTime(clock.Now().AddSeconds(-10)));
    // An ASSERT leaves only this function, not the calling test. It can stand here because the
    // function returns nothing.
    ASSERT_TRUE(store->Flush());
}

// One row of the bad-values table: what is planted in the base save (or done to the whole file),
// what the game must load where that differs from the base save's reading, what the file must
// hold after the game's first save where that differs, and the table of refused values then.
struct BadValue {
    const char* what;
    // Rows that replace those of the same key in the base save. Empty where only the file as a
    // whole is damaged.
    Rows planted;
    // Only the differences. A value not named here must load just as it does from the reference
    // save.
    std::map<std::string, std::string> loads;
    // Also only the differences, with the exact stored type: a stage planted as the text "5" must
    // be written back as the integer 5.
    StoredValues after;
    std::optional<Rows> refused;  // nullopt: not the state's key, its reader keeps no refusals yet
    // Base compares with the undamaged save, Fresh with a game that found no save at all, and
    // Untouched also demands that the file's bytes and its directory stay as they were.
    enum class File { Base, Fresh, Untouched } file = File::Base;  // what the rest is compared with
    // Runs after the rows are planted and the database is closed, so it may overwrite or remove
    // files freely.
    std::function<void(const std::filesystem::path&)> damage = nullptr;
    const char* warns = nullptr;  // a text some warning must hold, besides those naming refused keys
};

// Beyond the 32-bit limit of 2,147,483,647 but fine as a stored 64-bit integer, so it tests the
// range check and not the parsing.
constexpr std::int64_t kBig = 5'000'000'000;
// The offer of a base save away for half an hour or more (the cap of "offline_time" level 1).
constexpr const char* kHalfHourOffer = "2760";

// Relies on each new FakeClock starting at the same moment. The table is filled before any test
// runs, yet 1800 seconds ago is still 1800 seconds ago for the game's own clock.
std::string DateTimeAgo(std::int64_t seconds) { return engine::FormatDateTime(engine::FakeClock().Now().AddSeconds(-seconds)); }

// In the row "stage 0", the planted 0 loads as "1", the file then holds 1, and the refused table
// keeps the 0. An empty `Rows{}` demands that nothing was refused, while nullopt leaves the
// refusals unchecked. A value in another type that still reads exactly, such as the real 6.0, is
// converted and not refused. A refused highest stage follows the current one: a 0 beside stage 5
// loads as 5.
const BadValue kBadValues[] = {
    // the stages: each valid value is kept; where two disagree the highest stage is at least the current one
    {"a stage in words", {{"globalStage", std::string("twelve")}}, {{"globalStage", "1"}}, {{"globalStage", std::int64_t{1}}},
     Rows{{"globalStage", std::string("twelve")}}},
    {"an empty stage", {{"globalStage", std::string("")}}, {{"globalStage", "1"}}, {{"globalStage", std::int64_t{1}}},
     Rows{{"globalStage", std::string("")}}},
    {"a stage of raw bytes", {{"globalStage", Blob{{0xff, 0x00}}}}, {{"globalStage", "1"}}, {{"globalStage", std::int64_t{1}}},
     Rows{{"globalStage", Blob{{0xff, 0x00}}}}},
    {"a stage as decimal text", {{"globalStage", std::string("5")}}, {{"globalStage", "5"}}, {{"globalStage", std::int64_t{5}}},
     Rows{}},
    {"a stage as a whole real", {{"globalStage", 6.0}}, {{"globalStage", "6"}}, {{"globalStage", std::int64_t{6}}}, Rows{}},
    {"stage 0", {{"globalStage", std::int64_t{0}}}, {{"globalStage", "1"}}, {{"globalStage", std::int64_t{1}}},
     Rows{{"globalStage", std::int64_t{0}}}},
    {"a stage past 32 bits", {{"globalStage", kBig}}, {{"globalStage", "1"}}, {{"globalStage", std::int64_t{1}}},
     Rows{{"globalStage", kBig}}},
    {"highest stage 0 under a valid stage 5", {{"globalStage", std::int64_t{5}}, {"globalMaxStage", std::int64_t{0}}},
     {{"globalStage", "5"}, {"globalMaxStage", "5"}}, {{"globalStage", std::int64_t{5}}, {"globalMaxStage", std::int64_t{5}}},
     Rows{{"globalMaxStage", std::int64_t{0}}}},
    {"highest stage 2147483647", {{"globalMaxStage", std::int64_t{2147483647}}}, {{"globalMaxStage", "4"}},
     {{"globalMaxStage", std::int64_t{4}}}, Rows{{"globalMaxStage", std::int64_t{2147483647}}}},
    {"a negative highest stage", {{"globalMaxStage", std::int64_t{-3}}}, {{"globalMaxStage", "4"}},
     {{"globalMaxStage", std::int64_t{4}}}, Rows{{"globalMaxStage", std::int64_t{-3}}}},
    {"a stage past the highest", {{"globalStage", std::int64_t{30}}, {"globalMaxStage", std::int64_t{12}}},
     {{"globalStage", "30"}, {"globalMaxStage", "30"}}, {{"globalStage", std::int64_t{30}}, {"globalMaxStage", std::int64_t{30}}},
     Rows{{"globalMaxStage", std::int64_t{12}}}},
    {"a real last mini-boss stage", {{"lastMiniBossStage", 2.5}}, {{"lastMiniBossStage", "0"}},
     {{"lastMiniBossStage", std::int64_t{0}}}, Rows{{"lastMiniBossStage", 2.5}}},
    {"a last mini-boss past the highest stage (kept, told)", {{"lastMiniBossStage", std::int64_t{50}}},
     {{"lastMiniBossStage", "50"}}, {{"lastMiniBossStage", std::int64_t{50}}}, Rows{}, BadValue::File::Base, nullptr,
     "key 'lastMiniBossStage' holds 50, past key 'globalMaxStage' (9)"},
    {"a last mini-boss stage out of range", {{"lastMiniBossStage", std::int64_t{2'000'000}}}, {{"lastMiniBossStage", "0"}},
     {{"lastMiniBossStage", std::int64_t{0}}}, Rows{{"lastMiniBossStage", std::int64_t{2'000'000}}}},
    // money: a whole number of 0 or more, as decimal digits only
    {"money with a blank inside", {{"money", std::string("12 34")}}, {{"money", "0"}}, {{"money", std::string("0")}},
     Rows{{"money", std::string("12 34")}}},
    {"money after a blank", {{"money", std::string(" 9")}}, {{"money", "0"}}, {{"money", std::string("0")}},
     Rows{{"money", std::string(" 9")}}},
    {"negative money", {{"money", std::string("-500")}}, {{"money", "0"}}, {{"money", std::string("0")}},
     Rows{{"money", std::string("-500")}}},
    {"money with an exponent", {{"money", std::string("1e9")}}, {{"money", "0"}}, {{"money", std::string("0")}},
     Rows{{"money", std::string("1e9")}}},
    {"money as an INTEGER", {{"money", std::int64_t{500}}}, {{"money", "500"}}, {{"money", std::string("500")}}, Rows{}},
    {"money as a negative INTEGER", {{"money", std::int64_t{-500}}}, {{"money", "0"}}, {{"money", std::string("0")}},
     Rows{{"money", std::int64_t{-500}}}},
    {"money as a whole REAL", {{"money", 500.0}}, {{"money", "500"}}, {{"money", std::string("500")}}, Rows{}},
    {"money as a REAL with a fraction", {{"money", 2.5}}, {{"money", "0"}}, {{"money", std::string("0")}},
     Rows{{"money", 2.5}}},
    {"empty money", {{"money", std::string("")}}, {{"money", "0"}}, {{"money", std::string("0")}}, Rows{}},
    {"money as bytes", {{"money", Blob{{'7', '7'}}}}, {{"money", "0"}}, {{"money", std::string("0")}},
     Rows{{"money", Blob{{'7', '7'}}}}},
    {"thirty digits of money", {{"money", std::string("123456789012345678901234567890")}},
     {{"money", "123456789012345678901234567890"}}, {{"money", std::string("123456789012345678901234567890")}}, Rows{}},
    {"money of more digits than memory allows", {{"money", std::string(1'000'001, '9')}}, {{"money", "0"}},
     {{"money", std::string("0")}}, Rows{{"money", std::string(1'000'001, '9')}}},
    // the laser the hero uses in boss fights
    {"a laser kind that does not exist", {{"activeLaser", std::string("death-ray")}}, {{"activeLaser", "regular"}},
     {{"activeLaser", std::string("regular")}}, Rows{{"activeLaser", std::string("death-ray")}}},
    {"a laser kind as an INTEGER", {{"activeLaser", std::int64_t{7}}}, {{"activeLaser", "regular"}},
     {{"activeLaser", std::string("regular")}}, Rows{{"activeLaser", std::int64_t{7}}}},
    {"an empty laser kind", {{"activeLaser", std::string("")}}, {{"activeLaser", "regular"}},
     {{"activeLaser", std::string("regular")}}, Rows{}},
    // levels, resets, unlocks and upgrades
    {"a laser level as decimal text", {{"regular", std::string("5")}}, {{"regular", "5"}}, {{"regular", std::int64_t{5}}}, Rows{}},
    {"a laser level as a whole real", {{"blaster", 3.0}}, {{"blaster", "3"}}, {{"blaster", std::int64_t{3}}}, Rows{}},
    {"a laser level with a fraction", {{"blaster", std::string("3.5")}}, {{"blaster", "0"}}, {{"blaster", std::int64_t{0}}},
     Rows{{"blaster", std::string("3.5")}}},
    {"a negative laser level", {{"blaster", std::int64_t{-1}}}, {{"blaster", "0"}}, {{"blaster", std::int64_t{0}}},
     Rows{{"blaster", std::int64_t{-1}}}},
    {"the first laser at level 0", {{"regular", std::int64_t{0}}}, {{"regular", "1"}}, {{"regular", std::int64_t{1}}},
     Rows{{"regular", std::int64_t{0}}}},
    {"an unlock flag of 2", {{"charger_open", std::int64_t{2}}}, {{"charger_open", "0"}}, {{"charger_open", std::int64_t{0}}},
     Rows{{"charger_open", std::int64_t{2}}}},
    {"a reset count out of range", {{"splash_reset", std::int64_t{999'999'999}}}, {{"splash_reset", "0"}},
     {{"splash_reset", std::int64_t{0}}}, Rows{{"splash_reset", std::int64_t{999'999'999}}}},
    {"an upgrade level as bytes", {{"offline_time", Blob{{1, 2, 3}}}}, {{"offline_time", "1"}}, {{"offline_time", std::int64_t{1}}},
     Rows{{"offline_time", Blob{{1, 2, 3}}}}},
    {"an upgrade level of 0", {{"offline_productivity", std::int64_t{0}}}, {{"offline_productivity", "1"}},
     {{"offline_productivity", std::int64_t{1}}}, Rows{{"offline_productivity", std::int64_t{0}}}},
    {"an upgrade level as decimal text", {{"offline_time", std::string("7")}}, {{"offline_time", "7"}},
     {{"offline_time", std::int64_t{7}}}, Rows{}},
    // the switches and the hints
    {"a switch in words", {{"vibration", std::string("yes")}}, {{"vibration", "on"}}, {{"vibration", std::int64_t{1}}},
     Rows{{"vibration", std::string("yes")}}},
    // the upgrade hints shown: 0 to 2, written over a row the save held
    {"an upgrade guide past its last hint", {{"UpgradeGuide", std::int64_t{3}}}, {{"UpgradeGuide", "0"}},
     {{"UpgradeGuide", std::int64_t{0}}}, Rows{{"UpgradeGuide", std::int64_t{3}}}},
    {"the stage-up's hint shown", {{"UpgradeGuide", std::int64_t{1}}}, {{"UpgradeGuide", "1"}},
     {{"UpgradeGuide", std::int64_t{1}}}, Rows{}},
    {"a negative switch", {{"sound", std::int64_t{-3}}}, {{"sound", "off"}}, {{"sound", std::int64_t{0}}}, Rows{}},
    {"a switch as decimal text", {{"sound", std::string("0")}}, {{"sound", "off"}}, {{"sound", std::int64_t{0}}}, Rows{}},
    {"a hint in words", {{"SwipeLaserGuide", std::string("done")}}, {{"SwipeLaserGuide", "off"}},
     {{"SwipeLaserGuide", std::int64_t{0}}}, Rows{{"SwipeLaserGuide", std::string("done")}}},
    {"a hint as a real", {{"BoomGuide", 2.5}}, {{"BoomGuide", "off"}}, {{"BoomGuide", std::int64_t{0}}},
     Rows{{"BoomGuide", 2.5}}},
    // the number display's notation: exactly one of its three names
    {"a notation", {{"notation", std::string("engineering")}}, {{"notation", "engineering"}},
     {{"notation", std::string("engineering")}}, Rows{}},
    {"a notation in capitals", {{"notation", std::string("Scientific")}}, {{"notation", "suffix"}},
     {{"notation", std::string("suffix")}}, Rows{{"notation", std::string("Scientific")}}},
    {"an empty notation", {{"notation", std::string("")}}, {{"notation", "suffix"}}, {{"notation", std::string("suffix")}},
     Rows{{"notation", std::string("")}}},
    {"a notation as an INTEGER", {{"notation", std::int64_t{1}}}, {{"notation", "suffix"}},
     {{"notation", std::string("suffix")}}, Rows{{"notation", std::int64_t{1}}}},
    // keys the game does not know are left as they are
    {"an unknown key", {{"fromAFutureVersion", std::string("x")}}, {}, {{"fromAFutureVersion", std::string("x")}}, Rows{}},
    // moments
    {"a last save that is no date-time", {{"time", std::string("yesterday")}}, {}, {}, std::nullopt, BadValue::File::Base,
     nullptr, "key 'time'"},
    {"a last save in the year 9999", {{"time", std::string("9999-12-31T23:59:59+00:00")}}, {}, {}, std::nullopt},
    // The offer is left up when the game quits, so the save keeps it for the next start.
    // With it, the time away it pays for and the time paid (an int: a clock gone mad is cut there).
    {"a last save half an hour ago", {{"time", DateTimeAgo(1800)}}, {{"offline offer", kHalfHourOffer}},
     {{"offline_offer", std::string(kHalfHourOffer)}, {"offline_offer_away", std::int64_t{1800}},
      {"offline_offer_paid", std::int64_t{1800}}},
     std::nullopt},
    {"a last save in the year 1", {{"time", std::string("0001-01-01T00:00:00+00:00")}}, {{"offline offer", kHalfHourOffer}},
     {{"offline_offer", std::string(kHalfHourOffer)}, {"offline_offer_away", std::int64_t{2147483647}},
      {"offline_offer_paid", std::int64_t{1800}}},
     std::nullopt},
    {"a boost end that is no date-time", {{"boost_boost_x2", std::string("soon")}}, {{"gold boost left", "0"}}, {}, std::nullopt,
     BadValue::File::Base, nullptr, "key 'boost_boost_x2'"},
    {"a boost end in the year 9999", {{"boost_boost_x2", std::string("9999-12-31T23:59:59+00:00")}}, {{"gold boost left", "300"}}, {},
     std::nullopt},
    // the file as a whole
    {"a file that is not SQLite", {}, {}, {}, Rows{}, BadValue::File::Base,
     [](const std::filesystem::path& f) { engine::test::WriteBytes(f, "not a database, but the player's file\n"); },
     "restored its last good copy"},
    {"a zero-byte file", {}, {}, {}, Rows{}, BadValue::File::Base,
     [](const std::filesystem::path& f) { engine::test::WriteBytes(f, ""); }, "restored its last good copy"},
    {"a file that is not SQLite, without a last-good copy", {}, {}, {}, Rows{}, BadValue::File::Fresh,
     [](const std::filesystem::path& f) {
         engine::test::WriteBytes(f, "not a database");
         // With the copy gone there is nothing to restore from, so the game must come up as on a
         // first run.
         std::filesystem::remove(engine::SqliteStore::LastGoodPath(f));
     }},
    {"a read-only file", {}, {}, {}, Rows{}, BadValue::File::Untouched},
};

// Every row of what a damaged, foreign or hand-edited save may hold: the game never crashes,
// loads the one reading each value has (or its default), keeps every other key's value, and after
// its first save the file still holds, in its table of refused values, whatever it could not use.
TEST(SaveFileValues, EveryBadValueLoadsItsReadingAndIsKept) {
    engine::test::TempDir dir;
    const std::filesystem::path file = dir / "save.db";
    MakeBaseSave(file);
    // The reference run. It goes through the same start and quit as each row, so the changes a
    // normal session makes to the save are part of the expectation.
    const Played base = Play(file);
    // If the base save itself had refusals, they would mix with those expected from the planted
    // values.
    ASSERT_TRUE(base.refused.empty());
    std::filesystem::remove(file);
    // The last-good copy has to go too, or the next run would restore the base save from it
    // instead of starting fresh.
    std::filesystem::remove(engine::SqliteStore::LastGoodPath(file));
    const Played fresh = Play(file);

    for (const BadValue& row : kBadValues) {
        // Names the row in each failure message, since all rows share the same checks.
        SCOPED_TRACE(row.what);
        // Each row starts from a newly made base save, so nothing a former row planted, refused or
        // damaged carries over.
        engine::test::RemoveSave(file);
        MakeBaseSave(file);
        {
            // The block closes this connection before the file is damaged, measured or opened by
            // the game.
            engine::test::RawDb raw(file);
            for (const auto& [key, value] : row.planted) {
                // Removes the base save's row first, so that the planted value stands alone under
                // its key with its own type.
                raw.Exec("DELETE FROM kv WHERE key = '" + key + "'");
                raw.Put(key, value);
            }
        }
        if (row.damage) row.damage(file);
        // Read after planting and damage, so it is the state the game finds.
        const std::string bytes = engine::test::ReadBytes(file);
        // Declared outside the `if` so that the mark holds through the run and the checks, until
        // this pass of the loop ends.
        std::optional<engine::test::Immutable> readOnly;
        if (row.file == BadValue::File::Untouched) {
            readOnly.emplace(std::vector<std::filesystem::path>{file});
            if (!readOnly->Applied()) continue;  // this file system or process cannot mark files immutable
        }
        // Taken before the run, to notice a journal, copy or temporary file left behind by it.
        const std::vector<std::string> names = dir.Names();
        // Must exist before Play, because the warnings about bad values come while the game loads.
        test_support::LogCapture log;
        const Played played = Play(file, row.file != BadValue::File::Untouched);

        // Starts from the full reference and lays the row's differences over it. For "a stage in
        // words" that is the base reading with "globalStage" changed from "4" to "1", and all else
        // must match as well.
        std::map<std::string, std::string> loads = row.file == BadValue::File::Fresh ? fresh.loaded : base.loaded;
        for (const auto& [what, value] : row.loads) loads[what] = value;
        EXPECT_EQ(played.loaded, loads);
        if (row.file == BadValue::File::Untouched) {
            EXPECT_EQ(engine::test::ReadBytes(file), bytes) << "a read-only save is never written";
            EXPECT_EQ(dir.Names(), names) << "nor anything left beside it";
            // The content checks below need the data Play would have read from the file, which it
            // was told to skip here.
            continue;
        }
        // The same overlay for the file's content, which also shows that keys the row does not
        // mention keep their values.
        StoredValues after = row.file == BadValue::File::Fresh ? fresh.after : base.after;
        for (const auto& [key, value] : row.after) after[key] = value;
        // The moment of the save and the boost's end are rewritten from the clock.
        StoredValues playedAfter = played.after;
        // Both keys are dropped from both sides, so they can neither fail nor prove anything here.
        for (const char* clocked : {"time", "boost_boost_x2"}) {
            after.erase(clocked);
            playedAfter.erase(clocked);
        }
        EXPECT_EQ(playedAfter, after);
        if (row.warns != nullptr) {
            EXPECT_TRUE(log.HasWarningWith(row.warns)) << log.All();
        }
        // Skipped for nullopt rows. Otherwise the table must match exactly, types included, and
        // each refused key must also be named in quotes in a warning.
        if (row.refused) {
            EXPECT_EQ(played.refused, *row.refused);
            for (const auto& [key, value] : *row.refused) EXPECT_TRUE(log.HasWarningWith("'" + key + "'")) << key << "\n" << log.All();
        }
    }
}

}  // namespace
