// `--script` through the whole app: a bad script stops the run with FILE:LINE and exit code 2
// before anything is written; a path that matches nothing is reported and the run goes on.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <SDL2/SDL.h>

#include "support/picture.h"
#include "engine/app/app.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/visual/screen.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::int64_t>* gClickFrames = nullptr;

// Clicks the "Go" button with SDL mouse events on frame 5 and closes the window on frame 10.
// The screen size the clicker saw (the app's engine is gone when RunApp returns).
engine::Vec2 gScreenSeen{0, 0};

class MouseClicker : public engine::Component {
public:
    void OnUpdate() override {
        const std::int64_t frame = GetTime().FrameCount();
        if (frame == 5) {
            gScreenSeen = GetEngine().Extension<engine::Screen>().Size();
            // The offscreen driver has no high-density scaling: window coordinates are pixels.
            const engine::Vec2 at = engine::ScreenRectOf(*GetEngine().Find("Canvas/Go"))->Center();
            test_support::PushClick(at);
        } else if (frame == 10) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }
};

class AppScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("beamfall-script-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        gClickFrames = &clickFrames;
        gScreenSeen = engine::Vec2{0, 0};
    }
    void TearDown() override {
        gClickFrames = nullptr;
        fs::remove_all(dir);
    }

    // Runs the app headless for `seconds` on a scene with one full-width "Go" button near the
    // bottom of the screen, playing `script`.
    int Run(const std::string& script, bool windowed = false) {
        const fs::path file = dir / "play.txt";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"beamfall", "--save", (dir / "save.db").string(), "--analytics",
                                         (dir / "log.jsonl").string(), "--script", file.string()};
        if (!windowed) args.insert(args.end(), {"--headless", "--seconds", "1"});
        engine::GameHooks hooks;
        hooks.firstScene = "Menu";
        hooks.dataDir = fs::path(BEAMFALL_SOURCE_DIR) / "data";
        hooks.registerScenes = [](engine::Engine& e) {
            e.RegisterScene("Menu", [](engine::Engine& eng) {
                engine::GameObject& canvas = eng.CreateObject("Canvas");
                canvas.AddComponent<engine::Canvas>();
                engine::GameObject& go = engine::CreateElement(canvas, "Go", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -100}, {0, 200}});
                go.AddComponent<engine::Image>();
                go.AddComponent<engine::Button>().AddListener(
                    [&eng] { gClickFrames->push_back(eng.GetTime().FrameCount()); });
                eng.CreateObject("Clicker").AddComponent<MouseClicker>();
            });
        };
        return engine::RunApp(args, hooks);
    }

    fs::path dir;
    std::vector<std::int64_t> clickFrames;
};

TEST_F(AppScript, BadLineStopsTheRunWithFileLineAndExitTwo) {
    testing::internal::CaptureStderr();
    const int code = Run("# fine\n0.1 press Canvas/Go\n0.2 wiggle 5 5\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find((dir / "play.txt").string() + ":3: unknown action \"wiggle\""), std::string::npos) << err;
    EXPECT_TRUE(clickFrames.empty()) << "nothing played";
    EXPECT_FALSE(fs::exists(dir / "save.db")) << "nothing written";
}

TEST_F(AppScript, MissingScriptFileExitsTwo) {
    std::vector<std::string> args = {"beamfall", "--headless", "--script", (dir / "none.txt").string()};
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::RunApp(args, engine::GameHooks{}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("none.txt: cannot read"), std::string::npos);
}

TEST_F(AppScript, MissingPathIsReportedAndTheRunGoesOn) {
    test_support::LogCapture log;  // the app keeps a logger it finds installed
    const int code = Run("0.1 press Canvas/Gone\n0.5 press Canvas/Go\n0.6 touch 540 1800\n");
    ASSERT_EQ(gScreenSeen, (engine::Vec2{1080, 1920})) << "headless: the default screen";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(log.Count("warning", {"play.txt:1", "Canvas/Gone"}), 1) << log.All();
    EXPECT_EQ(clickFrames, (std::vector<std::int64_t>{30, 36})) << "the press and the touch both reach the button";
}

// In a window (SDL's offscreen driver): the screen takes the window's size, and a mouse click on
// the button reaches it through the same routing; the script plays alongside.
TEST_F(AppScript, WindowedMouseClickAndScriptBothReachTheButton) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int code = Run("0.05 press Canvas/Go\n", true);
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    if (code == 1) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    EXPECT_NE(gScreenSeen, (engine::Vec2{1080, 1920})) << "the window is smaller than the default screen";
    ASSERT_EQ(clickFrames.size(), 2u) << "the script's press, then the mouse's click";
    EXPECT_EQ(clickFrames[0], 3);
    EXPECT_GT(clickFrames[1], 5) << "the mouse events come in after the frame that sent them";
}

}  // namespace
