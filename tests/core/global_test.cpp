// The game state: first run, the stage formulas, money, the idle upgrades, the save and its bad
// values, stage changes with their exact reports and bus events, and the "Idle" scene's long-lived objects.

#include <gtest/gtest.h>

#include "core/game_event.h"
#include "core/global.h"
#include "core/killable_ball.h"
#include "income/boost_manager.h"
#include "support/game_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsParams;
using test_support::GameFixture;

BigInteger Big(const char* text) { return *ParseDecimal(text); }

// A ball stand-in that records how it was told to die.
class FakeBall : public engine::Component, public KillableBall {
public:
    std::string* log = nullptr;
    void InstantDeath() override { *log += "die-with-payout;"; }
    void InstantDeathWithoutReward() override { *log += "vanish;"; }
};

// Records the stage events, in order, into one text.
class StageListener : public engine::Component {
public:
    std::string* log = nullptr;
    void OnStart() override {
        GameEvent::current->onStageLevelUp.Subscribe(this, &StageListener::onStageLevelUp);
        GameEvent::current->onMaxStageLevelUp.Subscribe(this, &StageListener::onMaxStageLevelUp);
        GameEvent::current->onMoneyIncrease.Subscribe(this, &StageListener::onMoneyIncrease);
    }
    void OnDestroy() override {
        if (!GameEvent::current) return;
        GameEvent::current->onStageLevelUp.Unsubscribe(this, &StageListener::onStageLevelUp);
        GameEvent::current->onMaxStageLevelUp.Unsubscribe(this, &StageListener::onMaxStageLevelUp);
        GameEvent::current->onMoneyIncrease.Unsubscribe(this, &StageListener::onMoneyIncrease);
    }
    void onStageLevelUp(int stage) { *log += "stage " + std::to_string(stage) + ";"; }
    void onMaxStageLevelUp(int stage) { *log += "max " + std::to_string(stage) + ";"; }
    void onMoneyIncrease() { *log += "money;"; }
};

std::string Describe(const engine::AnalyticsValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return std::get<bool>(v) ? "true" : "false";
}

// "event(name=value,...)" for each event, so whole sequences compare at once.
std::vector<std::string> Describe(std::span<const AnalyticsEvent> events) {
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : events) {
        std::string text = e.name + "(";
        for (std::size_t i = 0; i < e.params.size(); ++i)
            text += (i ? "," : "") + e.params[i].name + "=" + Describe(e.params[i].value);
        out.push_back(text + ")");
    }
    return out;
}

std::string StartOf(int stage, const char* diff = "easy") {
    return "level_start(level_number=" + std::to_string(stage) + ",level_name=" + std::to_string(stage) +
           "_stage,level_diff=" + diff + ",level_loop=0,level_random=0,level_type=normal)";
}

class GlobalTest : public ::testing::Test, protected GameFixture {
protected:
    Global& G() { return *Global::instance; }
    std::string log;

    void AddFakeBalls(int count) {
        for (int i = 0; i < count; ++i) engine.CreateObject("Ball").AddComponent<FakeBall>().log = &log;
        engine.CreateObject("Listener").AddComponent<StageListener>().log = &log;
        engine.RunFrame();
        log.clear();
    }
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
    EXPECT_EQ(G().rockHp, 35);
    EXPECT_EQ(G().GetGoldPrice(), 5);
    EXPECT_EQ(G().GetLaserDamage("regular"), 5);
    EXPECT_EQ(G().GetLaserToUnlock(), "blaster");
    EXPECT_EQ(engine.GetTime().TargetFrameRate(), 60);
    ads.Tick(engine::TestAdNetworkDef{}.initDelay);
    EXPECT_TRUE(ads.IsInitialized()) << "the SDK was started with the key when the game was created";
    // "level_start" for stage 1, its six parameters in order, sent at once.
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(Describe(analytics.Events())[0], StartOf(1));
    EXPECT_EQ(analytics.SentEvents().size(), 1u);
}

