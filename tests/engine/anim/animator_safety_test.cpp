// The animator when things go wrong or change under it: objects and behaviours destroyed from
// hooks, states changed from hooks, states without behaviours, animators without states, and
// names that match no state or trigger.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "support/log_capture.h"

namespace {

using anim_test::AnimatorTest;
using anim_test::Recorder;
using engine::Animator;
using Log = std::vector<std::string>;

// Runs the animator through awkward situations and compares what happened with exact expected
// sequences. Recorders attached to the states write each hook, and their own destruction, into a
// log; actions hung on them destroy, remove, add or play from inside a hook. The log is compared
// line by line after a chosen number of frames, so call order and call count are both fixed.
// Diagnostics are checked separately by counting captured engine messages that contain given
// fragments. The destruction cases build a world of their own, while the other tests use the
// fixture's engine and "Body".
bool Contains(const Log& log, const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); }

// The log without the "freed" lines.
Log Hooks(Log log) {
    // The parameter is a copy, so the caller's log keeps its "freed" lines for the separate check
    // that follows.
    std::erase_if(log, [](const std::string& line) { return line.ends_with(":freed"); });
    return log;
}

// Selects which of a1's callbacks gets the destroying action; the other two stay empty and only
// log.
enum class Hook { Enter, Update, Exit };

// A (behaviours a1, a2; three frames long) goes to B (behaviour b) at its end. a1 destroys its
// object or the animator from one of its hooks: nothing more is called, in that walk or later.
TEST(AnimatorDestructionTest, DestroyingTheObjectOrTheAnimatorFromAHookEndsEveryHook) {
    struct Case {
        const char* what;
        Hook hook;
        bool wholeObject;  // else the animator component alone
        Log expected;
    };
    // The last row traces A's whole life: entered and updated in frame 1, updated in frames 2 and
    // 3, left in frame 4. Since a1 destroys the object in its exit hook, a2 gets no exit line and
    // b no enter line.
    const std::vector<Case> cases = {
        {"the object, on entering", Hook::Enter, true, {"a1:enter A"}},
        {"the object, on the first update", Hook::Update, true, {"a1:enter A", "a2:enter A", "a1:update A"}},
        {"the animator alone, on the first update", Hook::Update, false, {"a1:enter A", "a2:enter A", "a1:update A"}},
        {"the object, on leaving: B is never entered",
         Hook::Exit,
         true,
         {"a1:enter A", "a2:enter A", "a1:update A", "a2:update A", "a1:update A", "a2:update A", "a1:update A",
          "a2:update A", "a1:exit A"}},
    };
    for (const Case& c : cases) {
        // Declared before the world so that it is destroyed after it: recorders append to this log
        // from their destructors.
        Log log;
        engine::Engine world;
        auto& anim = world.CreateObject("Body").AddComponent<Animator>();
        auto& a = anim.AddState({.name = "A", .length = 0.05f}).AddTransition({.to = "B", .atEnd = true});
        // a1 has to be added before a2. Hooks run in the order of adding, and the expected rows
        // rely on a2 being the one still waiting when a1 destroys things.
        Recorder& a1 = a.AddBehaviour<Recorder>(log, "a1");
        a.AddBehaviour<Recorder>(log, "a2");
        anim.AddState({.name = "B"}).AddBehaviour<Recorder>(log, "b");
        const bool wholeObject = c.wholeObject;
        std::function<void(Animator&)> destroy = [wholeObject](Animator& self) {
            if (wholeObject) {
                // This runs inside a1's own callback, so a1 and the closure being executed must
                // outlive the call. Destruction therefore has to be deferred rather than done on
                // the spot.
                self.GetEngine().Destroy(self.Object());
            } else {
                self.GetEngine().Destroy(self);
            }
        };
        (c.hook == Hook::Enter ? a1.onEnter : c.hook == Hook::Update ? a1.onUpdate : a1.onExit) = destroy;

        // The latest destruction comes in frame 4, which leaves at least six more frames in which
        // a stray hook would show up in the log.
        world.RunFrames(10);
        EXPECT_EQ(Hooks(log), c.expected) << c.what;
        // Checked while the world still exists, so these lines come from the requested destruction
        // and not from the engine's teardown.
        EXPECT_TRUE(Contains(log, "a1:freed") && Contains(log, "b:freed"))
            << c.what << ": the behaviours are freed with the animator, at the end of its frame";
        EXPECT_EQ(world.ObjectCount(), c.wholeObject ? 0u : 1u) << c.what;
    }
}

