// The order in which the engine calls components: creation, scene-loaded, start, physics steps,
// frames, destruction; objects made and destroyed mid-frame; scene reloads with a long-lived
// singleton; active and inactive objects; templates.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;

// Null outside LifecycleTest: SetUp points it at the fixture's log and TearDown clears it, so
// hooks that run while no log is set write nothing.
std::vector<std::string>* gLog = nullptr;

// Each entry is the object's name, a colon and the step, such as "A:update". Two objects of one
// name can't be told apart in the log, which matters for the two S objects of a reload.
void Log(const GameObject& object, const std::string& step) {
    if (gLog) gLog->push_back(object.Name() + ":" + step);
}

// Logs every step it receives.
class Probe : public Component {
public:
    // Called after the "update" entry is written, so whatever the action logs follows it. It runs
    // on each update until cleared; an action meant for one frame sets it to nullptr itself.
    std::function<void(Probe&)> onUpdate;  // a test's extra action in OnUpdate
    void OnCreate() override { Log(Object(), "create"); }
    void OnEnabled() override { Log(Object(), "enabled"); }
    void OnStart() override { Log(Object(), "start"); }
    void OnPhysicsStep() override { Log(Object(), "physics"); }
    void OnUpdate() override {
        Log(Object(), "update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisabled() override { Log(Object(), "disabled"); }
    void OnDestroy() override { Log(Object(), "destroy"); }
    void OnAppPause(bool paused) override { Log(Object(), paused ? "pause" : "resume"); }
    void OnAppQuit() override { Log(Object(), "quit"); }
};

// The long-lived pattern: the first copy keeps `instance`, a later copy destroys its own object.
class Single : public Component {
public:
    // Static, so it outlives each test's engine and has to be reset in SetUp.
    static Single* instance;
    int value = 0;
    void OnCreate() override {
        Log(Object(), "create");
        if (instance == nullptr) {
            instance = this;
        } else {
            Log(Object(), "duplicate");
            // The duplicate asks for its own removal but doesn't touch `instance`, so the first
            // copy stays reachable. The object isn't gone when this returns: the reload step
            // expects "S:destroy" after "scene-loaded:Field".
            GetEngine().Destroy(Object());
        }
        Object().MarkSurviveSceneLoads();
    }
    void OnStart() override { Log(Object(), "start"); }
    void OnDestroy() override {
        Log(Object(), "destroy");
        // A duplicate is destroyed too, while `instance` points at the first copy. Without this
        // check its end would clear the pointer, and the next load would take a new S as the
        // keeper.
        if (instance == this) instance = nullptr;
    }
};
Single* Single::instance = nullptr;

// Turns the engine's scene-loaded event into a log entry, so its place among the create and start
// entries can be checked. It subscribes and unsubscribes with the same object and method pair.
class SceneWatcher : public Component {
public:
    void OnCreate() override { GetEngine().SceneLoaded().Subscribe(this, &SceneWatcher::onSceneLoaded); }
    void OnDestroy() override { GetEngine().SceneLoaded().Unsubscribe(this, &SceneWatcher::onSceneLoaded); }
    void onSceneLoaded(const std::string& name, engine::SceneLoadMode) {
        if (gLog) gLog->push_back("scene-loaded:" + name);
    }
};

// Gives each test an engine with two registered scenes and a log that Probe, Single and
// SceneWatcher write to through gLog. Tests wrap an action in Steps and compare the entries it
// produced.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        // A pointer left from an earlier test would make the first S of this one act as a
        // duplicate and destroy its own object, which would also break tests that add a Single
        // directly.
        Single::instance = nullptr;
        // The builder runs again on each load of "Field". The order A, B, S sets the order of
        // entries in the expected lists; S shows no "enabled" because Single doesn't override that
        // hook.
        eng.RegisterScene("Field", [](Engine& e) {
            e.CreateObject("A").AddComponent<Probe>();
            e.CreateObject("B").AddComponent<Probe>();
            e.CreateObject("S").AddComponent<Single>();
        });
        eng.RegisterScene("Empty", [](Engine&) {});
    }
    // Runs before the fixture's members are destroyed, so hooks called while the engine is torn
    // down find no log.
    void TearDown() override { gLog = nullptr; }

