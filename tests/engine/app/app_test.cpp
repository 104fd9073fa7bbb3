// The app loop in-process: headless frames, the quit step saving through the real store and
// analytics log, SIGTERM, the windowed loop's lifecycle on SDL's offscreen driver, bad settings,
// screenshots (their frame, their failures), the interface dump and the ad card taking the
// pointer in a window.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "support/picture.h"
#include "support/scoped_env.h"
#include "engine/ads/ad_network.h"
#include "engine/app/app.h"
#include "engine/app/save_failure_banner.h"
#include "engine/app/interface_dump.h"
#include "engine/app/lifecycle.h"
#include "engine/config/settings.h"
#include "engine/core/engine.h"
#include "engine/render/ad_card.h"
#include "engine/render/looks.h"
#include "engine/render/painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/screen.h"
#include "engine/services/analytics.h"
#include "engine/services/clock.h"
#include "engine/store/key_value_store.h"
#include "engine/store/save_request.h"
#include "engine/store/full_disk.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"
#include "engine/visual/overlay.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace engine {
// Rectangles in failure messages as numbers, not bytes.
void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << "}"; }
}  // namespace engine

namespace {

using engine::Component;
using engine::Engine;

struct Seen {
    std::vector<std::string> steps;  // the lifecycle steps: pause, resume, quit
    int saves = 0;                   // save steps
    std::int64_t framesAtQuit = -1;
};
Seen* gSeen = nullptr;

// Writes the steps it sees to the store (held until the flush that ends the save step) and the
// analytics: the pauses it saw on a pause, the saves it made on a save.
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
    void OnSave() override {
        ++gSeen->saves;
        GetServices().store->SetInt("saves", GetServices().store->GetInt("saves", 0) + 1);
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

    // Runs the app on a scene of a Witness (after `build`'s objects, if given).
    int Run(std::vector<std::string> extra, std::function<void(Witness&)> everyFrame = nullptr,
            std::function<void(Engine&)> build = nullptr) {
        std::vector<std::string> args = {"beamfall", "--save", (dir / "save.db").string(), "--analytics",
                                         (dir / "log.jsonl").string(), "--seed", "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        engine::GameHooks hooks = Game();
        hooks.registerScenes = [everyFrame, build](Engine& e) {
            e.RegisterScene("Test", [everyFrame, build](Engine& eng) {
                if (build) build(eng);
                eng.CreateObject("W").AddComponent<Witness>().everyFrame = everyFrame;
            });
        };
        if (adjustHooks) adjustHooks(hooks);
        return engine::RunApp(args, hooks);
    }

    // A game of one scene, "Test", named as this game names itself (its variables begin with
    // BEAMFALL_, its messages with "beamfall: ").
    static engine::GameHooks Game() {
        engine::GameHooks hooks;
        hooks.names = {.title = "Beamfall", .program = "beamfall", .config = {.folder = "beamfall", .environmentPrefix = "BEAMFALL_"}};
        hooks.firstScene = "Test";
        hooks.dataDir = fs::path(BEAMFALL_SOURCE_DIR) / "data";
        hooks.registerScenes = [](Engine& e) { e.RegisterScene("Test", [](Engine& eng) { eng.CreateObject("W").AddComponent<Witness>(); }); };
        return hooks;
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
    std::function<void(engine::GameHooks&)> adjustHooks;  // the game's further hooks, for tests that need them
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

// A headless run keeps the time it plays: its clock reads --now while the scene loads, then the
// whole seconds of frames played, counted from the frame's start and also while the time scale
// stands at 0 (a paused fight spends wall time); the quit step reads the end of the run.
TEST_F(AppTest, HeadlessClockStartsAtNowAndCountsEveryFramePlayed) {
    const test_support::ScopedEnv zone("TZ", "UTC");
    const engine::DateTime start = *engine::ParseDateTime("2031-05-04T10:00:00+00:00");
    std::int64_t atLoad = -1;
    std::map<std::int64_t, std::int64_t> secondsAtFrame;
    const int code = Run(
        {"--headless", "--seconds", "3", "--now", "2031-05-04T10:00:00+00:00"},
        [&](Witness& w) {
            secondsAtFrame[w.GetTime().FrameCount()] = w.GetServices().clock->Now().SecondsSince(start);
            if (w.GetTime().FrameCount() == 30) w.GetEngine().GetTime().SetTimeScale(0.0f);
        },
        [&](Engine& e) { atLoad = e.GetServices().clock->Now().SecondsSince(start); });
    ASSERT_EQ(code, 0);
    EXPECT_EQ(atLoad, 0);
    const std::pair<std::int64_t, std::int64_t> frames[] = {{1, 0}, {59, 0}, {60, 1}, {119, 1}, {120, 2}, {179, 2}, {180, 3}};
    for (const auto& [frame, seconds] : frames) EXPECT_EQ(secondsAtFrame[frame], seconds) << "frame " << frame;
    EXPECT_NE(ReadLog().find(R"({"event":"quit","params":{"frame":180},"at":"2031-05-04T10:00:03+00:00"})"), std::string::npos)
        << ReadLog();
}

// Without --now the headless clock starts at the real moment, and still runs on the frames: five
// seconds played are five seconds on it, however little real time they took.
TEST_F(AppTest, HeadlessClockWithoutNowStartsAtTheRealMoment) {
    const engine::DateTime before = engine::SystemClock().Now();
    std::optional<engine::DateTime> atLoad, atEnd;
    const int code = Run(
        {"--headless", "--seconds", "5"},
        [&](Witness& w) {
            if (w.GetTime().FrameCount() == 300) atEnd = w.GetServices().clock->Now();
        },
        [&](Engine& e) { atLoad = e.GetServices().clock->Now(); });
    const engine::DateTime after = engine::SystemClock().Now();
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(atLoad && atEnd);
    EXPECT_GE(atLoad->unixSeconds, before.unixSeconds);
    EXPECT_LE(atLoad->unixSeconds, after.unixSeconds);
    EXPECT_EQ(atEnd->SecondsSince(*atLoad), 5);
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
    const engine::GameHooks hooks = Game();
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
    EXPECT_EQ(seen.saves, 2) << "the pause to the background and the quit save; coming back does not";
    EXPECT_EQ(SavedInt("saves"), 2);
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

TEST(Lifecycle, TheAutosaveIsDueAWholeIntervalAfterTheLastSave) {
    engine::AutosaveTimer timer(60);
    EXPECT_FALSE(timer.Due(59.99));
    EXPECT_TRUE(timer.Due(60));
    timer.Restart(75);  // any save, the pause's too, starts the interval again
    EXPECT_FALSE(timer.Due(134.9));
    EXPECT_TRUE(timer.Due(135));
    engine::AutosaveTimer never(0);
    EXPECT_FALSE(never.Due(1e9)) << "an interval of 0 turns the timed autosave off";
}

// SDL's offscreen video driver for one test (and the dummy audio driver), undone at its end.
struct OffscreenVideo {
    OffscreenVideo() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    ~OffscreenVideo() {
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("SDL_AUDIODRIVER");
    }
};

using test_support::LoadPicture;
using test_support::Picture;

bool Reddish(SDL_Color c) { return c.r > 180 && c.g < 80 && c.b < 80; }
bool Greenish(SDL_Color c) { return c.g > 180 && c.r < 80 && c.b < 80; }
bool Dark(SDL_Color c) { return c.r + c.g + c.b < 3 * 50; }

// A full-screen red picture that turns green in frame 15 (game time 0.25 s).
void BuildTurningBackdrop(Engine& e) {
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& backdrop = engine::CreateElement(canvas, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    backdrop.AddComponent<engine::Image>().color = engine::Color{1, 0, 0, 1};
}
void TurnGreenAtFrame15(Witness& w) {
    if (w.GetTime().FrameCount() == 15)
        w.GetEngine().Find("Canvas/Backdrop")->GetComponent<engine::Image>()->color = engine::Color{0, 1, 0, 1};
}

// A headless shot is of the first frame whose time has reached --at, after that frame's updates.
TEST_F(AppTest, HeadlessScreenshotIsOfTheFrameAtItsTime) {
    struct Case {
        const char* at;  // nullptr: the end of the run
        bool green;
    };
    const Case cases[] = {{"0.23", false}, {"0.24", true}, {"0.25", true}, {"0", false}, {nullptr, true}};
    for (const Case& c : cases) {
        const fs::path shot = dir / "shot.png";
        fs::remove(shot);
        std::vector<std::string> args = {"--headless", "--seconds", "0.5", "--screenshot", shot.string()};
        if (c.at) args.insert(args.end(), {"--at", c.at});
        testing::internal::CaptureStdout();
        ASSERT_EQ(Run(args, TurnGreenAtFrame15, BuildTurningBackdrop), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("; screenshot written to " + shot.string()), std::string::npos) << out;
        const auto picture = LoadPicture(shot);
        ASSERT_TRUE(picture) << (c.at ? c.at : "end") << ": " << IMG_GetError();
        EXPECT_EQ(picture->width, 1080);
        EXPECT_EQ(picture->height, 1920);
        const SDL_Color middle = picture->At(540, 960);
        EXPECT_TRUE(c.green ? Greenish(middle) : Reddish(middle))
            << "--at " << (c.at ? c.at : "(end)") << ": " << int(middle.r) << "," << int(middle.g) << "," << int(middle.b);
        EXPECT_EQ(seen.framesAtQuit, 30) << "the run goes on after the shot";
    }
}

TEST_F(AppTest, ShotThatCannotBeWrittenFailsAfterTheQuitStepWhichStillSaves) {
    fs::create_directories(dir / "shots");
    const fs::path shot = dir / "shots" / "end.png";
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The folder was there when the run started and is gone when the shot is due.
    const int code = Run({"--headless", "--seconds", "0.5", "--screenshot", shot.string()}, [this](Witness& w) {
        if (w.GetTime().FrameCount() == 5) fs::remove_all(dir / "shots");
    });
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("beamfall: cannot write the screenshot " + shot.string() + " (--screenshot): "), std::string::npos) << err;
    EXPECT_NE(out.find("1 screenshot NOT written"), std::string::npos) << out;
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
    EXPECT_EQ(SavedInt("quitFrame"), 30) << "the save is kept";
}

TEST_F(AppTest, ScriptScreenshotsAreWrittenHeadless) {
    const fs::path script = dir / "play.txt";
    std::ofstream(script) << "0.1 screenshot " << (dir / "early.png").string() << "\n0.3 screenshot "
                          << (dir / "late.png").string() << "\n5 screenshot " << (dir / "never.png").string() << "\n";
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({"--headless", "--seconds", "0.5", "--script", script.string()}, TurnGreenAtFrame15, BuildTurningBackdrop), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("2 screenshots of the script written"), std::string::npos) << out;
    const auto early = LoadPicture(dir / "early.png");
    const auto late = LoadPicture(dir / "late.png");
    ASSERT_TRUE(early && late);
    EXPECT_TRUE(Reddish(early->At(540, 960)));
    EXPECT_TRUE(Greenish(late->At(540, 960)));
    EXPECT_FALSE(fs::exists(dir / "never.png")) << "past the end of the run, like any script action";
}

// ---- the interface dump ----

// Hides its object in the quit step: the dump, written after it, shows the interface as the run
// ended.
class HideOnQuit : public Component {
public:
    void OnAppQuit() override { Object().SetActive(false); }
};

// A canvas with a pulsing button and its label, a badge under a plain object (no rectangle of its
// own), a hidden panel with a disabled close button; a rectangle on no canvas; a second canvas
// over the first whose hint hides itself in the quit step.
void BuildDumpedInterface(Engine& e) {
    using engine::CreateElement;
    using engine::RectDef;
    engine::GameObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    CreateElement(canvas, "Backdrop", RectDef::Fill()).AddComponent<engine::Image>();
    engine::GameObject& play = CreateElement(canvas, "Play", RectDef::Box({40, 1700}, {300, 120}));
    play.AddComponent<engine::Image>();
    play.AddComponent<engine::Button>();
    play.SetLocalScale(0.5f);  // mid-pulse, about its top-left pivot
    CreateElement(play, "Label", RectDef::Fill()).AddComponent<engine::Text>().text = "Play";
    engine::GameObject& group = e.CreateObject("Group", &canvas);
    CreateElement(group, "Badge", RectDef::Box({10, 20}, {30, 40}));
    engine::GameObject& panel = CreateElement(canvas, "Panel", RectDef{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}});
    CreateElement(panel, "Close", RectDef::Box({560, 0}, {40, 40})).AddComponent<engine::Button>().SetInteractable(false);
    panel.SetActive(false);
    e.CreateObject("Loose").AddComponent<engine::RectTransform>();
    engine::GameObject& overlay = e.CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().sortingOrder = 5;
    CreateElement(overlay, "Hint", RectDef::Box({0.1f, 0.2f}, {10, 10})).AddComponent<HideOnQuit>();
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every interface element, hidden ones too, in tree order (not in canvas order), as it stood
// after the quit step; objects without a rectangle, or on no canvas, are not elements.
TEST_F(AppTest, InterfaceDumpListsEveryElementAfterTheQuitStep) {
    const fs::path file = dir / "ui.jsonl";
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({"--headless", "--seconds", "0.5", "--dump-interface", file.string()}, nullptr, BuildDumpedInterface), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("; interface (7 elements) written to " + file.string()), std::string::npos) << out;
    const std::vector<std::string> expected = {
        R"({"path":"Canvas/Backdrop","rect":{"x":0.0,"y":0.0,"width":1080.0,"height":1920.0},"shown":true})",
        R"({"path":"Canvas/Play","rect":{"x":40.0,"y":1700.0,"width":150.0,"height":60.0},"shown":true,"interactable":true})",
        R"({"path":"Canvas/Play/Label","rect":{"x":40.0,"y":1700.0,"width":150.0,"height":60.0},"shown":true})",
        R"({"path":"Canvas/Group/Badge","rect":{"x":10.0,"y":20.0,"width":30.0,"height":40.0},"shown":true})",
        R"({"path":"Canvas/Panel","rect":{"x":240.0,"y":760.0,"width":600.0,"height":400.0},"shown":false})",
        R"({"path":"Canvas/Panel/Close","rect":{"x":800.0,"y":760.0,"width":40.0,"height":40.0},"shown":false,"interactable":false})",
        R"({"path":"Overlay/Hint","rect":{"x":0.1,"y":0.2,"width":10.0,"height":10.0},"shown":false})",
    };
    EXPECT_EQ(Lines(file), expected);
}

// The rectangles are the ones the pointer routing hits: for every shown element, the very
// rectangle Canvas::ForEachShown walks with.
TEST(InterfaceDump, RectanglesAreThoseThePointerRoutingUses) {
    Engine e;
    e.Extension<engine::Screen>().SetSize(720, 1560);  // a tall phone: the canvas keeps its width
    BuildDumpedInterface(e);
    e.Find("Canvas/Panel")->SetActive(true);
    e.Find("Canvas/Panel")->SetLocalScale(engine::Vec3{0.3f, 0.7f, 1.0f});  // growing in
    std::map<std::string, engine::Rect> routed;
    for (engine::Canvas* canvas : engine::Canvas::InDrawOrder(e))
        canvas->ForEachShown([&](engine::GameObject& object, const engine::Rect& rect) { routed[object.Path()] = rect; });
    const std::vector<engine::InterfaceElement> listed = engine::ListInterface(e);
    ASSERT_EQ(listed.size(), 7u);
    for (const engine::InterfaceElement& element : listed) {
        ASSERT_TRUE(routed.count(element.path)) << element.path;
        EXPECT_EQ(element.rect, routed[element.path]) << element.path;
        EXPECT_TRUE(element.shown) << element.path;
    }
    // The panel's scale reaches its children, about the panel's pivot: in canvas units (1080 x
    // 2340 here) the close button's box (800, 970, 40 x 40) goes to (618, 1030, 12 x 28).
    ASSERT_EQ(listed[5].path, "Canvas/Panel/Close");
    const float s = 720.0f / 1080.0f;
    EXPECT_NEAR(listed[5].rect.x, 618 * s, 1e-3);
    EXPECT_NEAR(listed[5].rect.y, 1030 * s, 1e-3);
    EXPECT_NEAR(listed[5].rect.width, 12 * s, 1e-3);
    EXPECT_NEAR(listed[5].rect.height, 28 * s, 1e-3);
}

// In a window the rectangles are in the window's pixels, the canvas scaled to its width.
TEST_F(AppTest, InterfaceDumpOfAWindowIsInItsPixels) {
    const OffscreenVideo video;
    const fs::path file = dir / "ui.jsonl";
    const int code = Run({"--seconds", "0.1", "--dump-interface", file.string()}, nullptr, BuildDumpedInterface);
    if (code == 1 && !fs::exists(dir / "save.db")) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    const std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 7u);
    const auto rect = [](const std::string& line) {
        const nlohmann::json json = nlohmann::json::parse(line);
        const nlohmann::json& r = json.at("rect");
        return engine::Rect{r.at("x").get<float>(), r.at("y").get<float>(), r.at("width").get<float>(), r.at("height").get<float>()};
    };
    const engine::Rect screen = rect(lines[0]);
    ASSERT_LT(screen.width, 1080.0f) << "the window's size, not the headless screen's";
    const float scale = screen.width / 1080.0f;
    const engine::Rect play = rect(lines[1]);
    EXPECT_NEAR(play.x, 40 * scale, 1e-3);
    EXPECT_NEAR(play.y, 1700 * scale, 1e-3);
    EXPECT_NEAR(play.width, 150 * scale, 1e-3);
    EXPECT_NEAR(play.height, 60 * scale, 1e-3);
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
}

// A dump that cannot be written when the run ends is told on stderr and costs exit code 1, after
// the quit step has saved; one whose folder is missing stops the run before it starts.
TEST_F(AppTest, InterfaceDumpThatCannotBeWrittenFailsAfterTheQuitStep) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dump)> duringTheRun;
        std::string why;
    };
    const fs::path file = dir / "out" / "ui.jsonl";
    std::ofstream(dir / "elsewhere.txt") << "the player's file";
    const Case cases[] = {
        {"its folder went away during the run", [this](const fs::path&) { fs::remove_all(dir / "out"); },
         "the folder " + (dir / "out").string() + " does not exist"},
        // Only a regular file or nothing is replaced: a link put there meanwhile is kept.
        {"a link was put at its name during the run",
         [this](const fs::path& dump) { fs::create_symlink(dir / "elsewhere.txt", dump); },
         file.string() + " is a symbolic link: the game writes only a regular file; name the file itself"},
    };
    for (const Case& c : cases) {
        seen = Seen{};
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int code = Run({"--headless", "--seconds", "0.5", "--dump-interface", file.string()}, [&](Witness& w) {
            if (w.GetTime().FrameCount() == 5) c.duringTheRun(file);
        }, BuildDumpedInterface);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 1) << c.what;
        EXPECT_NE(err.find("beamfall: cannot write the interface dump " + file.string() + " (--dump-interface): " + c.why),
                  std::string::npos)
            << c.what << ": " << err;
        EXPECT_NE(out.find("; interface NOT written"), std::string::npos) << c.what << ": " << out;
        EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"}) << c.what;
        EXPECT_EQ(SavedInt("quitFrame"), 30) << c.what << ": the save is kept";
    }
    EXPECT_TRUE(fs::is_symlink(file));
    std::ifstream elsewhere(dir / "elsewhere.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(elsewhere), {}), "the player's file") << "nothing written through it";

    seen = Seen{};
    fs::remove(dir / "save.db");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run({"--headless", "--dump-interface", (dir / "none" / "ui.jsonl").string()}), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("beamfall: --dump-interface: the folder " + (dir / "none").string() + " does not exist"),
              std::string::npos)
        << err;
    EXPECT_TRUE(seen.steps.empty());
    EXPECT_FALSE(fs::exists(dir / "save.db")) << "nothing is played or written";
}

