// The animator as it plays: the order of the hooks, timed, triggered and conditioned transitions,
// state time and normalised time, time scale 0, hidden objects, and steps per frame or per
// physics step.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "support/log_capture.h"

namespace {

using anim_test::AnimatorTest;
using anim_test::Recorder;
using engine::AnimatorStateDef;
using engine::AnimatorUpdate;
using engine::Condition;
using engine::TransitionDef;
using Log = std::vector<std::string>;

// Plays small state graphs frame by frame and checks when each state is entered, which hooks run
// and what the time readings say. Most expectations rest on one count: the start enters the first
// state in frame 1 without adding time, and each later frame adds 1/60 s, so a state of n frames
// gives way in frame n + 1. Timing rules are checked by a parameterised test that drives one
// A-to-B transition per case. The remaining tests cover triggers, conditions, pausing and step
// modes, usually by setting something between frames and reading the state after the next ones.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(AnimatorTest, HooksComeInOrderFromTheStartThroughATransition) {
    // A lasts exactly three frames of game time.
    auto& a = animator.AddState({.name = "A", .length = 0.05f}).AddTransition({.to = "B", .atEnd = true});
    // A recorder logs its own line before it runs the action, so "current A" lands right after
    // "a1:exit A" and before a2's exit.
    Record(a, "a1").onExit = [this](engine::Animator& anim) { log.push_back("current " + anim.CurrentStateName()); };
    Record(a, "a2");
    Record(animator.AddState({.name = "B"}), "b");

    EXPECT_EQ(animator.CurrentStateName(), "") << "nothing is entered before the start";
    EXPECT_EQ(Frames(1), (Log{"a1:enter A", "a2:enter A", "a1:update A", "a2:update A"}))
        << "the start enters the default state, and the same frame updates it";
    EXPECT_EQ(animator.StateTime(), 0.0) << "the frame it was entered in adds no time";
    EXPECT_EQ(Frames(2), (Log{"a1:update A", "a2:update A", "a1:update A", "a2:update A"}));
    // Three frames have run, but only the second and third added time.
    EXPECT_DOUBLE_EQ(animator.StateTime(), 2 * kFrame);
    // In frame 4 the time reaches 3/60 s. The float 0.05f is a hair above 0.05, so the end test
    // has to allow for rounding; an exact comparison would put B one frame later. A gets no update
    // in the frame that leaves it.
    EXPECT_EQ(Frames(1), (Log{"a1:exit A", "current A", "a2:exit A", "b:enter B", "b:update B"}))
        << "exits (the animator still in A), then enters, then the new state's update";
    EXPECT_EQ(animator.CurrentStateName(), "B");
    EXPECT_EQ(animator.StateTime(), 0.0);
}

TEST_F(AnimatorTest, PlayLeavesAndEntersAtOnceEvenTheCurrentState) {
    Record(animator.AddState({.name = "A", .length = 1.0f}), "a");
    Record(animator.AddState({.name = "B"}), "b");
    eng.RunFrames(10);

    log.clear();
    // Called between frames, with no walk under way, Play runs the exit and enter hooks before it
    // returns. No frame is needed to see them in the log.
    EXPECT_TRUE(animator.Play("B"));
    EXPECT_EQ(log, (Log{"a:exit A", "b:enter B"}));
    log.clear();
    EXPECT_TRUE(animator.Play("B"));
    EXPECT_EQ(log, (Log{"b:exit B", "b:enter B"})) << "playing the current state starts it again";
    EXPECT_EQ(Frames(1), (Log{"b:update B"}));
    // Compare a state entered within a frame's step, whose time is still 0 after that frame.
    EXPECT_DOUBLE_EQ(animator.StateTime(), kFrame) << "entered between frames: the next frame counts";
}