    // Runs `action` and returns what it logged.
    std::vector<std::string> Steps(const std::function<void()>& action) {
        // Entries from setup done outside Steps, or from an earlier call, are dropped here, so the
        // result holds just what this action caused.
        log.clear();
        action();
        return log;
    }

    std::vector<std::string> log;
    Engine eng;
};

// One engine runs through the whole table, so each step depends on the state the earlier ones
// left, and inserting or reordering a step changes what the later ones should expect.
TEST_F(LifecycleTest, StepsComeInOrderThroughLoadFramesAndDestruction) {
    eng.CreateObject("W").AddComponent<SceneWatcher>();
    // Without this the first LoadScene would remove the watcher, and no "scene-loaded" entry would
    // appear.
    eng.Find("W")->MarkSurviveSceneLoads();

    struct Step {
        const char* what;
        std::function<void()> action;
        std::vector<std::string> expected;
    };
    // Physics time carries over between frames. At 1/60 s a frame, frame 2 has about 0.033 s,
    // spends one 0.02 s step and keeps 0.013 s; the rest shrinks to about 0.010, 0.007 and 0.003 s
    // in frames 3 to 5, so each has one step due. In the reload, the first S logs nothing since it
    // survives: the "S:" entries belong to the duplicate, which is destroyed before the starts and
    // so has no "S:start".
    const std::vector<Step> steps = {
        {"load: every creation, then the notification, then the starts, before anything can draw it",
         [&] { eng.LoadScene("Field"); },
         {"A:create", "A:enabled", "B:create", "B:enabled", "S:create", "scene-loaded:Field", "A:start", "B:start",
          "S:start"}},
        {"frame 1: updates; no physics step is due after 1/60 s",
         [&] { eng.RunFrame(); },
         {"A:update", "B:update"}},
        {"frame 2: 2/60 s passed, one 0.02 s step is due before the updates",
         [&] { eng.RunFrame(); },
         {"A:physics", "B:physics", "A:update", "B:update"}},
        {"frame 3: A creates C mid-frame: created inside the call, started next frame",
         [&] {
             eng.Find("A")->GetComponent<Probe>()->onUpdate = [](Probe& p) {
                 p.GetEngine().CreateObject("C").AddComponent<Probe>();
                 // Clears itself so that A makes one C; otherwise frame 4 would create another.
                 p.onUpdate = nullptr;
             };
             eng.RunFrame();
         },
         {"A:physics", "B:physics", "A:update", "C:create", "C:enabled", "B:update"}},
        {"frame 4: C starts before the frame's updates",
         [&] { eng.RunFrame(); },
         {"C:start", "A:physics", "B:physics", "C:physics", "A:update", "B:update", "C:update"}},
        {"frame 5: A destroys B before B's update: B gets no more steps, and is destroyed at the end",
         [&] {
             // B's physics entry is still expected because the physics steps run before the
             // updates, and B is destroyed during A's update.
             eng.Find("A")->GetComponent<Probe>()->onUpdate = [](Probe& p) {
                 p.GetEngine().Destroy(*p.GetEngine().Find("B"));
                 p.onUpdate = nullptr;
             };
             eng.RunFrame();
         },
         {"A:physics", "B:physics", "C:physics", "A:update", "C:update", "B:disabled", "B:destroy"}},
        {"reload: non-survivors go, the scene is built again, the second singleton removes itself",
         [&] { eng.LoadScene("Field"); },
         {"A:disabled", "A:destroy", "C:disabled", "C:destroy", "A:create", "A:enabled", "B:create", "B:enabled",
          "S:create", "S:duplicate", "scene-loaded:Field", "S:destroy", "A:start", "B:start"}},
        {"the frame after the reload: the new objects' steps; the first singleton stays",
         [&] { eng.RunFrame(); },
         {"A:physics", "B:physics", "A:update", "B:update"}},
        {"app pause, resume and quit reach every created component",
         [&] {
             // C went with the reload, and Single overrides none of these hooks, so A and B alone
             // appear.
             eng.AppPause(true);
             eng.AppPause(false);
             eng.AppQuit();
         },
         {"A:pause", "B:pause", "A:resume", "B:resume", "A:quit", "B:quit"}},
    };
    const Single* first = nullptr;
    for (const Step& step : steps) {
        EXPECT_EQ(Steps(step.action), step.expected) << step.what;
        // `instance` is null until the first step loads "Field". Taking it once, right after that
        // step, lets the check below prove that the reload didn't replace the first copy.
        if (first == nullptr) first = Single::instance;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Single::instance, first);
    EXPECT_EQ(eng.FindObjectsOfType<Single>().size(), 1u);
}

