// Input scripts: what parses, what does not (with its line), and playing them through the input
// system: presses that reach a button only when a finger could, drags along their line, and
// paths that match nothing.

#include <gtest/gtest.h>

#include "engine/input/script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "input_test_support.h"
#include "support/log_capture.h"

namespace {

using engine::GameObject;
using engine::Script;
using engine::ScriptAction;
using engine::ScriptError;
using engine::ScriptVerb;
using engine::Vec2;
using input_test::InputFixture;
using input_test::PointerLog;

Script Parse(const std::string& text) {
    auto parsed = engine::ParseScript(text, "play.txt");
    if (const auto* error = std::get_if<ScriptError>(&parsed)) ADD_FAILURE() << error->Text();
    return std::get_if<Script>(&parsed) ? std::get<Script>(parsed) : Script{};
}

TEST(ScriptParse, ActionsCommentsAndOrder) {
    const Script script = Parse(
        "# warm up\n"
        "\n"
        "1.5 press Canvas/Upgrades/regular/Upgrade\n"
        "  2   touch 540 1500   # on the hero\r\n"
        "3 drag 540 1700 800.5 1700 0.5\n"
        "0.25 press Canvas/Boost Panel/Go#2\n"
        "2 touch 1 2\n");
    ASSERT_EQ(script.actions.size(), 5u);
    const ScriptAction& first = script.actions[0];
    EXPECT_EQ(first.line, 6);
    EXPECT_EQ(first.time, 0.25);
    EXPECT_EQ(first.path, "Canvas/Boost Panel/Go#2") << "blanks and a '#' inside a name are part of the path";
    EXPECT_EQ(script.actions[1].verb, ScriptVerb::Press);
    EXPECT_EQ(script.actions[1].path, "Canvas/Upgrades/regular/Upgrade");
    EXPECT_EQ(script.actions[2].verb, ScriptVerb::Touch);
    EXPECT_EQ(script.actions[2].from, (Vec2{540, 1500}));
    EXPECT_EQ(script.actions[3].line, 7) << "equal times keep the file's order";
    const ScriptAction& drag = script.actions[4];
    EXPECT_EQ(drag.verb, ScriptVerb::Drag);
    EXPECT_EQ(drag.from, (Vec2{540, 1700}));
    EXPECT_EQ(drag.to, (Vec2{800.5f, 1700}));
    EXPECT_EQ(drag.seconds, 0.5);
    EXPECT_TRUE(Parse("# only comments\n\n").actions.empty());
}

TEST(ScriptParse, BadLinesNameTheFileTheLineAndTheProblem) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 touch 5 5\nsoon press Canvas/A\n", "play.txt:2: \"soon\" is not a time"},
        {"-1 touch 5 5\n", "play.txt:1: \"-1\" is not a time"},
        {"nan touch 5 5\n", "play.txt:1: \"nan\" is not a time"},
        {"# c\n2\n", "play.txt:2: the time needs an action"},
        {"1 tap 5 5\n", "play.txt:1: unknown action \"tap\""},
        {"1 screenshot shot.png\n", "play.txt:1: unknown action \"screenshot\""},
        {"1 press\n", "play.txt:1: press needs the path"},
        {"1 press   # nothing\n", "play.txt:1: press needs the path"},
        {"1 touch 5\n", "play.txt:1: touch takes a screen point"},
        {"1 touch 5 6 7\n", "play.txt:1: touch takes a screen point"},
        {"1 touch five 6\n", "play.txt:1: \"five\" is not a number"},
        {"1 drag 1 2 3 4\n", "play.txt:1: drag takes two screen points and a duration"},
        {"1 drag 1 2 3 4 -0.5\n", "play.txt:1: a drag cannot last a negative time"},
        {"1 drag 1 2 3 inf 1\n", "play.txt:1: \"inf\" is not a number"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = engine::ParseScript(text, "play.txt");
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << text;
        EXPECT_EQ(std::get<ScriptError>(parsed).Text().rfind(message, 0), 0u) << std::get<ScriptError>(parsed).Text();
    }
    const auto missing = engine::LoadScript("/nonexistent/play.txt");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(missing));
    EXPECT_EQ(std::get<ScriptError>(missing).Text().rfind("/nonexistent/play.txt: cannot read", 0), 0u);
}