TEST_F(AnimatorTest, TheStartEntersTheDefaultStateOrTheOnePlayedBefore) {
    struct Case {
        const char* what;
        const char* defaultState;  // nullptr: none named
        const char* playedBefore;  // nullptr: none
        Log expected;
    };
    const std::vector<Case> cases = {
        {"the first state added", nullptr, nullptr, {"a:enter A", "a:update A"}},
        {"the default state named", "B", nullptr, {"b:enter B", "b:update B"}},
        {"a Play before the start wins over the default", "B", "C", {"c:enter C", "c:update C"}},
    };
    for (const Case& c : cases) {
        Log trail;
        // Each case needs a new animator, since the start that picks the first state happens once
        // in an animator's life.
        engine::Engine world;
        auto& anim = world.CreateObject("Body").AddComponent<engine::Animator>();
        anim.AddState({.name = "A"}).AddBehaviour<Recorder>(trail, "a");
        anim.AddState({.name = "B"}).AddBehaviour<Recorder>(trail, "b");
        anim.AddState({.name = "C"}).AddBehaviour<Recorder>(trail, "c");
        if (c.defaultState != nullptr) anim.SetDefaultState(c.defaultState);
        if (c.playedBefore != nullptr) {
            // Before the start Play accepts a known name and returns true, but only the choice is
            // kept; the enter hook waits for the first frame.
            EXPECT_TRUE(anim.Play(c.playedBefore)) << c.what;
        }
        EXPECT_TRUE(trail.empty()) << c.what << ": nothing runs before the start";
        world.RunFrame();
        EXPECT_EQ(trail, c.expected) << c.what;
        trail.clear();  // the recorders log into it as they are freed
    }
}

// When a transition out of A (into B) fires, as the number of the frame that enters B. A is
// entered by the start in frame 1; at 60 frames a second, 1 s of game time is 60 frames later.
struct TimedCase {
    const char* what;
    AnimatorStateDef a;
    TransitionDef toB;
    std::int64_t expectedFrame;
    // The default of -1 equals no frame number, as the loop counts from 1, so such cases never set
    // a trigger.
    int triggerAfterFrame = -1;  // sets "go" after this frame
    float timeScale = 1.0f;
    AnimatorUpdate mode = AnimatorUpdate::Frame;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TimedCase& c, std::ostream* out) { *out << c.what; }

// Each case gets a fresh fixture, so engine time and frame count start from zero for every row.
class TimedTransitionTest : public AnimatorTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedTransitionTest, FiresOnItsFrame) {
    const TimedCase& c = GetParam();
    // Mode and time scale are set before the first frame, so they hold for the whole run.
    animator.updateMode = c.mode;
    eng.GetTime().SetTimeScale(c.timeScale);
    animator.AddState(c.a).AddTransition(c.toB);
    Record(animator.AddState({.name = "B"}), "b");

    std::int64_t entered = -1;
    for (int frame = 1; frame <= 400 && entered < 0; ++frame) {
        eng.RunFrame();
        // The state is read before the trigger is set, so a trigger given after frame 10 is first
        // seen by the step of frame 11. If B is never entered, the result stays -1.
        if (animator.IsInState("B")) entered = frame;
        if (frame == c.triggerAfterFrame) animator.SetTrigger("go");
    }
    EXPECT_EQ(entered, c.expectedFrame);
    EXPECT_FALSE(animator.IsTriggerSet("go")) << "firing consumes the trigger";
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:enter B"), 1);
}

// In frame mode a wait of s seconds gives frame 1 + 60 * s / timeScale: 1.5 s gives 91, and 1 s at
// scale 0.5 gives 121. With a trigger, looping matters: a state that has ended for good fires on
// the step after the trigger (80, then 81), while a looping one waits for the end of the current
// pass (70, then 121). The generated names use the index because test names may not contain spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimedTransitionTest,
    ::testing::Values(
        TimedCase{"at the end of a 1 s state", {.name = "A", .length = 1.0f}, {.to = "B", .atEnd = true}, 61},
        TimedCase{"after 0.5 s of a 2 s state", {.name = "A", .length = 2.0f}, {.to = "B", .afterSeconds = 0.5f}, 31},
        TimedCase{"at the end and after 1.5 s: both must hold",
                  {.name = "A", .length = 1.0f},
                  {.to = "B", .atEnd = true, .afterSeconds = 1.5f},
                  91},
        TimedCase{"a state of no length ends at its first step", {.name = "A"}, {.to = "B", .atEnd = true}, 1},
        TimedCase{"a transition that waits for nothing fires at the first step",
                  {.name = "A", .length = 2.0f},
                  {.to = "B"},
                  1},
        TimedCase{"time scale 0.5: twice the frames",
                  {.name = "A", .length = 1.0f},
                  {.to = "B", .atEnd = true},
                  121,
                  -1,
                  0.5f},
        TimedCase{"in physics steps: the 50th step of 0.02 s comes in frame 60",
                  {.name = "A", .length = 1.0f},
                  {.to = "B", .atEnd = true},
                  60,
                  -1,
                  1.0f,
                  AnimatorUpdate::Physics},
        TimedCase{"a trigger alone: the step after it is set",
                  {.name = "A", .length = 2.0f},
                  {.to = "B", .trigger = "go"},
                  11,
                  10},
        TimedCase{"a trigger at the end of a state that has ended: the step after it is set",
                  {.name = "A", .length = 1.0f},
                  {.to = "B", .atEnd = true, .trigger = "go"},
                  81,
                  80},
        TimedCase{"a trigger at the end of a looping state: the end of the pass it was set in",
                  {.name = "A", .length = 1.0f, .loop = true},
                  {.to = "B", .atEnd = true, .trigger = "go"},
                  61,
                  30},
        TimedCase{"a trigger set in the second pass: the end of the second pass",
                  {.name = "A", .length = 1.0f, .loop = true},
                  {.to = "B", .atEnd = true, .trigger = "go"},
                  121,
                  70}),
    [](const ::testing::TestParamInfo<TimedCase>& param) { return "case" + std::to_string(param.index); });