// Removal inside a walk takes effect for calls at once but for memory only when the walk is over.
// a2 is skipped although its turn had not come, a3 still gets its enter, and both "freed" lines
// fall between the enter walk and the update walk of the same frame.
TEST_F(AnimatorTest, ABehaviourRemovedDuringAWalkGetsNoMoreHooksAndIsFreedAfterIt) {
    auto& a = animator.AddState({.name = "A", .length = 1.0f});
    Recorder& a1 = Record(a, "a1");
    Recorder& a2 = Record(a, "a2");
    Record(a, "a3");
    // a1 takes itself out and a2 (not yet called in this walk) with it.
    a1.onEnter = [&](Animator&) {
        // The running lambda is stored in a1 itself. If this call freed a1, the captured
        // references that the next two lines read would be gone with it.
        a.RemoveBehaviour(a1);
        a.RemoveBehaviour(a2);
        log.push_back(Contains(log, "a1:freed") ? "a1 freed too early" : "a1 still alive in its hook");
    };
    EXPECT_EQ(Frames(1), (Log{"a1:enter A", "a1 still alive in its hook", "a3:enter A", "a1:freed", "a2:freed",
                              "a3:update A"}));
    EXPECT_EQ(a.BehaviourCount(), 1u);
    EXPECT_EQ(Frames(1), (Log{"a3:update A"}));

    Recorder& a4 = Record(a, "a4");
    // No frame runs between adding and removing a4, so it logs nothing but its end. The reference
    // a4 dangles after this call.
    a.RemoveBehaviour(a4);
    EXPECT_EQ(log, (Log{"a3:update A", "a4:freed"})) << "outside a walk it goes at once";
    EXPECT_EQ(a.BehaviourCount(), 1u);
}

TEST_F(AnimatorTest, ABehaviourAddedDuringAWalkJoinsTheNextOne) {
    auto& a = animator.AddState({.name = "A", .length = 1.0f});
    // Adds to the very list that is being walked, so the walk must cope with the list growing
    // under it. "late" gets no enter for this visit to A, only updates from the same frame on.
    Record(a, "a1").onEnter = [&](Animator&) { Record(a, "late"); };
    EXPECT_EQ(Frames(1), (Log{"a1:enter A", "a1:update A", "late:update A"}))
        << "it missed the enter walk it was added in, and takes the next walk";
    EXPECT_NE(a.GetBehaviour<Recorder>(), nullptr);
}

TEST_F(AnimatorTest, StatesWithoutBehavioursStillTimeAndTrigger) {
    animator.AddState({.name = "A", .length = 0.05f}).AddTransition({.to = "B", .atEnd = true});
    animator.AddState({.name = "B", .length = 0.05f}).AddTransition({.to = "C", .atEnd = true});
    animator.AddState({.name = "C"}).AddTransition({.to = "D", .trigger = "go"});
    Record(animator.AddState({.name = "D"}), "d");
    // A is entered in frame 1 and 0.05 s is three frames at 60 a second, so B comes in frame 1 + 3
    // = 4. B lasts as long, which puts C in frame 7.
    EXPECT_EQ(FrameEntering("B"), 4);
    EXPECT_EQ(FrameEntering("C"), 7);
    animator.SetTrigger("go");
    EXPECT_EQ(Frames(1), (Log{"d:enter D", "d:update D"}));
}

TEST_F(AnimatorTest, AnAnimatorWithoutStatesStaysIdleAndSaysSo) {
    test_support::LogCapture capture;
    eng.RunFrames(3);
    EXPECT_EQ(animator.CurrentState(), nullptr);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_EQ(animator.NormalizedTime(), 0.0f);
    EXPECT_EQ(animator.StateTime(), 0.0);
    EXPECT_FALSE(animator.Play("A"));
    // Three frames and a failed Play together give a single warning, so an idle animator does not
    // fill the log each frame.
    EXPECT_EQ(capture.Count("warning", {"[anim]", "Body", "no states"}), 1) << capture.All();
    EXPECT_EQ(capture.Count("error", {"[anim]", "Body", "'A'"}), 1) << capture.All();

    // A state added later can still be played.
    animator.AddState({.name = "A"});
    // The start has already passed with nothing to enter, yet Play enters the new state at once,
    // without another frame.
    EXPECT_TRUE(animator.Play("A"));
    EXPECT_EQ(animator.CurrentStateName(), "A");
}

TEST_F(AnimatorTest, ATransitionToAStateThatDoesNotExistIsReportedAndSkipped) {
    test_support::LogCapture capture;
    auto& a = animator.AddState({.name = "A"});
    // Both transitions wait for "go", and the broken one comes first on purpose: it must neither
    // block the one behind it nor use up the trigger.
    a.AddTransition({.to = "Nowhere", .trigger = "go"}).AddTransition({.to = "B", .trigger = "go"});
    a.AddTransition({.to = "Later", .trigger = "later"});
    animator.AddState({.name = "B"});
    eng.RunFrame();
    EXPECT_EQ(capture.Count("error", {"[anim]", "Body", "'A'", "'Nowhere'"}), 1)
        << "reported at the start, before it is ever due\n"
        << capture.All();

    animator.SetTrigger("go");
    eng.RunFrame();
    EXPECT_EQ(animator.CurrentStateName(), "B") << "the next transition took the trigger";
    animator.Play("A");
    animator.SetTrigger("go");
    eng.RunFrames(5);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    // The count covers the whole test: the report at the start plus two occasions on which the
    // transition was due.
    EXPECT_EQ(capture.Count("error", {"'Nowhere'"}), 1) << "due again, but reported once\n" << capture.All();

    animator.Play("A");
    animator.SetTrigger("later");
    eng.RunFrames(3);
    EXPECT_TRUE(animator.IsInState("A")) << "'later' matched no state";
    EXPECT_TRUE(animator.IsTriggerSet("later")) << "a transition that cannot fire does not consume its trigger";
    animator.AddState({.name = "Later"});
    eng.RunFrame();
    EXPECT_TRUE(animator.IsInState("Later")) << "the target is looked up again until it exists";
}