TEST_F(LifecycleTest, SingletonKeepsItsStateAcrossSceneChanges) {
    eng.LoadScene("Field");
    // A fresh Single starts at 0, so reading 42 at the end shows that the object made by the first
    // load is still the one in use, though the second "Field" load built another S.
    Single::instance->value = 42;
    eng.RunFrame();
    eng.LoadScene("Empty");
    eng.RunFrame();
    eng.LoadScene("Field");
    eng.RunFrame();
    ASSERT_NE(Single::instance, nullptr);
    EXPECT_EQ(Single::instance->value, 42);
    EXPECT_EQ(eng.FindObjectsOfType<Single>().size(), 1u);
    EXPECT_EQ(eng.ActiveSceneName(), "Field");
}

TEST_F(LifecycleTest, SceneLoadRequestedMidFrameHappensAtTheEndOfTheFrame) {
    eng.LoadScene("Field");
    eng.RunFrame();
    // The action isn't cleared, as A itself goes with the load it asks for.
    eng.Find("A")->GetComponent<Probe>()->onUpdate = [](Probe& p) { p.GetEngine().LoadScene("Empty"); };
    const auto steps = Steps([&] { eng.RunFrame(); });
    // B still gets its update: the load waits for the end of the frame.
    const std::vector<std::string> expected = {"A:physics", "B:physics", "A:update",  "B:update",
                                               "A:disabled", "A:destroy", "B:disabled", "B:destroy"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(eng.ActiveSceneName(), "Empty");
    EXPECT_EQ(eng.Find("A"), nullptr);
    // S outlives the change to "Empty" because Single marks its object as a survivor, which is
    // also why the expected steps hold no entry for it.
    EXPECT_NE(eng.Find("S"), nullptr);
}

// Whatever draws after the frame (a window presents it, a screenshot is taken) sees the new scene
// started: its texts filled, its banners hidden, never its template's defaults.
TEST_F(LifecycleTest, ASceneLoadedAtTheEndOfAFrameHasStartedWhenTheFrameReturns) {
    eng.LoadScene("Empty");
    GameObject& loader = eng.CreateObject("L");
    // The load happens at the end of L's own frame and would take L with it; surviving lets the
    // second frame show L updating beside the new objects.
    loader.MarkSurviveSceneLoads();
    loader.AddComponent<Probe>().onUpdate = [](Probe& p) {
        p.GetEngine().LoadScene("Field");
        p.onUpdate = nullptr;
    };
    // L was added between frames, so its start opens this one. The new scene's starts close the
    // same frame, after its creations, and A and B get no update until the next.
    EXPECT_EQ(Steps([&] { eng.RunFrame(); }), (std::vector<std::string>{"L:start", "L:update", "A:create", "A:enabled",
                                                                       "B:create", "B:enabled", "S:create", "A:start",
                                                                       "B:start", "S:start"}));
    EXPECT_EQ(Steps([&] { eng.RunFrame(); }), (std::vector<std::string>{"L:physics", "A:physics", "B:physics", "L:update",
                                                                       "A:update", "B:update"}))
        << "the next frame brings no start";
}

TEST_F(LifecycleTest, UnknownSceneIsRefusedAndNothingChanges) {
    eng.LoadScene("Field");
    // A refused load returns false before anything is removed: "Field" stays active and A can
    // still be found.
    EXPECT_FALSE(eng.LoadScene("Nowhere"));
    EXPECT_EQ(eng.ActiveSceneName(), "Field");
    EXPECT_NE(eng.Find("A"), nullptr);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivation) {
    GameObject& parent = eng.CreateObject("P");
    // Hidden before the child is made, so K is inactive through its parent though its own flag is
    // never changed.
    parent.SetActive(false);
    GameObject& child = eng.CreateObject("K", &parent);
    const auto created = Steps([&] { child.AddComponent<Probe>(); });
    EXPECT_TRUE(created.empty()) << "a hidden object's component is created when first shown";
    EXPECT_FALSE(child.ActiveInHierarchy());

    EXPECT_EQ(Steps([&] { eng.RunFrame(); }), std::vector<std::string>{});
    EXPECT_EQ(Steps([&] { parent.SetActive(true); }), (std::vector<std::string>{"K:create", "K:enabled"}));
    // Creation and "enabled" came at activation; the start waits for this frame. It is the second
    // frame run, so 2/60 s has passed and one physics step is due.
    EXPECT_EQ(Steps([&] { eng.RunFrame(); }), (std::vector<std::string>{"K:start", "K:physics", "K:update"}));
    EXPECT_EQ(Steps([&] { parent.SetActive(false); }), std::vector<std::string>{"K:disabled"});
    EXPECT_EQ(Steps([&] { eng.RunFrames(3); }), std::vector<std::string>{}) << "hidden objects get no frames";
    // Showing K again brings "enabled" alone: creation and start aren't repeated.
    EXPECT_EQ(Steps([&] { parent.SetActive(true); }), std::vector<std::string>{"K:enabled"});
    // The frame gives K neither physics nor update, since the destroy was asked for before it
    // began.
    EXPECT_EQ(Steps([&] { eng.Destroy(parent); eng.RunFrame(); }),
              (std::vector<std::string>{"K:disabled", "K:destroy"}))
        << "a destroy requested between frames takes effect at the end of the next one";
}

// A component created while shown and hidden before its first frame starts only when shown
// again, once however often it is hidden and shown meanwhile.
TEST_F(LifecycleTest, HiddenBeforeItsFirstFrameItStartsOnceWhenShownAgain) {
    GameObject& panel = eng.CreateObject("P");
    GameObject& child = eng.CreateObject("K", &panel);
    EXPECT_EQ(Steps([&] { child.AddComponent<Probe>(); }), (std::vector<std::string>{"K:create", "K:enabled"}));
    EXPECT_EQ(Steps([&] { panel.SetActive(false); }), std::vector<std::string>{"K:disabled"});
    EXPECT_EQ(Steps([&] { eng.RunFrames(3); }), std::vector<std::string>{}) << "no start while hidden";
    // Three changes of visibility while the start is still owed: each gives its own entry, but
    // they mustn't queue further starts.
    EXPECT_EQ(Steps([&] {
                  panel.SetActive(true);
                  panel.SetActive(false);
                  panel.SetActive(true);
              }),
              (std::vector<std::string>{"K:enabled", "K:disabled", "K:enabled"}));
    const std::vector<std::string> frames = Steps([&] { eng.RunFrames(2); });
    // front() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), "K:start");
    // Counts starts and updates rather than comparing the whole list, which leaves the physics
    // entries out of the check.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "K:start"), 1) << "one start";
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "K:update"), 2) << "then its frames";
}