TEST_F(AnimatorTest, NormalisedTimeHoldsAtOneOrCountsPasses) {
    struct Case {
        const char* what;
        AnimatorStateDef state;
        float expected;  // after 1.5 s
    };
    const std::vector<Case> cases = {
        {"a state that does not loop holds at its end", {.name = "Once", .length = 1.0f}, 1.0f},
        {"a looping state counts its passes", {.name = "Loop", .length = 1.0f, .loop = true}, 1.5f},
        {"a state of no length", {.name = "Still"}, 0.0f},
    };
    for (const Case& c : cases) {
        engine::Engine world;
        auto& anim = world.CreateObject("Body").AddComponent<engine::Animator>();
        anim.AddState(c.state);
        // One frame to enter and 90 that add time: 90/60 = 1.5 s.
        world.RunFrames(91);
        EXPECT_FLOAT_EQ(anim.NormalizedTime(), c.expected) << c.what;
        // State time runs on past the length in all three cases; only the normalised time is held
        // at 1, counted in passes or kept at 0.
        EXPECT_DOUBLE_EQ(anim.StateTime(), 1.5) << c.what;
    }
}

TEST_F(AnimatorTest, ATriggerSetTwiceFiresOneTransition) {
    animator.AddState({.name = "A"}).AddTransition({.to = "B", .trigger = "go"});
    animator.AddState({.name = "B"}).AddTransition({.to = "C", .trigger = "go"});
    animator.AddState({.name = "C"});
    eng.RunFrame();

    animator.SetTrigger("go");
    // A trigger is a flag, not a counter. If the second call were counted, it would carry the
    // animator on from B to C within the five frames below.
    animator.SetTrigger("go");
    eng.RunFrames(5);
    EXPECT_EQ(animator.CurrentStateName(), "B") << "B's transition on the same trigger finds it consumed";
    EXPECT_FALSE(animator.IsTriggerSet("go"));

    animator.SetTrigger("go");
    eng.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "C");
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatListensOrForItsReset) {
    // A does not listen for "go"; B does.
    animator.AddState({.name = "A", .length = 0.1f}).AddTransition({.to = "B", .atEnd = true});
    animator.AddState({.name = "B"}).AddTransition({.to = "C", .trigger = "go"});
    animator.AddState({.name = "C"});
    eng.RunFrame();
    animator.SetTrigger("go");
    // FrameEntering returns the engine's frame number, not the frames it ran itself: 0.1 s is six
    // frames after frame 1, hence 7.
    EXPECT_EQ(FrameEntering("B"), 7);
    EXPECT_TRUE(animator.IsTriggerSet("go")) << "kept through A";
    // Although the trigger is already set when B is entered, B's transitions are not tried in that
    // same frame, so one step separates the two changes.
    EXPECT_EQ(FrameEntering("C"), 8) << "B's first step after it was entered";

    animator.Play("B");
    animator.SetTrigger("go");
    // Set and reset both happen between frames, so no step ever sees the trigger.
    animator.ResetTrigger("go");
    eng.RunFrames(3);
    EXPECT_EQ(animator.CurrentStateName(), "B") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, ATriggerNoTransitionWaitsForIsReportedOnceAndIgnored) {
    test_support::LogCapture capture;
    animator.AddState({.name = "A"}).AddTransition({.to = "B", .trigger = "go"});
    animator.AddState({.name = "B"});
    eng.RunFrame();

    animator.SetTrigger("og");
    animator.SetTrigger("og");
    eng.RunFrame();
    // A name that no transition listens for is not stored, so it cannot fire later; the two calls
    // give one warning.
    EXPECT_FALSE(animator.IsTriggerSet("og"));
    EXPECT_EQ(animator.CurrentStateName(), "A");
    EXPECT_EQ(capture.Count("warning", {"[anim]", "Body", "'og'"}), 1) << capture.All();
}

