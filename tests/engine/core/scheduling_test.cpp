// Delayed calls, repeating calls, routines and tweens: their timing in game time, their ending
// with their component or object, and time scale 0 or a hold freezing them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Routine;
using engine::WaitSeconds;

// Records the frame on which each of its scheduled things happened.
class Timed : public Component {
public:
    std::vector<std::string> log;
    std::vector<std::string>* outside = nullptr;  // a copy that outlives the component

    void Note(const std::string& what) {
        log.push_back(what + "@" + std::to_string(GetTime().FrameCount()));
        if (outside) outside->push_back(log.back());
    }
    void Spawn() { Note("Spawn"); }
    void Tick() { Note("Tick"); }
    void StopTicking() {
        Note("Stop");
        CancelInvoke(&Timed::Tick);
    }

    Routine Waiter(double seconds, int times) {
        Note("begin");
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds{seconds};
            Note("woke");
        }
    }
    Routine Stopper() {
        Note("begin");
        co_await WaitSeconds{0.05};
        Note("woke");
        StopAllRoutines();  // ends itself at its next wait
        co_await WaitSeconds{0.05};
        Note("never");
    }

    using Component::CancelInvoke;
    using Component::Invoke;
    using Component::InvokeRepeating;
    using Component::IsInvoking;
    using Component::StartRoutine;
    using Component::StopRoutine;
    using Component::TweenColor;
    using Component::TweenScale;
    using Component::TweenValue;
};

class SchedulingTest : public ::testing::Test {
protected:
    Timed& Make(const char* name = "T") {
        Timed& t = eng.CreateObject(name).AddComponent<Timed>();
        eng.RunFrame();  // frame 1: started
        return t;
    }
    Engine eng;
};

TEST_F(SchedulingTest, DelayedAndRepeatingCallsRunOnTheFrameTheirTimeComes) {
    Timed& t = Make();
    // At 60 frames a second, 0.1 s is exactly 6 frames: scheduled during frame 1, due on frame 7.
    t.Invoke(&Timed::Spawn, 0.1f);
    t.InvokeRepeating(&Timed::Tick, 0.05f, 0.1f);  // frames 4, 10, 16, ...
    t.Invoke(&Timed::StopTicking, 0.27f);           // frame 17.2 -> 18 (first frame at or past it)
    EXPECT_TRUE(t.IsInvoking(&Timed::Tick));
    eng.RunFrames(30);
    const std::vector<std::string> expected = {"Tick@4", "Spawn@7", "Tick@10", "Tick@16", "Stop@18"};
    EXPECT_EQ(t.log, expected);
    EXPECT_FALSE(t.IsInvoking(&Timed::Tick));
    EXPECT_FALSE(t.IsInvoking(&Timed::Spawn));
}

TEST_F(SchedulingTest, RoutinesRunToTheirFirstWaitInsideTheStartCall) {
    Timed& t = Make();
    t.StartRoutine(t.Waiter(0.1, 2));
    EXPECT_EQ(t.log, std::vector<std::string>{"begin@1"});
    eng.RunFrames(20);
    const std::vector<std::string> expected = {"begin@1", "woke@7", "woke@13"};
    EXPECT_EQ(t.log, expected);
}

TEST_F(SchedulingTest, StoppedRoutinesNeverResume) {
    Timed& t = Make();
    const engine::RoutineHandle h = t.StartRoutine(t.Waiter(0.1, 3));  // would wake on 7, 13, 19
    eng.RunFrames(8);
    t.StopRoutine(h);
    t.StartRoutine(t.Stopper());  // stops every routine of its component, itself included
    eng.RunFrames(30);
    const std::vector<std::string> expected = {"begin@1", "woke@7", "begin@9", "woke@12"};
    EXPECT_EQ(t.log, expected);
}