TEST_F(LifecycleTest, DestroyingAnObjectDestroysItsChildrenAndFreesEveryHandle) {
    GameObject& root = eng.CreateObject("R");
    GameObject& kid = eng.CreateObject("K", &root);
    Probe& probe = kid.AddComponent<Probe>();
    // Taken while the objects live. After the frame that frees them, the references `root`, `kid`
    // and `probe` dangle, and just the handles and the Ref may be asked.
    const engine::ObjectHandle rootHandle = root.Handle();
    const engine::ObjectHandle kidHandle = kid.Handle();
    const engine::Ref<Probe> probeRef = engine::RefTo(probe);
    eng.RunFrame();
    eng.Destroy(root);
    EXPECT_TRUE(kidHandle.IsAlive()) << "destruction waits for the end of the frame";
    // Destroying the root marks its child at once, though the child's memory stays valid until the
    // frame ends.
    EXPECT_TRUE(kid.IsDestroying());
    eng.RunFrame();
    EXPECT_FALSE(rootHandle.IsAlive());
    EXPECT_FALSE(kidHandle.IsAlive());
    EXPECT_FALSE(probeRef.IsAlive());
    // A new object may take the freed slot; the old handles still do not reach it.
    GameObject& fresh = eng.CreateObject("F");
    EXPECT_FALSE(rootHandle.IsAlive());
    EXPECT_TRUE(fresh.Handle().IsAlive());
    EXPECT_EQ(eng.ObjectCount(), 1u);
}