TEST_F(GlobalTest, QuitWritesEveryPersistedKeyWithItsDefault) {
    StartIdle();
    engine.AppQuit();
    const engine::StoredValues& saved = store.Saved();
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
        ASSERT_NE(it, saved.end()) << key;
        EXPECT_EQ(it->second, value) << key;
    }
    ASSERT_TRUE(saved.contains("time"));
    EXPECT_EQ(std::get<std::string>(saved.at("time")), engine::FormatDateTime(clock.Now()));
}

TEST_F(GlobalTest, SaveAndLoadRoundTripIncludingThirtyDigitMoney) {
    const BigInteger money = Big("123456789012345678901234567890");
    store.SetString("money", ToDecimal(money));
    store.SetInt("globalStage", 12);
    store.SetInt("globalMaxStage", 14);
    store.SetString("activeLaser", "");
    store.SetInt("blaster", 3);
    store.SetInt("vibration", 0);
    store.SetInt("SwipeLaserGuide", 1);
    store.SetInt("BoomGuide", 1);
    store.Flush();
    StartIdle();
    EXPECT_EQ(G().money, money);
    EXPECT_EQ(G().globalStage, 12);
    EXPECT_EQ(G().activeLaser, "regular") << "an empty text reads as the first laser";
    EXPECT_EQ(G().GetLaserDamage("blaster"), 300);
    EXPECT_FALSE(G().vibrationEnabled);
    EXPECT_TRUE(G().SwipeLaserGuide) << "a finished swipe hint stays finished";
    EXPECT_TRUE(G().BoomGuide) << "a shown pointing hand stays shown";
    engine.AppPause(true);
    EXPECT_EQ(std::get<std::string>(store.Saved().at("money")), "123456789012345678901234567890");
    EXPECT_EQ(std::get<std::int64_t>(store.Saved().at("globalMaxStage")), 14);
    G().money = 5;
    engine.AppPause(false);
    EXPECT_EQ(std::get<std::string>(store.Saved().at("money")), "123456789012345678901234567890")
        << "coming back from the background saves nothing";
}