// Whatever a component left pending, nothing of it runs once it is destroyed.
TEST_F(SchedulingTest, NothingOfADestroyedComponentRuns) {
    struct Case {
        const char* what;
        bool destroyObject;  // else just the component
    };
    for (const Case c : {Case{"object destroyed", true}, Case{"component destroyed", false}}) {
        Engine local;
        GameObject& object = local.CreateObject("T");
        Timed& t = object.AddComponent<Timed>();
        std::vector<std::string> seen;
        t.outside = &seen;
        local.RunFrame();
        t.Invoke(&Timed::Spawn, 0.1f);
        t.InvokeRepeating(&Timed::Tick, 0.0f, 0.05f);
        t.StartRoutine(t.Waiter(0.05, 10));
        bool tweenDone = false;
        t.TweenValue(object, 0, 1, 0.2f, [](float) {}).OnComplete([&] { tweenDone = true; });
        engine::Signal<int> bus;
        int delivered = 0;
        struct Listener : Component {
            int* count = nullptr;
            void On(int) { ++*count; }
        };
        Listener& l = object.AddComponent<Listener>();
        l.count = &delivered;
        bus.Subscribe(&l, &Listener::On);
        local.RunFrames(2);
        const std::vector<std::string> before = {"begin@1", "Tick@2"};  // delay 0 runs on the next frame
        EXPECT_EQ(seen, before) << c.what;
        if (c.destroyObject) {
            local.Destroy(object);
        } else {
            local.Destroy(t);
            local.Destroy(l);
        }
        local.RunFrame();
        bus.Raise(1);
        local.RunFrames(60);
        EXPECT_EQ(delivered, 0) << c.what;
        EXPECT_FALSE(tweenDone) << c.what;
        EXPECT_EQ(local.TweenCount(), 0u) << c.what;
        EXPECT_EQ(seen, before) << c.what;
    }
}

// Two ways stop game time: the time scale 0 (a boss fight's pause) and a hold (a full-screen ad
// over the game). Each freezes waits, calls and tweens, and letting go resumes them where they stood.
struct Stop {
    const char* name;
    void (*stop)(engine::Time&);
    void (*go)(engine::Time&);
};
class TimeStops : public SchedulingTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(TimeStops, FreezeWaitsCallsAndTweensAndLettingGoResumesThemWhereTheyStood) {
    Timed& t = Make();
    GameObject& box = t.Object();
    t.Invoke(&Timed::Spawn, 0.1f);
    t.InvokeRepeating(&Timed::Tick, 0.1f, 0.1f);
    t.StartRoutine(t.Waiter(0.1, 1));
    float value = -1;
    t.TweenValue(box, 0, 60, 1.0f, [&](float v) { value = v; });
    eng.RunFrames(3);  // frames 2..4: 3/60 s of game time
    const float frozenValue = value;
    EXPECT_NEAR(frozenValue, 3.0f, 1e-3f) << "the tween advances one frame (1/60 of 60) per frame from frame 2";

    GetParam().stop(eng.GetTime());
    const double frozenAt = eng.GetTime().TimeSinceStart();
    const double realAt = eng.GetTime().UnscaledTimeSinceStart();
    eng.RunFrames(600);
    EXPECT_EQ(eng.GetTime().TimeSinceStart(), frozenAt);
    EXPECT_DOUBLE_EQ(eng.GetTime().UnscaledTimeSinceStart() - realAt, 10.0) << "real time runs on";
    EXPECT_EQ(t.log, std::vector<std::string>{"begin@1"});
    EXPECT_EQ(value, frozenValue);