// A scene whose Witness loads and shows a rewarded ad as soon as the network lets it.
void ShowAdWhenReady(Witness& w) {
    engine::AdNetwork& ads = *w.GetServices().ads;
    const engine::AdSettings& settings = w.GetServices().settings->ads;
    if (w.GetTime().FrameCount() == 1) {
        ads.SetSdkKey(settings.sdkKey);
        ads.Initialize();
    }
    if (!ads.IsInitialized() || ads.GetShownAd()) return;
    if (ads.IsRewardedAdReady(settings.rewardedUnit)) {
        if (w.GetServices().store->GetInt("adsShown", 0) == 0) ads.ShowRewardedAd(settings.rewardedUnit, "test_placement");
        w.GetServices().store->SetInt("adsShown", 1);
    } else {
        ads.LoadRewardedAd(settings.rewardedUnit);
    }
}

TEST_F(AppTest, ScreenshotDuringAnAdShowsItsCard) {
    const fs::path config = dir / "fast-ads.ini";
    std::ofstream(config) << "[ads]\ninit_delay = 0\nload_latency = 0\nrewarded_length = 5\n";
    const fs::path shot = dir / "ad.png";
    ASSERT_EQ(Run({"--headless", "--seconds", "1", "--config", config.string(), "--screenshot", shot.string(), "--at", "0.5"},
                  ShowAdWhenReady, BuildTurningBackdrop),
              0);
    const auto picture = LoadPicture(shot);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Dark(picture->At(20, 20))) << "the card's backdrop covers the red frame";
    const engine::AdCardLayout card = engine::LayoutAdCard({1080, 1920});
    const SDL_Color button = picture->At(static_cast<int>(card.close.x + card.close.height * 0.6f), static_cast<int>(card.close.Center().y));
    EXPECT_GT(button.g, button.r + 60) << "a rewarded ad's close button is live";
}