// An object asked to go before its parent in the same frame: both go with everything under
// them, and no object's memory is touched after it is freed (the sanitizer build catches that).
TEST_F(LifecycleTest, AnObjectDestroyedBeforeItsParentInOneFrameGoesWithIt) {
    GameObject& root = eng.CreateObject("R");
    GameObject& kid = eng.CreateObject("K", &root);
    GameObject& small = eng.CreateObject("S", &kid);
    GameObject& other = eng.CreateObject("O", &root);
    GameObject& otherSmall = eng.CreateObject("OS", &other);
    const engine::ObjectHandle kidHandle = kid.Handle(), smallHandle = small.Handle();
    eng.RunFrame();
    eng.Destroy(small);  // the grandchild first, then its parent
    eng.Destroy(kid);
    eng.RunFrame();
    EXPECT_FALSE(kidHandle.IsAlive());
    EXPECT_FALSE(smallHandle.IsAlive());
    // Stops the test if the count is wrong, as front() below needs one child.
    ASSERT_EQ(root.Children().size(), 1u) << "the parent that stays lets go of the child";
    EXPECT_EQ(root.Children().front(), &other);

    eng.Destroy(otherSmall);  // a child first, then the root above it all
    eng.Destroy(root);
    eng.RunFrame();
    EXPECT_EQ(eng.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
    GameObject& object = eng.CreateObject("O");
    Probe& a = object.AddComponent<Probe>();
    object.AddComponent<Single>();
    eng.RunFrame();
    // The component leaves in two stages: GetComponent stops finding it at once, while the Ref is
    // checked as dead after the frame has run.
    const engine::Ref<Probe> ref = engine::RefTo(a);
    eng.Destroy(a);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr) << "a component being destroyed is no longer found";
    eng.RunFrame();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_NE(object.GetComponent<Single>(), nullptr);
    EXPECT_TRUE(object.Handle().IsAlive());
}

// A template's build sets authored fields; creation runs after the whole tree is built.
class Authored : public Component {
public:
    int authored = 0;
    // -1 marks that OnCreate hasn't run. A 0 would mean it ran before the template set `authored`.
    int seenAtCreate = -1;
    bool childSeenAtCreate = false;
    void OnCreate() override {
        seenAtCreate = authored;
        childSeenAtCreate = Object().Find("Glow") != nullptr;
    }
};

