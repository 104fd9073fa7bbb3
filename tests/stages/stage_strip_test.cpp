// The stage strip: what the three boxes show and allow for each pair of current and highest
// stage, where a press goes (always through Global, with the strip waiting for the bus), the
// mini-boss look, the money counter, and leaving the bus when the strip goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_event.h"
#include "core/global.h"
#include "core/killable_ball.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screen/scale_tween_regular.h"
#include "stages/stage_box.h"
#include "stages/stage_manager.h"
#include "support/game_fixture.h"

namespace {

using test_support::GameFixture;

// A ball stand-in that records how Global told it to die.
class FakeBall : public engine::Component, public KillableBall {
public:
    std::string* log = nullptr;
    void InstantDeath() override { *log += "die-with-payout;"; }
    void InstantDeathWithoutReward() override { *log += "vanish;"; }
};

std::string Text(const engine::AnalyticsValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    return std::get<bool>(v) ? "true" : "false";
}

// "name(level_number,result)" of each event: enough to tell a restart from a step.
std::vector<std::string> StageReports(std::span<const engine::AnalyticsEvent> events) {
    std::vector<std::string> out;
    for (const engine::AnalyticsEvent& e : events) {
        std::string line = e.name + "(";
        for (const auto& p : e.params)
            if (p.name == "level_number" || p.name == "result") line += (line.back() == '(' ? "" : ",") + Text(p.value);
        out.push_back(line + ")");
    }
    return out;
}

// One box as the scene lays it out: an element with Image, Button, pulse and StageBox, a number
// label and the two looks as children.
struct BoxParts {
    StageBox* box = nullptr;
    engine::Text* label = nullptr;
    engine::GameObject* boss = nullptr;
    engine::GameObject* plain = nullptr;
};

BoxParts BuildBox(engine::GameObject& strip, const std::string& name, float x, bool withBossLook = true) {
    BoxParts parts;
    engine::GameObject& object = engine::CreateElement(strip, name, engine::RectDef::Box({x, 0.0f}, {300.0f, 200.0f}));
    object.AddComponent<engine::Image>();
    object.AddComponent<engine::Button>();
    object.AddComponent<ScaleTweenRegular>();
    parts.box = &object.AddComponent<StageBox>();
    parts.plain = &engine::CreateElement(object, "Plain", engine::RectDef::Fill());
    if (withBossLook) {
        parts.boss = &engine::CreateElement(object, "Boss", engine::RectDef::Fill());
        parts.box->bossObj = parts.boss->Handle();
    }
    parts.box->stageObj = parts.plain->Handle();
    parts.label = &engine::CreateElement(object, "Label", engine::RectDef::Fill()).AddComponent<engine::Text>();
    parts.box->text = engine::RefTo(*parts.label);
    return parts;
}

class StripTest : public ::testing::Test, protected GameFixture {
protected:
    Global& G() { return *Global::instance; }

    // Starts "Idle" on `stage` with `maxStage` reached, then lays the strip out and starts it.
    void Build(int stage, int maxStage, int lastMiniBossStage = 0) {
        StartIdle();
        G().globalStage = stage;
        G().globalMaxStage = maxStage;
        G().lastMiniBossStage = lastMiniBossStage;
        engine.Batch([&] {
            engine::GameObject& canvas = engine.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>();
            engine::GameObject& strip = engine::CreateElement(canvas, "Strip", engine::RectDef::Box({0, 100}, {1080, 200}));
            prev = BuildBox(strip, "Prev", 0.0f);
            current = BuildBox(strip, "Current", 390.0f);
            next = BuildBox(strip, "Next", 780.0f);
            money = &engine::CreateElement(strip, "Money", engine::RectDef::Box({0, 200}, {400, 80})).AddComponent<engine::Text>();
            manager = &strip.AddComponent<StageManager>();
            manager->prevStage = engine::RefTo(*prev.box);
            manager->currentStage = engine::RefTo(*current.box);
            manager->nextStage = engine::RefTo(*next.box);
            manager->moneyText = engine::RefTo(*money);
        });
        engine.RunFrame();
    }