TEST_F(AnimatorTest, ConditionsOnParametersGateATransition) {
    struct Case {
        const char* what;
        std::vector<Condition> conditions;
        std::function<void(engine::Animator&)> set;
        bool fires;
    };
    // A parameter that was never set reads as false, which is why the second row fails and the
    // third fires. Greater is strict: 0.5f is exact in binary, so the "equal" row compares truly
    // equal numbers.
    const std::vector<Case> cases = {
        {"true, set true", {Condition::True("armed")}, [](auto& a) { a.SetBool("armed", true); }, true},
        {"true, never set", {Condition::True("armed")}, [](auto&) {}, false},
        {"false, never set", {Condition::False("armed")}, [](auto&) {}, true},
        {"false, set true", {Condition::False("armed")}, [](auto& a) { a.SetBool("armed", true); }, false},
        {"greater, above", {Condition::Greater("speed", 0.5)}, [](auto& a) { a.SetFloat("speed", 0.75f); }, true},
        {"greater, equal", {Condition::Greater("speed", 0.5)}, [](auto& a) { a.SetFloat("speed", 0.5f); }, false},
        {"less, below", {Condition::Less("phase", 3)}, [](auto& a) { a.SetInt("phase", 2); }, true},
        {"less, negative float", {Condition::Less("speed", 0)}, [](auto& a) { a.SetFloat("speed", -0.25f); }, true},
        {"equals, same", {Condition::Equals("phase", 2)}, [](auto& a) { a.SetInt("phase", 2); }, true},
        {"equals, other", {Condition::Equals("phase", 2)}, [](auto& a) { a.SetInt("phase", 3); }, false},
        {"not equals, other", {Condition::NotEquals("phase", 2)}, [](auto& a) { a.SetInt("phase", 3); }, true},
        {"all must hold",
         {Condition::True("armed"), Condition::Greater("phase", 1)},
         [](auto& a) {
             a.SetBool("armed", true);
             // "armed" holds but 1 > 1 does not, so the one failing condition keeps the whole
             // transition back.
             a.SetInt("phase", 1);
         },
         false},
    };
    for (const Case& c : cases) {
        engine::Engine world;
        auto& anim = world.CreateObject("Body").AddComponent<engine::Animator>();
        // With no trigger, end or delay given, the conditions alone decide, and the transition is
        // tried from the first step on.
        anim.AddState({.name = "A"}).AddTransition({.to = "B", .conditions = c.conditions});
        anim.AddState({.name = "B"});
        c.set(anim);
        // Two frames give a transition that should hold back a second chance to fire wrongly; B
        // has no way out, so a correct one still shows.
        world.RunFrames(2);
        EXPECT_EQ(anim.IsInState("B"), c.fires) << c.what;
    }
}

TEST_F(AnimatorTest, ATriggerWhoseConditionFailsStaysSetUntilTheConditionHolds) {
    animator.AddState({.name = "A"}).AddTransition(
        {.to = "B", .trigger = "hit", .conditions = {Condition::Greater("hp", 0)}});
    animator.AddState({.name = "B"});
    animator.SetInt("hp", 0);
    eng.RunFrame();
    animator.SetTrigger("hit");
    // Three steps find the trigger set and hp > 0 false. Trying a transition must not use up its
    // trigger; only firing does.
    eng.RunFrames(3);
    EXPECT_TRUE(animator.IsInState("A"));
    EXPECT_TRUE(animator.IsTriggerSet("hit"));

    animator.SetInt("hp", 5);
    EXPECT_EQ(animator.GetInt("hp"), 5);
    // No new SetTrigger is needed: the one from before is still pending and fires on the first
    // step where hp, now 5, passes.
    eng.RunFrame();
    EXPECT_TRUE(animator.IsInState("B"));
    EXPECT_FALSE(animator.IsTriggerSet("hit"));
}