// A scene with a panel holding an "Upgrade" button, a script runner and the input system.
class ScriptPlay {
public:
    ScriptPlay() {
        GameObject& panel = f.Box("Upgrades", 0, 1200, 1080, 720);
        panel.AddComponent<engine::Image>();
        buttonObject = &f.Box("Upgrade", 700, 100, 300, 150, &panel);
        buttonObject->AddComponent<engine::Image>();
        button = &buttonObject->AddComponent<engine::Button>();
        button->AddListener([this] { clickFrames.push_back(f.engine.GetTime().FrameCount()); });
    }
    void Play(const std::string& text, int frames) {
        // The runner goes before the input system, as in the app.
        f.engine.RemoveSystem(&f.input);
        runner = std::make_unique<engine::ScriptRunner>(Parse(text), f.input);
        f.engine.AddSystem(runner.get());
        f.engine.AddSystem(&f.input);
        f.engine.RunFrames(frames);
        f.engine.RemoveSystem(runner.get());
    }

    InputFixture f;
    GameObject* buttonObject = nullptr;
    engine::Button* button = nullptr;
    std::vector<std::int64_t> clickFrames;
    std::unique_ptr<engine::ScriptRunner> runner;
};

TEST(ScriptRun, PressReachesTheButtonAtItsTimeOnlyWhileAFingerCould) {
    {
        ScriptPlay play;
        play.Play("0.5 press Canvas/Upgrades/Upgrade\n", 40);
        EXPECT_EQ(play.clickFrames, (std::vector<std::int64_t>{30})) << "game time 0.5 s is frame 30";
        EXPECT_TRUE(play.runner->Finished());
    }
    struct Case {
        const char* what;
        std::function<void(ScriptPlay&)> setUp;
    };
    const Case blocked[] = {
        {"not interactable", [](ScriptPlay& p) { p.button->SetInteractable(false); }},
        {"hidden", [](ScriptPlay& p) { p.buttonObject->SetActive(false); }},
        {"covered by a later element", [](ScriptPlay& p) { p.f.Box("Popup", 0, 0, 1080, 1920).AddComponent<engine::Image>(); }},
    };
    for (const Case& c : blocked) {
        ScriptPlay play;
        c.setUp(play);
        play.Play("0.1 press Canvas/Upgrades/Upgrade\n", 10);
        EXPECT_TRUE(play.clickFrames.empty()) << c.what;
        EXPECT_EQ(play.f.pickerCalls, 0) << c.what << ": the panel or the popup still covers the world";
    }
}

TEST(ScriptRun, MissingPathIsReportedAndTheScriptGoesOn) {
    test_support::LogCapture log;
    ScriptPlay play;
    play.Play("0.1 press Canvas/Nowhere\n0.2 press Canvas/Upgrades/Upgrade\n", 20);
    EXPECT_EQ(log.Count("warning", {"play.txt:1", "Canvas/Nowhere"}), 1) << log.All();
    EXPECT_EQ(play.clickFrames, (std::vector<std::int64_t>{12}));
}

TEST(ScriptRun, TouchAndDragReachTheWorldThroughThePicker) {
    ScriptPlay play;
    InputFixture& f = play.f;
    GameObject& hero = f.WorldObject("Hero", {0, 900, 1080, 200});
    play.Play("0.1 touch 540 1000\n"
         "0.2 drag 100 1000 400 1000 0.1\n",
         30);
    const auto& seen = f.Log(hero);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].step, "click");
    EXPECT_EQ(seen[0].position, (Vec2{540, 1000}));
    // The drag: down at frame 12, then one move a frame for 0.1 s (6 frames), up at the end.
    std::vector<float> dragXs;
    for (const auto& s : seen)
        if (s.step == "drag") dragXs.push_back(s.position.x);
    const std::vector<float> expected = {150, 200, 250, 300, 350, 400};
    ASSERT_EQ(dragXs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(dragXs[i], expected[i], 1e-3) << i;
    EXPECT_EQ(hero.GetComponent<PointerLog>()->Steps().back(), "exit");
    EXPECT_EQ(seen[seen.size() - 2].step, "end");
    EXPECT_EQ(seen[seen.size() - 2].position, (Vec2{400, 1000}));
    EXPECT_EQ(seen[seen.size() - 2].pressPosition, (Vec2{100, 1000}));
    EXPECT_TRUE(play.runner->Finished());
    EXPECT_FALSE(f.input.IsDown(engine::ScriptRunner::kFirstPointerId + 1));
}

}  // namespace