TEST_F(LifecycleTest, TemplatesBuildTheWholeTreeBeforeCreation) {
    // Static, so it outlives the fixture's engine: SourceTemplate returns this very address, not
    // that of a copy.
    static const engine::Template ball{"Ball", [](GameObject& root) {
                                           root.SetLocalScale(85.0f);
                                           // The field is set after AddComponent returns, and Glow
                                           // is made later still. Creation inside AddComponent
                                           // would therefore see 0 and no child.
                                           root.AddComponent<Authored>().authored = 7;
                                           root.GetEngine().CreateObject("Glow", &root).SetLocalPosition({0, 1, 0});
                                       }};
    GameObject& field = eng.CreateObject("Field");
    field.SetLocalPosition({10, 0, 0});
    // The position is given in world space: x = 12 under a parent at x = 10 gives a local x of 2.
    GameObject& made = eng.Instantiate(ball, &field, {12, 5, 0}, engine::EulerDegrees({0, 0, 90}));
    const Authored* a = made.GetComponent<Authored>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->seenAtCreate, 7);
    EXPECT_TRUE(a->childSeenAtCreate);
    EXPECT_EQ(made.Parent(), &field);
    EXPECT_EQ(made.SourceTemplate(), &ball);
    EXPECT_NEAR(made.Position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(made.LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(made.Path(), "Field/Ball");
    EXPECT_EQ(eng.Find("Field/Ball/Glow"), made.Find("Glow"));
    // The child sits one local unit up: scaled by 85, turned 90 degrees in the plane.
    const engine::Vec3 glow = made.Find("Glow")->Position();
    // Glow's local (0, 1, 0) scales to (0, 85, 0), turns to (-85, 0, 0) and, added to the ball's
    // (12, 5, 0), lands at (-73, 5, 0).
    EXPECT_NEAR(glow.x, 12.0f - 85.0f, 1e-3f);
    EXPECT_NEAR(glow.y, 5.0f, 1e-3f);
}

TEST(Transform, ChildrenFollowTheirParentAndReparentingKeepsTheWorldPlace) {
    Engine eng;
    GameObject& parent = eng.CreateObject("P");
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalRotation(engine::EulerDegrees({0, 0, 90}));
    parent.SetLocalScale(engine::Vec3{2, 2, 2});
    GameObject& child = eng.CreateObject("C", &parent);
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalScale(3.0f);

    // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns to (0, 2, 0) and
    // moves by (1, 2, 0) to (1, 4, 0). The scales multiply: 2 * 3 = 6.
    const engine::Vec3 p = child.Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 4.0f, 1e-5f);
    EXPECT_NEAR(child.LossyScale().x, 6.0f, 1e-5f);
    EXPECT_NEAR(child.InverseTransformPoint(child.TransformPoint({0.5f, -1, 0})).y, -1.0f, 1e-5f);

    // Keeps the world place by default, so the world values (1, 4, 0) and scale 6 become the local
    // ones.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.Position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(child.LocalScale().x, 6.0f, 1e-5f);
    EXPECT_EQ(eng.Roots().size(), 2u);

    // The local values stay as they are, so this time the object moves in the world: local (1, 4,
    // 0) under the parent is (-7, 4, 0).
    child.SetParent(&parent, /*keepWorld=*/false);
    EXPECT_NEAR(child.LocalPosition().y, 4.0f, 1e-5f);

    // The world place is turned back into a local one through the parent: the origin is (-1, 0.5,
    // 0) in its space.
    child.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.Position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.Position().y, 0.0f, 1e-5f);
}

