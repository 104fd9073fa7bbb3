// The app loop in-process: headless frames, the quit step saving through the real store and
// analytics log, SIGTERM, the windowed loop's lifecycle on SDL's offscreen driver, and bad
// settings.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app.h"
#include "engine/app/lifecycle.h"
#include "engine/core/engine.h"
#include "engine/services/analytics.h"
#include "engine/services/clock.h"
#include "engine/store/key_value_store.h"
#include "engine/store/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

using engine::Component;
using engine::Engine;

struct Seen {
    std::vector<std::string> steps;
    std::int64_t framesAtQuit = -1;
};
Seen* gSeen = nullptr;

// Writes the steps it sees to the store (held until the flush after the step) and the analytics.
class Witness : public Component {
public:
    std::function<void(Witness&)> everyFrame;
    void OnUpdate() override {
        if (everyFrame) everyFrame(*this);
    }
    void OnAppPause(bool paused) override {
        gSeen->steps.push_back(paused ? "pause" : "resume");
        GetServices().store->SetInt("pauses", GetServices().store->GetInt("pauses", 0) + (paused ? 1 : 0));
    }
    void OnAppQuit() override {
        gSeen->steps.push_back("quit");
        gSeen->framesAtQuit = GetTime().FrameCount();
        GetServices().store->SetInt("quitFrame", static_cast<int>(GetTime().FrameCount()));
        GetServices().analytics->Report("quit", {{"frame", static_cast<std::int32_t>(GetTime().FrameCount())}});
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSeen = &seen;
        dir = fs::temp_directory_path() / ("beamfall-app-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);  // no stray user config
    }
    void TearDown() override {
        gSeen = nullptr;
        fs::remove_all(dir);
    }

    int Run(std::vector<std::string> extra, std::function<void(Witness&)> everyFrame = nullptr) {
        std::vector<std::string> args = {"beamfall", "--save", (dir / "save.db").string(), "--analytics",
                                         (dir / "log.jsonl").string(), "--seed", "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        engine::GameHooks hooks;
        hooks.firstScene = "Test";
        hooks.dataDir = fs::path(BEAMFALL_SOURCE_DIR) / "data";
        hooks.registerScenes = [everyFrame](Engine& e) {
            e.RegisterScene("Test", [everyFrame](Engine& eng) { eng.CreateObject("W").AddComponent<Witness>().everyFrame = everyFrame; });
        };
        return engine::RunApp(args, hooks);
    }

    int SavedInt(const std::string& key) {
        engine::SystemClock clock;
        auto store = engine::SqliteStore::Open(dir / "save.db", clock);
        return store->GetInt(key, -1);
    }
    std::string ReadLog() {
        std::ifstream in(dir / "log.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    Seen seen;
    fs::path dir;
};

TEST_F(AppTest, HeadlessPlaysExactlyTheFramesAskedThenQuitsAndSaves) {
    ASSERT_EQ(Run({"--headless", "--seconds", "10"}), 0);
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
    EXPECT_EQ(seen.framesAtQuit, 600);
    EXPECT_EQ(SavedInt("quitFrame"), 600);
    EXPECT_NE(ReadLog().find(R"({"event":"quit","params":{"frame":600},"at":")"), std::string::npos) << ReadLog();
}

TEST_F(AppTest, SigtermEndsTheRunWithTheQuitStep) {
    const int code = Run({"--headless", "--seconds", "100"}, [](Witness& w) {
        if (w.GetTime().FrameCount() == 90) std::raise(SIGTERM);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(seen.framesAtQuit, 90);
    EXPECT_EQ(SavedInt("quitFrame"), 90);
}

TEST_F(AppTest, MalformedConfigStopsBeforeAnythingRuns) {
    const fs::path config = dir / "bad.ini";
    std::ofstream(config) << "[ads]\nfill_rate = 1.5\n";
    EXPECT_EQ(Run({"--headless", "--config", config.string()}), 2);
    EXPECT_TRUE(seen.steps.empty());
    EXPECT_FALSE(fs::exists(dir / "save.db")) << "nothing is written when the settings are bad";
}

TEST_F(AppTest, MissingExplicitConfigIsAnError) {
    EXPECT_EQ(Run({"--headless", "--config", (dir / "nope.ini").string()}), 2);
}

TEST_F(AppTest, UnwritableSaveFolderStillPlays) {
    std::ofstream(dir / "file") << "x";  // a file where a folder should be
    std::vector<std::string> args = {"beamfall", "--headless", "--seconds", "1", "--save", (dir / "file" / "save.db").string(),
                                     "--analytics", (dir / "log.jsonl").string()};
    engine::GameHooks hooks;
    hooks.firstScene = "Test";
    hooks.dataDir = fs::path(BEAMFALL_SOURCE_DIR) / "data";
    hooks.registerScenes = [](Engine& e) { e.RegisterScene("Test", [](Engine& eng) { eng.CreateObject("W").AddComponent<Witness>(); }); };
    EXPECT_EQ(engine::RunApp(args, hooks), 0);
    EXPECT_EQ(seen.framesAtQuit, 60);
}

// The window on SDL's offscreen driver: minimising pauses and stops the game's frames, restoring
// resumes, closing runs the quit step.
TEST_F(AppTest, WindowLifecycleMapsOntoPauseResumeAndQuit) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::int64_t framesWhenMinimised = -1;
    std::int64_t framesWhenRestored = -1;
    int frame = 0;
    const int code = Run({}, [&](Witness& w) {
        ++frame;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        if (frame == 5) {
            event.window.event = SDL_WINDOWEVENT_MINIMIZED;
            SDL_PushEvent(&event);
            event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // comes with it: still one pause
            SDL_PushEvent(&event);
            framesWhenMinimised = w.GetTime().FrameCount();
            // While paused no frame runs, so the test restores the window from outside the game.
            SDL_Event restore{};
            restore.type = SDL_WINDOWEVENT;
            restore.window.event = SDL_WINDOWEVENT_RESTORED;
            SDL_PushEvent(&restore);
        } else if (frame == 6) {
            framesWhenRestored = w.GetTime().FrameCount();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("SDL_AUDIODRIVER");
    if (code == 1) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(seen.steps, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_EQ(framesWhenRestored, framesWhenMinimised + 1);
    EXPECT_EQ(SavedInt("pauses"), 1);
}

TEST(Lifecycle, EventsMapOntoSteps) {
    struct Case {
        Uint32 type;
        Uint8 windowEvent;
        engine::LifecycleAction action;
    };
    using A = engine::LifecycleAction;
    const Case cases[] = {
        {SDL_QUIT, 0, A::Quit},
        {SDL_APP_TERMINATING, 0, A::Quit},
        {SDL_APP_WILLENTERBACKGROUND, 0, A::Pause},
        {SDL_APP_DIDENTERFOREGROUND, 0, A::Resume},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, A::Pause},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, A::Pause},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, A::Pause},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, A::Resume},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, A::Resume},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, A::Resume},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE, A::Quit},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESIZED, A::None},
        {SDL_MOUSEMOTION, 0, A::None},
    };
    for (const Case& c : cases) {
        SDL_Event event{};
        event.type = c.type;
        event.window.event = c.windowEvent;
        EXPECT_EQ(engine::ClassifyLifecycleEvent(event), c.action) << c.type << "/" << int(c.windowEvent);
    }
    engine::LifecycleState state;
    EXPECT_EQ(state.Apply(A::Resume), A::None) << "resuming a running game does nothing";
    EXPECT_EQ(state.Apply(A::Pause), A::Pause);
    EXPECT_EQ(state.Apply(A::Pause), A::None) << "hidden and unfocused is one pause";
    EXPECT_EQ(state.Apply(A::Resume), A::Resume);
    EXPECT_EQ(state.Apply(A::Quit), A::Quit);
}

}  // namespace