TEST_F(AnimatorTest, UnknownNamesAreReportedAndChangeNothing) {
    test_support::LogCapture capture;
    Record(animator.AddState({.name = "A", .length = 1.0f}), "a");
    animator.AddState({.name = "B"});
    animator.SetDefaultState("Bx");
    // Adding a name that is taken hands back the existing state, so the caller's reference is
    // valid but the new length of 5 s is dropped.
    EXPECT_EQ(&animator.AddState({.name = "A", .length = 5.0f}), animator.FindState("A"));
    EXPECT_EQ(animator.StateCount(), 2u);
    EXPECT_FLOAT_EQ(animator.FindState("A")->Length(), 1.0f) << "the first definition is kept";
    EXPECT_EQ(capture.Count("error", {"[anim]", "Body", "second state", "'A'"}), 1) << capture.All();

    eng.RunFrames(10);
    EXPECT_EQ(animator.CurrentStateName(), "A") << "an unknown default state falls back to the first";
    // The message names both the default that was asked for and the state entered instead.
    EXPECT_EQ(capture.Count("error", {"[anim]", "Body", "'Bx'", "'A'"}), 1) << capture.All();

    log.clear();
    // Names are matched by exact case: "b" does not find "B".
    EXPECT_FALSE(animator.Play("b"));
    EXPECT_TRUE(log.empty()) << "no hooks";
    EXPECT_EQ(animator.CurrentStateName(), "A");
    // Frame 1 enters A and adds no time, so ten frames give nine steps, 9/60 = 0.15 s. A failed
    // Play must not reset that.
    EXPECT_DOUBLE_EQ(animator.StateTime(), 9.0 / 60.0) << "its time goes on";
    EXPECT_EQ(capture.Count("error", {"[anim]", "Body", "'b'", "stays in 'A'"}), 1) << capture.All();
}

TEST_F(AnimatorTest, ALoopWithoutALengthIsReportedAndPlaysOnce) {
    test_support::LogCapture capture;
    auto& state = animator.AddState({.name = "Spin", .loop = true});
    // Without a length there is no end of a pass to loop at, so AddState itself drops the flag and
    // warns; no frame is needed.
    EXPECT_FALSE(state.Loops());
    EXPECT_EQ(capture.Count("warning", {"[anim]", "Body", "'Spin'"}), 1) << capture.All();
}

TEST_F(AnimatorTest, PlayFromAHookWaitsForTheWalkToFinish) {
    auto& a = animator.AddState({.name = "A"});
    Record(a, "a1").onEnter = [](Animator& anim) { anim.Play("C"); };
    Record(a, "a2");
    // The frame ends in C because the update walk runs once per frame: c's update plays A, whose
    // enter plays C again, and the second entry into C gets no update until the next frame.
    Record(animator.AddState({.name = "C"}), "c").onUpdate = [](Animator& anim) { anim.Play("A"); };
    EXPECT_EQ(Frames(1), (Log{"a1:enter A", "a2:enter A", "a1:exit A", "a2:exit A", "c:enter C", "c:update C",
                              "c:exit C", "a1:enter A", "a2:enter A", "a1:exit A", "a2:exit A", "c:enter C"}))
        << "every walk completes before the state changes; the update's Play goes after the walk too";
    EXPECT_EQ(animator.CurrentStateName(), "C");
}

TEST_F(AnimatorTest, HooksThatPlayEachOtherForeverAreStoppedAndReported) {
    test_support::LogCapture capture;
    Record(animator.AddState({.name = "Ping"}), "ping").onEnter = [](Animator& anim) { anim.Play("Pong"); };
    Record(animator.AddState({.name = "Pong"}), "pong").onEnter = [](Animator& anim) { anim.Play("Ping"); };
    eng.RunFrame();
    EXPECT_EQ(capture.Count("error", {"[anim]", "Body", "keep changing"}), 1) << capture.All();
    // The changes alternate from Ping, so the 16 entries are eight of each. This figure pins the
    // limit on state changes within one frame; changing that limit means changing it here.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ping:enter Ping") +
                  std::count(log.begin(), log.end(), "pong:enter Pong"),
              16);
    log.clear();
    eng.RunFrames(2);
    // Which of the two states it was left in is not asserted, only that hooks still arrive.
    EXPECT_FALSE(log.empty()) << "the animator goes on stepping in the state it was left in";
}

}  // namespace