// World transforms are kept between reads: every change above an object must still show in it,
// however deep, and a listener told of a move must already see the new place.
TEST(Transform, AMoveAboveShowsInEveryDescendantReadBefore) {
    Engine eng;
    GameObject& root = eng.CreateObject("Root");
    GameObject& middle = eng.CreateObject("Middle", &root);
    GameObject& leaf = eng.CreateObject("Leaf", &middle);
    middle.SetLocalPosition({1, 0, 0});
    leaf.SetLocalPosition({0, 1, 0});
    EXPECT_NEAR(leaf.Position().x, 1.0f, 1e-5f);  // read once: the chain is kept from here

    engine::Vec3 seenByListener{};
    // Set on the leaf while the move is made on the root, so it also checks that the news travels
    // down two levels.
    leaf.SetTransformListener([&](GameObject& moved, bool) { seenByListener = moved.Position(); });
    root.SetLocalPosition({10, 0, 0});
    EXPECT_NEAR(seenByListener.x, 11.0f, 1e-5f);
    EXPECT_NEAR(leaf.Position().x, 11.0f, 1e-5f);

    root.SetLocalRotation(engine::EulerDegrees({0, 0, 90}));  // (1, 1) turns to (-1, 1)
    EXPECT_NEAR(leaf.Position().x, 9.0f, 1e-5f);
    EXPECT_NEAR(leaf.Position().y, 1.0f, 1e-5f);
    // The leaf's offset from the root, (-1, 1), doubles to (-2, 2), which puts it at (8, 2).
    root.SetLocalScale(2.0f);
    EXPECT_NEAR(leaf.LossyScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(leaf.Position().x, 8.0f, 1e-5f);

    GameObject& other = eng.CreateObject("Other");
    other.SetLocalPosition({0, -5, 0});
    // Reads the middle object before it changes parent, so a stale kept value would show in the
    // checks below.
    EXPECT_NEAR(middle.Position().y, 2.0f, 1e-5f);
    middle.SetParent(&other, /*keepWorld=*/false);  // local kept: now under Other
    // Other adds neither turn nor scale: the middle is at (1, -5), and the leaf, one unit up, at
    // (1, -4) with scale 1 again.
    EXPECT_NEAR(leaf.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(leaf.Position().y, -4.0f, 1e-5f);
    EXPECT_NEAR(leaf.LossyScale().x, 1.0f, 1e-5f);
}

TEST(Layers, NamedLayersAndMasks) {
    EXPECT_EQ(engine::NameToLayer("Enemies"), 8);
    EXPECT_EQ(engine::LayerToName(8), "Enemies");
    // An unknown name gives -1 and an index without a layer gives an empty name; neither is an
    // error.
    EXPECT_EQ(engine::NameToLayer("Nope"), -1);
    EXPECT_EQ(engine::LayerToName(40), "");
    // A mask has the layer's bit set: 1 << 8 = 256.
    EXPECT_EQ(engine::MaskOf(8), 256u);
    Engine eng;
    GameObject& ball = eng.CreateObject("Ball");
    ball.SetLayer(engine::kEnemiesLayer);
    ball.SetTag("Gold");
    EXPECT_EQ(eng.FindObjectsWithTag("Gold").size(), 1u);
    EXPECT_EQ(ball.Layer(), 8);
}

}  // namespace

namespace {

// The engine passes itself to an extension's constructor; `owner` records which one did.
struct Counter {
    explicit Counter(engine::Engine& e) : owner(&e) {}
    engine::Engine* owner;
    int value = 0;
};

TEST(Extensions, OnePerEngineMadeOnFirstUse) {
    Engine a;
    Engine b;
    // Has to come before the first Extension call, which makes the object; FindExtension just
    // looks and returns null.
    EXPECT_EQ(a.FindExtension<Counter>(), nullptr);
    a.Extension<Counter>().value = 3;
    EXPECT_EQ(a.Extension<Counter>().value, 3);
    EXPECT_EQ(a.Extension<Counter>().owner, &a);
    // Engine b makes its own Counter here, starting at 0 and untouched by the 3 stored in a's.
    EXPECT_EQ(b.Extension<Counter>().value, 0);
    EXPECT_NE(a.FindExtension<Counter>(), nullptr);
}

}  // namespace
