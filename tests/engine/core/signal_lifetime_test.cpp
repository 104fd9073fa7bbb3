// Subscriptions end with their receiver: a destroyed component's entries leave every signal at
// its destruction step (its own destruction, its object's, a scene load), none of them ever runs,
// and the list keeps its semantics for everyone else (order, duplicates, the raise's snapshot).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Signal;

class Listener : public Component {
public:
    std::vector<std::string>* heard = nullptr;
    std::function<void()> action;  // a test's extra act inside the handler
    void On(int value) {
        heard->push_back(Object().Name() + ":" + std::to_string(value));
        if (action) action();
    }
    void Other(int value) { heard->push_back(Object().Name() + "/other:" + std::to_string(value)); }
};

class SignalLifetime : public ::testing::Test {
protected:
    Listener& Make(const std::string& name) {
        Listener& l = engine.CreateObject(name).AddComponent<Listener>();
        l.heard = &heard;
        return l;
    }
    Engine engine;
    Signal<int> signal;
    std::vector<std::string> heard;
};

// The destroyed receiver's entries go, duplicates and other methods included; the others keep
// their places and their own duplicates.
TEST_F(SignalLifetime, ADestroyedReceiversEntriesLeaveAtItsDestructionStep) {
    struct Case {
        const char* what;
        bool wholeObject;
    };
    for (const Case c : {Case{"the component destroyed", false}, Case{"its object destroyed", true}}) {
        heard.clear();
        signal.Clear();
        Listener& a = Make("a");
        Listener& b = Make("b");
        signal.Subscribe(&a, &Listener::On);
        signal.Subscribe(&b, &Listener::On);
        signal.Subscribe(&a, &Listener::On);
        signal.Subscribe(&a, &Listener::Other);
        signal.Subscribe(&b, &Listener::On);
        ASSERT_EQ(signal.Count(), 5u);
        if (c.wholeObject) {
            engine.Destroy(a.Object());
        } else {
            engine.Destroy(a);
        }
        EXPECT_EQ(signal.Count(), 5u) << c.what << ": the destruction waits for the end of the frame";
        engine.RunFrame();
        EXPECT_EQ(signal.Count(), 2u) << c.what;
        signal.Raise(7);
        EXPECT_EQ(heard, (std::vector<std::string>{"b:7", "b:7"})) << c.what;
        signal.Unsubscribe(&b, &Listener::On);
        EXPECT_EQ(signal.Count(), 1u) << c.what << ": the survivor's entries keep their own rules";
        engine.Destroy(b.Object());
        engine.RunFrame();
    }
}

// A scene load takes its scene's subscribers off; what survives the load stays subscribed.
TEST_F(SignalLifetime, ASceneLoadRemovesTheScenesSubscribers) {
    engine.RegisterScene("Field", [this](Engine&) { signal.Subscribe(&Make("field"), &Listener::On); });
    engine.RegisterScene("Empty", [](Engine&) {});
    Listener& kept = Make("kept");
    kept.Object().MarkSurviveSceneLoads();
    signal.Subscribe(&kept, &Listener::On);
    ASSERT_TRUE(engine.LoadScene("Field"));
    engine.RunFrame();
    EXPECT_EQ(signal.Count(), 2u);
    ASSERT_TRUE(engine.LoadScene("Empty"));
    engine.RunFrame();
    EXPECT_EQ(signal.Count(), 1u);
    signal.Raise(1);
    EXPECT_EQ(heard, std::vector<std::string>{"kept:1"});
}

// A handler that loads a scene outside a frame (at once) destroys later subscribers of the same
// raise: they do not run, the raise goes on to the survivors, and the list ends without them.
TEST_F(SignalLifetime, ARaiseDuringWhichASubscriberIsDestroyedStillReachesTheRest) {
    engine.RegisterScene("Field", [this](Engine&) {
        Listener& inScene = Make("inScene");
        signal.Subscribe(&inScene, &Listener::On);
    });
    engine.RegisterScene("Empty", [](Engine&) {});
    Listener& loader = Make("loader");
    loader.Object().MarkSurviveSceneLoads();
    signal.Subscribe(&loader, &Listener::On);
    ASSERT_TRUE(engine.LoadScene("Field"));
    Listener& after = Make("after");
    after.Object().MarkSurviveSceneLoads();
    signal.Subscribe(&after, &Listener::On);
    loader.action = [this] { engine.LoadScene("Empty"); };
    ASSERT_FALSE(engine.InFrame());

    signal.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"loader:2", "after:2"}));
    EXPECT_EQ(signal.Count(), 2u);
}

// A component subscribed to a signal that goes first is destroyed without reaching it.
TEST_F(SignalLifetime, ASignalMayGoBeforeItsSubscribers) {
    auto early = std::make_unique<Signal<int>>();
    Listener& a = Make("a");
    early->Subscribe(&a, &Listener::On);
    signal.Subscribe(&a, &Listener::On);
    early.reset();
    engine.Destroy(a.Object());
    engine.RunFrame();
    EXPECT_EQ(signal.Count(), 0u);
}

}  // namespace