    // The numbers the three boxes read, "-" for a hidden box: "3|4|5".
    std::string Shown() const {
        auto one = [](const BoxParts& b) {
            return b.box->Object().ActiveInHierarchy() ? b.label->text : std::string("-");
        };
        return one(prev) + "|" + one(current) + "|" + one(next);
    }

    static bool Pulses(const BoxParts& b) { return b.box->Object().GetComponent<ScaleTweenRegular>()->enabled; }

    static void Press(const BoxParts& b) { ASSERT_TRUE(b.box->GetButton()->Click()) << "the button itself must take the click"; }

    void AddBall() {
        engine.CreateObject("Ball").AddComponent<FakeBall>().log = &ballLog;
        engine.RunFrame();
    }

    BoxParts prev, current, next;
    engine::Text* money = nullptr;
    StageManager* manager = nullptr;
    std::string ballLog;
};

// ---- layout ----

struct LayoutCase {
    int stage, maxStage;
    const char* shown;
    bool nextLocked;
};

class StripLayoutTest : public StripTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StripLayoutTest, BoxesMirrorTheStages) {
    const LayoutCase& c = GetParam();
    Build(c.stage, c.maxStage);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(next.box->IsLocked(), c.nextLocked);
    EXPECT_EQ(next.box->Img()->color, c.nextLocked ? StageBox::kLockedColor : StageBox::kUnlockedColor);
    EXPECT_EQ(Pulses(next), !c.nextLocked);
    // Only the next box is ever locked.
    EXPECT_FALSE(prev.box->IsLocked());
    EXPECT_FALSE(current.box->IsLocked());
    EXPECT_EQ(manager->GlobalCurrentStage(), c.stage);
    EXPECT_EQ(manager->GlobalMaxStage(), c.maxStage);
}

INSTANTIATE_TEST_SUITE_P(Stages, StripLayoutTest,
                         ::testing::Values(LayoutCase{1, 1, "-|1|2", true},   // first run
                                           LayoutCase{1, 4, "-|1|2", false},  // stepped all the way back
                                           LayoutCase{2, 2, "1|2|3", true},
                                           LayoutCase{4, 4, "3|4|5", true},
                                           LayoutCase{4, 7, "3|4|5", false},
                                           LayoutCase{99, 100, "98|99|100", false}));