// Garbage under a key never crashes: that key takes its default with a warning naming it, and
// every other key keeps its value.
TEST_F(GlobalTest, GarbageUnderAnyKeyFallsBackToItsDefault) {
    struct Case {
        const char* key;
        engine::StoredValue value;
    };
    const Case cases[] = {
        {"globalStage", std::string("twelve")},   {"globalStage", std::int64_t{0}},
        {"globalStage", std::int64_t{5'000'000'000}}, {"globalMaxStage", std::int64_t{-3}},
        {"globalMaxStage", std::int64_t{2'000'000'000}}, {"lastMiniBossStage", 2.5},
        {"money", std::string("12 34")},          {"money", std::string(" 9")},
        {"money", std::string("-500")},           {"money", std::int64_t{42}},
        {"money", std::string("1e9")},            {"activeLaser", std::string("death-ray")},
        {"activeLaser", std::int64_t{7}},         {"vibration", std::string("yes")},
        {"blaster", std::int64_t{-1}},            {"regular", std::int64_t{0}},
        {"charger_open", std::int64_t{2}},        {"splash_reset", std::int64_t{999'999'999}},
        {"offline_time", engine::Blob{{1, 2, 3}}}, {"crystal_drop_chance", std::monostate{}},
        {"SwipeLaserGuide", std::string("done")}, {"BoomGuide", 2.5},
    };
    for (const Case& c : cases) {
        GameFixture game;
        game.store.SetString("money", "777");
        game.store.SetInt("globalStage", 4);
        game.store.SetInt("globalMaxStage", 9);
        game.store.SetInt("blaster", 2);
        game.store.SetString("activeLaser", "blaster");
        game.store.SetInt("vibration", 0);
        game.store.SetInt("SwipeLaserGuide", 1);
        game.store.SetInt("BoomGuide", 1);
        game.store.Flush();
        game.store.PutRaw(c.key, c.value);
        test_support::LogCapture logs;
        game.StartIdle();
        const Global& g = *Global::instance;
        const std::string key = c.key;
        EXPECT_TRUE(logs.HasWarningWith("'" + key + "'")) << key << ": " << logs.All();
        EXPECT_EQ(g.money, key == "money" ? 0 : 777) << key;
        EXPECT_EQ(g.globalMaxStage, key == "globalMaxStage" ? 1 : 9) << key;
        EXPECT_EQ(g.globalStage, key == "globalStage" ? 1 : (key == "globalMaxStage" ? 1 : 4)) << key;
        EXPECT_EQ(g.GetLaserLevel("blaster"), key == "blaster" ? 0 : 2) << key;
        EXPECT_EQ(g.GetLaserLevel("regular"), 1) << key;
        EXPECT_EQ(g.activeLaser, key == "activeLaser" ? "regular" : "blaster") << key;
        EXPECT_EQ(g.vibrationEnabled, key == "vibration") << key;
        EXPECT_EQ(g.SwipeLaserGuide, key != "SwipeLaserGuide") << key;
        EXPECT_EQ(g.BoomGuide, key != "BoomGuide") << key;
    }
}

// Each idle upgrade raises its own level and no other, and the next save writes it.
TEST_F(GlobalTest, EachIdleUpgradeRaisesItsOwnLevelOnly) {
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
        GameFixture game;
        game.StartIdle();
        Global& g = *Global::instance;
        (g.*c.add)(3);
        const std::string key = c.key;
        EXPECT_EQ(g.GetDataValue("crystal_drop_chance"), key == "crystal_drop_chance" ? 3 : 0) << key;
        EXPECT_EQ(g.GetOfflineTime(), key == "offline_time" ? 4 : 1) << key;
        EXPECT_EQ(g.GetOfflineProductivity(), key == "offline_productivity" ? 4 : 1) << key;
        game.engine.AppPause(true);
        EXPECT_EQ(game.store.Saved().at(key), engine::StoredValue{std::int64_t{g.GetDataValue(key)}}) << key;
    }
}

TEST_F(GlobalTest, BallHitPointsAndGoldPerStage) {
    const std::pair<int, const char*> hp[] = {{1, "35"},     {2, "238"},    {3, "290"},     {4, "374"},
                                              {5, "485"},    {10, "1802"},  {19, "19117"},  {20, "83668"},
                                              {21, "117135"}, {30, "2420143"}};
    for (const auto& [stage, value] : hp) EXPECT_EQ(Global::GetBallHpByLevel(stage), Big(value)) << stage;
    const std::pair<int, int> gold[] = {{1, 5}, {2, 10}, {3, 12}, {4, 14}, {5, 17}, {10, 42}, {20, 405}};
    for (const auto& [stage, value] : gold) EXPECT_EQ(Global::GetBaseGoldPrice(stage), value) << stage;
    // Stage 100,000: hit points of about 15,000 digits, computed exactly.
    EXPECT_EQ(Global::GetBallHpByLevel(100'000).get_str().size(), 14'615u);
}

TEST_F(GlobalTest, MiniBossStages) {
    StartIdle();
    for (int stage : {3, 7, 10, 15, 20}) EXPECT_TRUE(G().IsStageMiniBossStage(stage)) << stage;
    for (int stage : {1, 2, 5, 8, 9, 11, 12}) EXPECT_FALSE(G().IsStageMiniBossStage(stage)) << stage;
    G().SetLastMiniBossStage(10);
    EXPECT_FALSE(G().IsStageMiniBossStage(10));
    EXPECT_TRUE(G().IsStageMiniBossStage(15));
}

TEST_F(GlobalTest, SpendingMoreThanTheBalanceLeavesZeroAndStillAnnounces) {
    StartIdle();
    AddFakeBalls(0);
    G().AddMoney(100);
    G().AddMoney(-250);
    EXPECT_EQ(G().money, 0);
    EXPECT_EQ(log, "money;money;");
    G().AddDebugMoney();
    EXPECT_EQ(G().money, Big("999999999999"));
}

TEST_F(GlobalTest, LeavingForAnEarlierStage) {
    store.SetInt("globalStage", 9);
    store.SetInt("globalMaxStage", 9);
    store.Flush();
    StartIdle();
    AddFakeBalls(2);
    clock.Advance(75);
    const std::size_t before = analytics.Events().size();
    G().SetGlobalStage(5, true);
    const std::vector<std::string> expected = {
        "level_finish(level_number=4,level_name=4_stage,level_diff=easy,level_loop=0,level_random=0,level_type=normal,"
        "result=leave,time=75)",
        StartOf(5)};
    EXPECT_EQ(NewEvents(before), expected);
    EXPECT_EQ(analytics.PendingEvents().size(), 0u) << "the start is sent at once";
    EXPECT_EQ(log, "vanish;vanish;stage 5;");
    EXPECT_EQ(G().globalStage, 5);
    EXPECT_EQ(G().rockHp, 485);
}

TEST_F(GlobalTest, ANewHighestStage) {
    store.SetInt("globalStage", 6);
    store.SetInt("globalMaxStage", 6);
    store.Flush();
    StartIdle();
    AddFakeBalls(2);
    const std::size_t before = analytics.Events().size();
    const int sendsBefore = analytics.SendCount();
    G().AddGlobalMaxStage();
    const std::vector<std::string> expected = {
        "level_finish(level_number=6,level_name=6_stage,level_diff=easy,level_loop=0,level_random=0,level_type=normal,"
        "result=win,time=0)",
        StartOf(7), "level_up(level=7)"};
    EXPECT_EQ(NewEvents(before), expected);
    EXPECT_EQ(analytics.SendCount(), sendsBefore + 1) << "only the start is sent at once";
    EXPECT_EQ(analytics.PendingEvents().size(), 1u) << "\"level_up\" waits in the buffer";
    EXPECT_EQ(log, "stage 7;max 7;die-with-payout;die-with-payout;");
    EXPECT_EQ(G().globalMaxStage, 7);
    EXPECT_EQ(G().globalStage, 7);
}

TEST_F(GlobalTest, DifficultyTurnsHardAfterStageTwenty) {
    EXPECT_EQ(Describe(Global::StageParams(20)[2].value), "easy");
    EXPECT_EQ(Describe(Global::StageParams(21)[2].value), "hard");
    EXPECT_EQ(Describe(Global::StageParams(12)[1].value), "12_stage");
}

TEST_F(GlobalTest, OnlyLoadingIdleRunsInitAgainAndOneGlobalStays) {
    StartIdle();
    Global* first = Global::instance;
    first->money = 321;
    StageListener& listener = engine.CreateObject("Listener").AddComponent<StageListener>();
    listener.log = &log;
    listener.Object().MarkSurviveSceneLoads();
    engine.RunFrame();
    engine.LoadScene("Boss");
    engine.RunFrame();
    EXPECT_EQ(analytics.Events().size(), 1u) << "another scene does not report a stage start";
    EXPECT_EQ(log, "") << "nor refresh the money displays";
    engine.LoadScene("Idle");
    engine.RunFrame();
    EXPECT_EQ(Describe(analytics.Events()), (std::vector<std::string>{StartOf(1), StartOf(1)}));
    EXPECT_EQ(log, "money;") << "Init refreshes the money displays of the new scene";
    EXPECT_EQ(engine.FindObjectsOfType<Global>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<GameEvent>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<BoostManager>().size(), 1u);
    EXPECT_EQ(Global::instance, first);
    EXPECT_EQ(Global::instance->money, 321);
}

TEST_F(GlobalTest, StageBeyondTheHighestIsPulledBack) {
    store.SetInt("globalStage", 30);
    store.SetInt("globalMaxStage", 12);
    store.Flush();
    test_support::LogCapture logs;
    StartIdle();
    EXPECT_EQ(G().globalStage, 12);
    EXPECT_EQ(G().globalMaxStage, 12);
    EXPECT_TRUE(logs.HasWarningWith("'globalStage'"));
}

}  // namespace