// The game's own look, registered through its hooks: a full-screen image of it is green in the
// headless shot and in the window's alike; and the help text starts with the game's words.
TEST_F(AppTest, TheGamesLooksAndDescriptionComeThroughItsHooks) {
    adjustHooks = [](engine::GameHooks& hooks) {
        hooks.description = "Testfall: a scene with one green banner.";
        hooks.registerLooks = [](engine::LookRegistry& looks) {
            looks.Add("banner", [] {
                engine::paint::Painter paint(64, 64);
                paint.Fill([](engine::paint::Point p) { return engine::paint::Box(p, {0, 0}, {0.9f, 0.9f}); },
                           engine::paint::Rgba{0, 1, 0, 1});
                return paint.Finish();
            });
        };
    };
    const auto build = [](Engine& e) {
        BuildTurningBackdrop(e);
        e.Find("Canvas/Backdrop")->GetComponent<engine::Image>()->sprite = engine::Sprite{"banner"};
        e.Find("Canvas/Backdrop")->GetComponent<engine::Image>()->color = engine::Color{1, 1, 1, 1};
    };

    testing::internal::CaptureStdout();
    EXPECT_EQ(Run({"--help"}), 0);
    const std::string help = testing::internal::GetCapturedStdout();
    EXPECT_EQ(help.substr(0, help.find('\n')), "Testfall: a scene with one green banner.") << help;

    const fs::path headless = dir / "headless.png";
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({"--headless", "--seconds", "0.1", "--screenshot", headless.string()}, nullptr, build), 0);
    testing::internal::GetCapturedStdout();
    const auto shot = LoadPicture(headless);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Greenish(shot->At(540, 960)));

    const OffscreenVideo video;
    const fs::path windowed = dir / "windowed.png";
    const int code = Run({"--seconds", "0.1", "--screenshot", windowed.string()}, nullptr, build);
    if (code == 1 && !fs::exists(windowed)) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    const auto window = LoadPicture(windowed);
    ASSERT_TRUE(window);
    EXPECT_TRUE(Greenish(window->At(window->width / 2, window->height / 2)));
}