TEST_F(AnimatorTest, TimeScaleZeroStopsHooksTimeAndTransitions) {
    auto& a = animator.AddState({.name = "A", .length = 1.0f});
    a.AddTransition({.to = "B", .atEnd = true}).AddTransition({.to = "C", .trigger = "go"});
    Record(a, "a");
    animator.AddState({.name = "B"});
    animator.AddState({.name = "C"});
    eng.RunFrames(30);
    const double before = animator.StateTime();

    eng.GetTime().SetTimeScale(0.0f);
    animator.SetTrigger("go");
    EXPECT_TRUE(Frames(200).empty()) << "no hooks at all";
    // Exact comparison is right here, since a paused animator must add nothing at all, not just
    // very little.
    EXPECT_EQ(animator.StateTime(), before);
    EXPECT_TRUE(animator.IsInState("A")) << "neither the end (200 frames is past it) nor the trigger";
    EXPECT_TRUE(animator.IsTriggerSet("go"));

    eng.GetTime().SetTimeScale(1.0f);
    // A has played about half of its 1 s, so its end is not due and the trigger kept through the
    // pause decides. C has no recorder, hence the single line.
    EXPECT_EQ(Frames(1), (Log{"a:exit A"}));
    EXPECT_TRUE(animator.IsInState("C"));
}

TEST_F(AnimatorTest, AHiddenObjectsAnimatorWaitsWhereItWas) {
    auto& a = animator.AddState({.name = "A", .length = 1.0f}).AddTransition({.to = "B", .atEnd = true});
    Record(a, "a");
    animator.AddState({.name = "B"});
    eng.RunFrames(10);
    const double before = animator.StateTime();

    body.SetActive(false);
    EXPECT_TRUE(Frames(100).empty());
    EXPECT_EQ(animator.StateTime(), before);
    body.SetActive(true);
    // Unhidden, A would give way in frame 61; the 100 hidden frames count in the engine's frame
    // number but not in A's time, so 61 + 100 = 161.
    EXPECT_EQ(FrameEntering("B"), 161) << "the 50 frames A had left";
}

// Moves its object by the fixed step (in world units) on each update, the way a boss slides.
class Slide : public engine::StateBehaviour {
public:
    float seenDelta = 0.0f;
    // Every update moves the object by the same 0.02 whichever mode drives it, so the distance
    // covered counts the updates: x / 0.02 is the number of calls.
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorState&) override {
        engine::GameObject& object = animator.Object();
        object.SetLocalPosition(object.LocalPosition() + engine::Vec3{engine::Time::FixedDeltaTime(), 0, 0});
        // Taken during the hook, because the step length read here depends on what drives the
        // step: 1/60 s in a frame, 0.02 s in a physics step.
        seenDelta = animator.GetTime().DeltaTime();
    }
};

TEST_F(AnimatorTest, StepsComePerFrameOrPerPhysicsStepNeverBoth) {
    auto& perStep = eng.CreateObject("PerStep").AddComponent<engine::Animator>();
    // Only this animator is switched; the fixture's own keeps its default and is stepped by
    // frames, so both modes run side by side in one engine.
    perStep.updateMode = AnimatorUpdate::Physics;
    Slide& byStep = perStep.AddState({.name = "Slide"}).AddBehaviour<Slide>();
    Slide& byFrame = animator.AddState({.name = "Slide"}).AddBehaviour<Slide>();

    eng.RunFrames(60);  // 1 s: 60 frames, 50 physics steps
    // 60 updates give 1.2, the frame of entry included. An animator stepped both ways would make
    // 110 updates and reach 2.2. The tolerance covers the rounding of repeated float additions.
    EXPECT_NEAR(body.LocalPosition().x, 60 * 0.02f, 1e-4f);
    EXPECT_NEAR(perStep.Object().LocalPosition().x, 50 * 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(byFrame.seenDelta, static_cast<float>(kFrame));
    EXPECT_FLOAT_EQ(byStep.seenDelta, 0.02f);
    // All 50 physics steps count, 50 * 0.02 = 1 s: the start comes before the first of them, so
    // none is spent on entering.
    EXPECT_DOUBLE_EQ(perStep.StateTime(), 1.0);

    eng.GetTime().SetTimeScale(0.0f);
    eng.RunFrames(60);
    EXPECT_NEAR(body.LocalPosition().x, 60 * 0.02f, 1e-4f) << "at time scale 0 neither moves";
    EXPECT_NEAR(perStep.Object().LocalPosition().x, 50 * 0.02f, 1e-4f);
}

}  // namespace