    GetParam().go(eng.GetTime());
    eng.RunFrames(3);  // 3 more frames of game time: 6 frames since scheduling
    const std::vector<std::string> expected = {"begin@1", "Spawn@607", "Tick@607", "woke@607"};
    EXPECT_EQ(t.log, expected);
    EXPECT_NEAR(value, 6.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Scheduling, TimeStops,
    ::testing::Values(Stop{"ScaleZero", [](engine::Time& clock) { clock.SetTimeScale(0.0f); },
                           [](engine::Time& clock) { clock.SetTimeScale(1.0f); }},
                      Stop{"Hold", [](engine::Time& clock) { clock.HoldGameTime(); }, [](engine::Time& clock) { clock.ReleaseGameTime(); }}),
    [](const auto& p) { return std::string(p.param.name); });

// The ad's hold and the fight's pause are separate: an ad over a paused fight leaves it paused
// when it closes, a pause lifted under the ad takes effect when the ad closes, and a second ad's
// hold keeps time still until both have gone.
TEST_F(SchedulingTest, AHoldKeepsTheTimeScaleSetUnderItForWhenItIsLetGo) {
    Make();
    engine::Time& time = eng.GetTime();
    const auto played = [&](auto&& step) {
        const engine::Ticks before = time.GameTicks();
        step();
        eng.RunFrame();
        return time.GameTicks() - before;
    };
    const engine::Ticks frame = engine::kTicksPerSecond / 60;
    time.SetTimeScale(0.0f);
    EXPECT_EQ(played([&] { time.HoldGameTime(); }), 0);
    EXPECT_EQ(played([&] { time.ReleaseGameTime(); }), 0) << "the fight is still paused";
    EXPECT_EQ(played([&] { time.HoldGameTime(); }), 0);
    EXPECT_EQ(played([&] { time.SetTimeScale(1.0f); }), 0) << "resumed under the ad";
    EXPECT_EQ(time.TimeScale(), 1.0f);
    EXPECT_EQ(played([&] { time.HoldGameTime(); }), 0);
    EXPECT_EQ(played([&] { time.ReleaseGameTime(); }), 0) << "one hold is left";
    EXPECT_EQ(played([&] { time.ReleaseGameTime(); }), frame);
    EXPECT_EQ(played([&] { time.ReleaseGameTime(); }), frame) << "a release without a hold changes nothing";
    EXPECT_FALSE(time.GameTimeHeld());
}

TEST_F(SchedulingTest, ScaleTweenFollowsItsCurveAfterItsDelayAndCompletesOnce) {
    Timed& t = Make();
    GameObject& banner = t.Object();
    banner.SetLocalScale(0.0f);
    int completions = 0;
    // Scale 0 -> 1 over 0.6 s with a 0.1 s delay: the start scale is read when the delay ends.
    t.TweenScale(banner, {1, 1, 1}, 0.6f).SetDelay(0.1f).SetEase(engine::Ease::QuadOut).OnComplete([&] { ++completions; });
    struct Sample {
        int frame;  // frames run after the tween was made
        float scale;
    };
    // Progress p after the delay; QuadOut gives 1 - (1 - p)^2.
    const std::vector<Sample> samples = {{6, 0.0f}, {24, 1 - 0.5f * 0.5f}, {42, 1.0f}, {60, 1.0f}};
    int ran = 0;
    for (const Sample& s : samples) {
        eng.RunFrames(s.frame - ran);
        ran = s.frame;
        EXPECT_NEAR(banner.LocalScale().x, s.scale, 1e-4f) << "after " << s.frame << " frames";
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(eng.IsTweening(banner));
}

TEST_F(SchedulingTest, PausedTweensHoldAndResumeWhereTheyStood) {
    Timed& t = Make();
    GameObject& box = t.Object();
    engine::Color colour{1, 1, 1, 1};
    t.TweenColor(box, [&] { return colour; }, [&](const engine::Color& c) { colour = c; }, {0, 0, 0, 0.5f}, 1.0f);
    eng.RunFrames(30);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    eng.PauseTweens(box);
    eng.RunFrames(100);
    EXPECT_NEAR(colour.a, 0.75f, 1e-4f);
    eng.ResumeTweens(box);
    eng.RunFrames(30);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.r, 0.0f, 1e-4f);
}

TEST_F(SchedulingTest, CompletionActionsMayChainTweens) {
    Timed& t = Make();
    GameObject& button = t.Object();
    int ups = 0;
    std::function<void()> up;
    std::function<void()> down = [&] { t.TweenScale(button, {0.95f, 0.95f, 0.95f}, 0.4f).OnComplete(up); };
    up = [&] {
        ++ups;
        t.TweenScale(button, {1, 1, 1}, 0.4f).OnComplete(down);
    };
    up();
    eng.RunFrames(24 * 4 + 4);  // each leg takes 24 frames plus the frame it waits to begin
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(eng.TweenCount(), 1u);
}

TEST_F(SchedulingTest, DelayedDestroyUsesGameTime) {
    Timed& t = Make();
    GameObject& effect = eng.CreateObject("Effect");
    const engine::ObjectHandle h = effect.Handle();
    eng.Destroy(effect, 0.5f);
    eng.RunFrames(29);
    EXPECT_TRUE(h.IsAlive());
    eng.RunFrame();
    EXPECT_FALSE(h.IsAlive());
    (void)t;
}

}  // namespace