// ---- windowed, on SDL's offscreen driver ----

TEST_F(AppTest, WindowedSecondsEndsTheRunWithTheQuitStep) {
    const OffscreenVideo video;
    const int code = Run({"--seconds", "0.5"});
    if (code == 1) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
    EXPECT_EQ(seen.framesAtQuit, 30);
    EXPECT_EQ(SavedInt("quitFrame"), 30);
}

TEST_F(AppTest, WindowedScreenshotIsOfTheWindowAndAMissedOneFails) {
    const OffscreenVideo video;
    const fs::path first = dir / "first.png";
    const int code = Run({"--seconds", "0.1", "--screenshot", first.string()}, nullptr, BuildTurningBackdrop);
    if (code == 1 && !fs::exists(dir / "save.db")) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    const auto picture = LoadPicture(first);
    ASSERT_TRUE(picture) << "without --at: the first frame drawn";
    EXPECT_LT(picture->width, 1080) << "the window's size, not the headless screen's";
    EXPECT_NEAR(static_cast<double>(picture->width) / picture->height, 9.0 / 16.0, 0.01);
    EXPECT_TRUE(Reddish(picture->At(picture->width / 2, picture->height / 2)));

    // Closed (after 5 frames) before --at came: no file, exit code 1, and the save is made.
    seen = Seen{};
    testing::internal::CaptureStderr();
    const fs::path late = dir / "late.png";
    const int closed = Run({"--screenshot", late.string(), "--at", "100"}, [](Witness& w) {
        if (w.GetTime().FrameCount() == 5) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(fs::exists(late));
    EXPECT_NE(err.find("before the screenshot's time (--at 100): " + late.string() + " was not written"), std::string::npos) << err;
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
}

// In a window the ad stays until the player closes it; meanwhile presses go to the card alone.
TEST_F(AppTest, WindowedAdCardTakesThePointerUntilItIsClosed) {
    const OffscreenVideo video;
    const fs::path config = dir / "fast-ads.ini";
    std::ofstream(config) << "[ads]\ninit_delay = 0\nload_latency = 0\nrewarded_length = 5\n";
    struct Story {
        std::int64_t shownAt = -1;
        bool stillShownAfterBackdropTap = false;
        bool closedAfterCloseTap = false;
        std::vector<std::int64_t> gameClicks;
    };
    static Story story;
    story = Story{};
    const auto click = [](engine::Vec2 at) { test_support::PushClick(at); };
    const auto everyFrame = [click](Witness& w) {
        ShowAdWhenReady(w);
        const std::int64_t frame = w.GetTime().FrameCount();
        const bool shown = w.GetServices().ads->GetShownAd().has_value();
        if (shown && story.shownAt < 0) {
            story.shownAt = frame;
            click({5, 5});  // on the backdrop, over the game's button
        }
        if (story.shownAt < 0) return;
        const std::int64_t since = frame - story.shownAt;
        if (since == 4) {
            story.stillShownAfterBackdropTap = shown;
            click(engine::LayoutAdCard(w.GetEngine().Extension<engine::Screen>().Size()).close.Center());
        } else if (since == 8) {
            story.closedAfterCloseTap = !shown;
            click({5, 5});  // the card is gone: this one is the game's
        } else if (since == 12) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    const auto build = [](Engine& e) {
        BuildTurningBackdrop(e);
        e.Find("Canvas/Backdrop")->AddComponent<engine::Button>().AddListener(
            [&e] { story.gameClicks.push_back(e.GetTime().FrameCount()); });
    };
    const int code = Run({"--config", config.string(), "--seconds", "5"}, everyFrame, build);
    if (code == 1) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    ASSERT_GE(story.shownAt, 0) << "the ad came on screen";
    EXPECT_TRUE(story.stillShownAfterBackdropTap) << "a tap beside the panel closes nothing";
    EXPECT_TRUE(story.closedAfterCloseTap) << "the close button closes a rewarded ad";
    ASSERT_EQ(story.gameClicks.size(), 1u) << "only the tap after the card was gone reached the game";
    EXPECT_GT(story.gameClicks[0], story.shownAt + 8);
}


// ---- saving ----

// Every autosave_interval seconds of play, and whenever the game asks, the save step runs while
// the game plays on: the file holds its writes at once, no frame is lost, no component sees a
// pause, and the log tells each save with the clock's moment (which is also what the game wrote
// as its time).
TEST_F(AppTest, HeadlessAutosavesEveryIntervalAndWhenTheGameAsks) {
    const test_support::ScopedEnv interval("BEAMFALL_SAVE_AUTOSAVE_INTERVAL", "2");
    const test_support::ScopedEnv zone("TZ", "UTC");
    std::map<std::int64_t, int> savesOnDisk;
    test_support::LogCapture log;
    testing::internal::CaptureStdout();
    const int code = Run({"--headless", "--seconds", "7", "--now", "2031-05-04T10:00:00+00:00"}, [&](Witness& w) {
        const std::int64_t frame = w.GetTime().FrameCount();
        if (frame == 150) w.GetEngine().Extension<engine::SaveRequest>().Ask("a milestone");
        if (frame == 119 || frame == 121 || frame == 151 || frame == 299 || frame == 301) {
            savesOnDisk[frame] = SavedInt("saves");
        }
    });
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    EXPECT_EQ(seen.framesAtQuit, 420) << "the game played every frame";
    // Saved after frames 120 (2 s), 150 (asked), 270 (2 s after it) and 390; the quit step at 420.
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"}) << "an autosave is no pause";
    EXPECT_EQ(seen.saves, 5);
    EXPECT_EQ(savesOnDisk, (std::map<std::int64_t, int>{{119, -1}, {121, 1}, {151, 2}, {299, 3}, {301, 3}}));
    EXPECT_EQ(SavedInt("saves"), 5) << "the quit step saved too";
    EXPECT_EQ(SavedInt("pauses"), -1);
    EXPECT_EQ(log.Count("info", {"[app] saved at 2031-05-04T10:00:02+00:00 (autosave)"}), 1) << log.All();
    EXPECT_EQ(log.Count("info", {"[app] saved at 2031-05-04T10:00:02+00:00 (a milestone)"}), 1) << log.All();
    EXPECT_EQ(log.Count("info", {"[app] saved at 2031-05-04T10:00:07+00:00 (quit)"}), 1) << log.All();
    EXPECT_EQ(log.Count("info", {"[app] saved at"}), 5) << log.All();
}

// Writes a row of its own in the save step, beside the Witness's.
class Scribe : public Component {
public:
    void OnSave() override { GetServices().store->SetInt("scribe", static_cast<int>(GetTime().FrameCount())); }
};

// A save step lands as one transaction: every component's rows of it in one flush, whatever the
// number of components writing (the autosave's, a pause's, the quit's alike).
TEST_F(AppTest, ASaveStepIsOneTransaction) {
    const test_support::ScopedEnv interval("BEAMFALL_SAVE_AUTOSAVE_INTERVAL", "0");
    std::optional<std::uint64_t> commitsBefore, commitsAfter;
    std::map<std::string, int> onDiskAfter;
    const auto commits = [](Witness& w) { return static_cast<engine::SqliteStore*>(w.GetServices().store)->Commits(); };
    testing::internal::CaptureStdout();
    const int code = Run(
        {"--headless", "--seconds", "1"},
        [&](Witness& w) {
            if (w.GetTime().FrameCount() == 10) {
                commitsBefore = commits(w);
                w.GetEngine().Extension<engine::SaveRequest>().Ask("a milestone");
            } else if (w.GetTime().FrameCount() == 11) {
                commitsAfter = commits(w);
                for (const char* key : {"saves", "scribe"}) onDiskAfter[key] = SavedInt(key);
            }
        },
        [](Engine& e) {
            for (const char* name : {"S1", "S2", "S3"}) e.CreateObject(name).AddComponent<Scribe>();
        });
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(commitsBefore && commitsAfter);
    EXPECT_EQ(*commitsAfter - *commitsBefore, 1u);
    EXPECT_EQ(onDiskAfter, (std::map<std::string, int>{{"saves", 1}, {"scribe", 10}}));
    EXPECT_EQ(SavedInt("scribe"), 60) << "the quit step's save";
}

TEST_F(AppTest, AnAutosaveIntervalOfZeroLeavesOnlyTheAskedSaves) {
    const test_support::ScopedEnv interval("BEAMFALL_SAVE_AUTOSAVE_INTERVAL", "0");
    testing::internal::CaptureStdout();
    ASSERT_EQ(Run({"--headless", "--seconds", "200"}, [](Witness& w) {
                  if (w.GetTime().FrameCount() == 10) w.GetEngine().Extension<engine::SaveRequest>().Ask("a milestone");
              }),
              0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
    EXPECT_EQ(seen.saves, 2);
}

// Another process holds the save's write lock through the end of the run: the quit step's save
// fails, and the run says so, on stderr, in the summary and with exit code 3.
TEST_F(AppTest, AFailedLastSaveIsToldAndEndsWithExitCodeThree) {
    {
        engine::SystemClock clock;
        auto store = engine::SqliteStore::Open(dir / "save.db", clock);
        store->SetInt("quitFrame", 1);
        ASSERT_TRUE(store->Flush());
    }
    engine::test::RawDb holder(dir / "save.db");
    holder.Exec("BEGIN IMMEDIATE");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = Run({"--headless", "--seconds", "1", "--now", "2031-05-04T10:00:00+00:00"});
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    holder.Exec("ROLLBACK");
    EXPECT_EQ(code, 3);
    EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
    EXPECT_NE(out.find("; NOT saved: the last save to " + (dir / "save.db").string() + " failed ("), std::string::npos) << out;
    EXPECT_NE(out.find("database is locked"), std::string::npos) << out;
    EXPECT_EQ(out.find("saved to"), std::string::npos) << out;
    EXPECT_NE(err.find("beamfall: the game could not be saved to " + (dir / "save.db").string() + ": "), std::string::npos)
        << err;
    EXPECT_NE(err.find("the file holds the game as it was when this run began"), std::string::npos) << err;
    EXPECT_EQ(SavedInt("quitFrame"), 1) << "the file holds the last save that worked";
}

// The words of the save's banner over the game, or "" when none is shown.
std::string BannerText(Engine& e) {
    for (const engine::OverlayBox& box : engine::CollectOverlay(e))
        for (const char* text : {engine::SaveFailureBanner::kTryingText, engine::SaveFailureBanner::kNotKeptText})
            if (box.text == text) return box.text;
    return "";
}

// A save that cannot be written at all is told once, at the start, and in a window shown from
// the first frame; no save claims it will try again, and the run still ends normally.
TEST_F(AppTest, ASaveThatCouldNeverBeWrittenIsToldOnceAndEndsWithExitCodeZero) {
    std::ofstream(dir / "file") << "x";
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        const OffscreenVideo video;
        test_support::LogCapture log;
        std::string bannerAtFirstFrame = "(no frame)";
        testing::internal::CaptureStdout();
        std::vector<std::string> args = {"beamfall", "--seconds", "1", "--save", (dir / "file" / "save.db").string(),
                                         "--analytics", (dir / "log.jsonl").string()};
        if (!window) args.push_back("--headless");
        engine::GameHooks hooks = Game();
        hooks.registerScenes = [&](Engine& e) {
            e.RegisterScene("Test", [&](Engine& eng) {
                eng.CreateObject("W").AddComponent<Witness>().everyFrame = [&](Witness& w) {
                    if (w.GetTime().FrameCount() == 1) bannerAtFirstFrame = BannerText(w.GetEngine());
                };
            });
        };
        const int code = engine::RunApp(args, hooks);
        const std::string out = testing::internal::GetCapturedStdout();
        if (window && code == 1) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
        EXPECT_EQ(code, 0);
        if (!window) {
            EXPECT_NE(out.find("; NOT saved (the save file could not be written)"), std::string::npos) << out;
        }
        EXPECT_EQ(bannerAtFirstFrame, window ? engine::SaveFailureBanner::kNotKeptText : "");
        EXPECT_EQ(log.Count("error", {"cannot save"}), 1) << log.All();
        EXPECT_EQ(log.Count("warning", {"tries again"}) + log.Count("error", {"tries again"}), 0) << log.All();
    }
}

// The disk is full when a windowed game starts: the banner is over the game from its first
// frame, each save tries the file again, and once the space is back the next save (the pause
// here) writes the session and the banner goes.
TEST_F(AppTest, AFullDiskAtTheStartIsShownAtOnceAndSavedOnceThereIsRoom) {
    const OffscreenVideo video;
    {
        engine::SystemClock clock;
        auto store = engine::SqliteStore::Open(dir / "save.db", clock);
        store->SetInt("pauses", 7);
        ASSERT_TRUE(store->Flush());
    }
    std::optional<engine::test::FullDisk> disk(std::in_place);
    disk->Fill();
    std::vector<std::string> banners;  // at the first frame, after the pause that found room
    bool paused = false;
    const int code = Run({}, [&](Witness& w) {
        const std::size_t resumes = static_cast<std::size_t>(std::count(seen.steps.begin(), seen.steps.end(), "resume"));
        if (banners.empty()) {
            banners.push_back(BannerText(w.GetEngine()));
            disk->Free();
            for (const Uint8 what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.event = what;
                SDL_PushEvent(&event);
            }
            paused = true;
        } else if (paused && resumes == 1) {
            banners.push_back(BannerText(w.GetEngine()));
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            paused = false;
        }
    });
    disk.reset();
    if (code == 1) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(banners, (std::vector<std::string>{engine::SaveFailureBanner::kTryingText, ""}));
    EXPECT_EQ(SavedInt("pauses"), 8) << "the run's one pause is saved over the earlier save";
}

// SIGTERM while the game starts (here: while its scene is built) is kept: no frame is played, and
// the quit step runs and saves once the start is done.
TEST_F(AppTest, SigtermDuringStartUpRunsTheQuitStepOnceStartedUp) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "headless");
        seen = Seen{};
        fs::remove(dir / "save.db");
        const OffscreenVideo video;
        testing::internal::CaptureStdout();
        const int code = Run(window ? std::vector<std::string>{"--seconds", "100"}
                                    : std::vector<std::string>{"--headless", "--seconds", "100"},
                             nullptr, [](Engine&) { std::raise(SIGTERM); });
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0);
        EXPECT_EQ(seen.steps, std::vector<std::string>{"quit"});
        EXPECT_EQ(seen.framesAtQuit, 0);
        EXPECT_EQ(SavedInt("quitFrame"), 0);
    }
}