TEST_F(StripTest, LockedNextBoxIsGreyHoldsStillAndIgnoresPresses) {
    Build(4, 4);
    AddBall();
    const std::size_t reports = analytics.Events().size();
    Press(next);
    EXPECT_EQ(G().globalStage, 4);
    EXPECT_EQ(analytics.Events().size(), reports) << "a locked box must not reach Global";
    EXPECT_EQ(ballLog, "");
    EXPECT_EQ(Shown(), "3|4|5");

    // The boxes started pulsing in the strip's first frame and AddBall ran one more. By frame 48
    // an unlocked box has dipped to 0.95; the locked one never moved.
    for (int frame = 2; frame <= 48; ++frame) {
        engine.RunFrame();
        ASSERT_FLOAT_EQ(next.box->Object().LocalScale().x, 1.0f) << "frame " << frame;
    }
    EXPECT_NEAR(prev.box->Object().LocalScale().x, 0.95f, 1e-4f);
    engine.RunFrames(24);
    EXPECT_NEAR(prev.box->Object().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(next.box->Object().LocalScale().x, 1.0f);
}

TEST_F(StripTest, RisingHighestStageUnlocksTheNextBox) {
    Build(4, 4);
    G().globalMaxStage = 5;
    GameEvent::current->LevelUpMaxStage(5);
    EXPECT_FALSE(next.box->IsLocked());
    EXPECT_EQ(next.box->Img()->color, StageBox::kUnlockedColor);
    EXPECT_TRUE(Pulses(next));

    Press(next);
    EXPECT_EQ(G().globalStage, 5);
    EXPECT_EQ(Shown(), "4|5|6");
    EXPECT_TRUE(next.box->IsLocked()) << "now on the highest stage again";
}

TEST_F(StripTest, NewHighestStageFromGlobalKeepsTheBoxPastItLocked) {
    Build(4, 4);
    G().AddGlobalMaxStage();  // the key ball's death
    EXPECT_EQ(Shown(), "4|5|6");
    EXPECT_TRUE(next.box->IsLocked());
    EXPECT_EQ(next.box->Img()->color, StageBox::kLockedColor);
    EXPECT_FALSE(Pulses(next));
}

// Looks at the strip's next box from a later subscriber of the stage event.
class NextBoxWatcher : public engine::Component {
public:
    StageBox* next = nullptr;
    std::string seen;
    void OnStart() override { GameEvent::current->onStageLevelUp.Subscribe(this, &NextBoxWatcher::onStageLevelUp); }
    void OnDestroy() override {
        if (GameEvent::current) GameEvent::current->onStageLevelUp.Unsubscribe(this, &NextBoxWatcher::onStageLevelUp);
    }
    void onStageLevelUp(int stage) {
        seen += std::to_string(stage) + (next->IsLocked() ? " locked;" : " open;");
    }
};

TEST_F(StripTest, BoxPastTheHighestStageNeverOpensWhileTheStageRises) {
    Build(4, 4);
    NextBoxWatcher& watcher = engine.CreateObject("Watcher").AddComponent<NextBoxWatcher>();
    watcher.next = next.box;
    engine.RunFrame();
    // Global sends the new stage (5) before the new highest stage: in between, stage 6 is still
    // out of reach.
    G().AddGlobalMaxStage();
    EXPECT_EQ(watcher.seen, "5 locked;");
}

TEST_F(StripTest, SteppedBackNextBoxMovesOneStageForwardThroughGlobal) {
    Build(3, 5);
    AddBall();
    const std::size_t before = analytics.Events().size();
    Press(next);
    EXPECT_EQ(G().globalStage, 4);
    EXPECT_EQ(ballLog, "vanish;") << "leaving a stage takes its balls without reward";
    const auto reports = StageReports(std::span(analytics.Events()).subspan(before));
    EXPECT_EQ(reports, (std::vector<std::string>{"level_finish(3,leave)", "level_start(4)"}));
    EXPECT_EQ(Shown(), "3|4|5");
    EXPECT_FALSE(next.box->IsLocked());
}

TEST_F(StripTest, PressWaitsForTheStageEventBeforeRedrawing) {
    Build(3, 5);
    // Cut the strip off the stage event: Global moves, the strip must not.
    GameEvent::current->onStageLevelUp.Unsubscribe(manager, &StageManager::SetStage);
    Press(next);
    EXPECT_EQ(G().globalStage, 4);
    EXPECT_EQ(Shown(), "2|3|4");
    EXPECT_EQ(manager->GlobalCurrentStage(), 3);
}

TEST_F(StripTest, PressingTheCurrentBoxRestartsTheStage) {
    Build(4, 6);
    AddBall();
    const std::size_t before = analytics.Events().size();
    Press(current);
    EXPECT_EQ(G().globalStage, 4);
    EXPECT_EQ(ballLog, "vanish;");
    const auto reports = StageReports(std::span(analytics.Events()).subspan(before));
    // Global names the finished stage as the one below the stage it starts.
    EXPECT_EQ(reports, (std::vector<std::string>{"level_finish(3,leave)", "level_start(4)"}));
    EXPECT_EQ(Shown(), "3|4|5");
}

TEST_F(StripTest, PreviousBoxStepsBackAndOpensTheNextOne) {
    Build(4, 4);
    Press(prev);
    EXPECT_EQ(G().globalStage, 3);
    EXPECT_EQ(G().globalMaxStage, 4);
    EXPECT_EQ(Shown(), "2|3|4");
    EXPECT_FALSE(next.box->IsLocked());

    Press(prev);
    Press(prev);
    EXPECT_EQ(Shown(), "-|1|2") << "stage 1 has no previous box";
    EXPECT_FALSE(prev.box->GetButton()->Click()) << "a hidden box cannot be pressed";
    EXPECT_EQ(G().globalStage, 1);
}

// ---- the mini-boss look ----

struct LookCase {
    int stage;
    int lastMiniBossStage;
    bool miniBoss;
};

class StripLookTest : public StripTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(StripLookTest, CurrentBoxWearsTheMiniBossLookOnUnbeatenMiniBossStages) {
    const LookCase& c = GetParam();
    Build(c.stage, c.stage, c.lastMiniBossStage);
    EXPECT_EQ(current.boss->ActiveSelf(), c.miniBoss);
    EXPECT_EQ(current.plain->ActiveSelf(), !c.miniBoss);
}

INSTANTIATE_TEST_SUITE_P(Stages, StripLookTest,
                         ::testing::Values(LookCase{3, 0, true}, LookCase{7, 0, true}, LookCase{10, 0, true},
                                           LookCase{15, 0, true}, LookCase{5, 0, false}, LookCase{8, 0, false},
                                           LookCase{11, 0, false}, LookCase{10, 10, false}, LookCase{7, 10, false},
                                           LookCase{15, 10, true}));

TEST_F(StripTest, BeatenMiniBossStageTurnsPlainOnEveryBox) {
    Build(10, 10);
    EXPECT_TRUE(current.boss->ActiveSelf());
    EXPECT_FALSE(next.boss->ActiveSelf());
    // The mini-boss dies: Global records it and moves to the next stage.
    G().SetLastMiniBossStage(10);
    G().AddGlobalMaxStage();
    EXPECT_EQ(Shown(), "10|11|12");
    EXPECT_FALSE(prev.boss->ActiveSelf());
    EXPECT_TRUE(prev.plain->ActiveSelf());
}

TEST_F(StripTest, BoxWithoutMiniBossLookNeverSwitchesItsPlainLook) {
    StartIdle();
    BoxParts plainOnly;
    engine.Batch([&] {
        engine::GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        plainOnly = BuildBox(canvas, "Box", 0.0f, /*withBossLook=*/false);
    });
    plainOnly.plain->SetActive(false);
    for (int stage : {3, 5, 10}) {
        plainOnly.box->SetStage(stage);
        EXPECT_EQ(plainOnly.label->text, std::to_string(stage));
        EXPECT_FALSE(plainOnly.plain->ActiveSelf()) << "stage " << stage;
    }
}

// ---- money ----

TEST_F(StripTest, MoneyCounterFollowsEveryChangeInTheShortForm) {
    store.SetString("money", "1234");  // the save Global loads
    Build(1, 1);
    EXPECT_EQ(money->text, "1.23K") << "filled when the strip starts";
    G().AddMoney(BigInteger("45600000"));
    EXPECT_EQ(money->text, "45.6M") << "45,601,234 shown without a '$'";
    G().AddMoney(BigInteger("-999999999999999"));
    EXPECT_EQ(money->text, "0");
    G().AddMoney(*ParseDecimal("12" + std::string(30, '0')));
    EXPECT_EQ(money->text, "12f") << "twelve times 10^30";
}

// ---- lifetime ----

TEST_F(StripTest, DestroyedStripLeavesTheBus) {
    StartIdle();
    GameEvent& bus = *GameEvent::current;
    const std::size_t stage = bus.onStageLevelUp.Count(), max = bus.onMaxStageLevelUp.Count(),
                      cash = bus.onMoneyIncrease.Count();
    Build(2, 3);
    EXPECT_EQ(bus.onStageLevelUp.Count(), stage + 1);
    engine.Destroy(manager->Object());
    engine.RunFrame();
    EXPECT_EQ(bus.onStageLevelUp.Count(), stage);
    EXPECT_EQ(bus.onMaxStageLevelUp.Count(), max);
    EXPECT_EQ(bus.onMoneyIncrease.Count(), cash);
    G().AddMoney(BigInteger(5));  // nobody left to draw it: must not reach the dead strip
    G().SetGlobalStage(1, true);
}

}  // namespace