// In a window a failed save is shown over the game until a later one works; each pause tries
// again with everything still unsaved.
TEST_F(AppTest, WindowedShowsAFailedSaveAndTriesAgainAtTheNextPause) {
    const OffscreenVideo video;
    {
        engine::SystemClock clock;
        auto store = engine::SqliteStore::Open(dir / "save.db", clock);
        store->SetInt("pauses", 0);
        ASSERT_TRUE(store->Flush());
    }
    auto holder = std::make_unique<engine::test::RawDb>(dir / "save.db");
    holder->Exec("BEGIN IMMEDIATE");
    const auto banner = [](Engine& e) {
        for (const engine::OverlayBox& box : engine::CollectOverlay(e))
            if (box.text.find("could not be saved") != std::string::npos) return true;
        return false;
    };
    const auto pauseAndResume = [] {
        for (const Uint8 what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = what;
            SDL_PushEvent(&event);
        }
    };
    std::vector<std::pair<bool, int>> seenAfterPauses;  // the banner, the pauses on disk
    std::size_t asked = 0;  // pauses asked for; a window may play a few frames before it handles one
    const int code = Run({}, [&](Witness& w) {
        const auto resumes = static_cast<std::size_t>(std::count(seen.steps.begin(), seen.steps.end(), "resume"));
        if (resumes < asked) return;
        if (asked > 0) seenAfterPauses.emplace_back(banner(w.GetEngine()), SavedInt("pauses"));
        if (asked == 1) holder->Exec("ROLLBACK");
        if (asked < 2) {
            pauseAndResume();
            ++asked;
        } else if (asked == 2) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            ++asked;
        }
    });
    holder.reset();
    if (code == 1) GTEST_SKIP() << "SDL's offscreen video driver is not available here";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(seenAfterPauses, (std::vector<std::pair<bool, int>>{{true, 0}, {false, 2}}));
    EXPECT_EQ(SavedInt("pauses"), 2);
}

}  // namespace
