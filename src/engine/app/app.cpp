#include "engine/app/app.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <variant>

#include <SDL2/SDL.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/ads/test_ad_network.h"
#include "engine/app/interface_dump.h"
#include "engine/app/leak_check.h"
#include "engine/app/lifecycle.h"
#include "engine/app/options.h"
#include "engine/app/save_commands.h"
#include "engine/app/window_place.h"
#include "engine/config/settings.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/input/sdl_key_feed.h"
#include "engine/input/sdl_pointer_feed.h"
#include "engine/input/world_picker.h"
#include "engine/render/ad_card.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/render/screenshot_offscreen.h"
#include "engine/services/analytics.h"
#include "engine/services/audio.h"
#include "engine/services/clipboard.h"
#include "engine/services/clock.h"
#include "engine/services/datetime.h"
#include "engine/services/event_trace.h"  // --trace-events
#include "engine/services/haptics.h"
#include "engine/services/network.h"
#include "engine/services/random.h"
#include "engine/store/analytics_choice.h"
#include "engine/store/key_value_store.h"
#include "engine/store/save_lock.h"
#include "engine/store/save_request.h"
#include "engine/store/sqlite_store.h"
#include "engine/visual/overlay.h"
#include "engine/visual/screen.h"

namespace engine {

namespace {

volatile std::sig_atomic_t gQuitRequested = 0;

// The exit code of a run whose last save failed (docs/command-line.md).
constexpr int kExitUnsaved = 3;
// The exit code of a run refused because another copy of the game has its save open: nothing was
// wrong with the command line (that is 2), and nothing was played or saved.
constexpr int kExitSaveInUse = 4;

extern "C" void OnQuitSignal(int) { gQuitRequested = 1; }

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Ads run on real time: they go on playing while the game's time scale is 0.
class AdTicker final : public EngineSystem {
public:
    explicit AdTicker(AdNetwork& ads) : ads_(ads) {}
    void OnFrameBegin(Engine& engine) override { ads_.Tick(engine.GetTime().UnscaledDeltaTime()); }

private:
    AdNetwork& ads_;
};

// Moves a headless run's clock to the frame's time before anything of the frame runs. Unscaled
// time: a fight paused at time scale 0 still spends the player's wall time.
class GameClockTicker final : public EngineSystem {
public:
    explicit GameClockTicker(GameClock& clock) : clock_(clock) {}
    void OnFrameBegin(Engine& engine) override {
        clock_.SetPlayedSeconds(engine.GetTime().UnscaledTicks() / kTicksPerSecond);
    }

private:
    GameClock& clock_;
};

// Every outside party of one run, real implementations.
struct RunServices {
    SystemClock machineClock;          // the machine's own time: names and spaces the save's spare files
    std::unique_ptr<WallClock> clock;  // the one every service reads
    GameClock* gameClock = nullptr;    // the same clock when the run keeps its own time (headless)
    std::unique_ptr<SeededRandom> random;
    std::unique_ptr<SeededRandom> adRandom;  // its own stream, so ads never shift the game's numbers
    std::optional<SaveLock> saveLock;        // held while the store is open (made before it, let go after it)
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<JsonLinesAnalytics> analytics;
    std::unique_ptr<TestAdNetwork> ads;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Clipboard> clipboard;
    OsNetworkReachability network;
    std::unique_ptr<JsonLinesEventTrace> eventTrace;  // --trace-events: the bus's raises, or none
};

TestAdNetworkDef AdNetworkDefFrom(const AdSettings& ads, bool headless) {
    TestAdNetworkDef def;
    def.initDelay = ads.initDelay;
    def.fillRate = ads.fillRate;
    def.loadLatency = ads.loadLatency;
    def.rewardedLength = ads.rewardedLength;
    def.interstitialLength = ads.interstitialLength;
    def.failNextLoads = ads.failLoads;
    def.displayFails = ads.displayFails;
    def.closeBeforeReward = ads.closeBeforeReward;
    def.closeWhenDone = headless;  // in a window the player closes the card
    return def;
}

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

void FillServices(Services& services, RunServices& run, const Settings& settings) {
    services.store = run.store.get();
    services.analytics = run.analytics.get();
    services.clock = run.clock.get();
    services.random = run.random.get();
    services.ads = run.ads.get();
    services.haptics = run.haptics.get();
    services.audio = run.audio.get();
    services.network = &run.network;
    services.clipboard = run.clipboard.get();
    services.eventTrace = run.eventTrace.get();  // --trace-events
    services.settings = &settings;
}

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point from) {
    return std::chrono::duration<double>(SteadyClock::now() - from).count();
}

// Frames a run plays before it quits by itself (--seconds at the target frame rate), if it does.
std::optional<std::int64_t> EndFrames(const AppOptions& options, int frameRate) {
    const std::optional<double> end = options.EndSeconds();
    if (!end) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(*end * frameRate));
}

// How a frame stands to the end of the run.
enum class RunEnd {
    No,       // more frames follow
    Planned,  // the run's last frame (--seconds reached)
    Early,    // the run stopped before its end (a quit signal, the window closed)
};

struct ShotRequest {
    std::filesystem::path file;
    std::string who;  // "--screenshot" or the script's "FILE:LINE", for messages
};

// The screenshots of one run: the command line's (--screenshot, --at) and the script's. It says
// which are due; the caller draws the frame and hands the renderer to Write.
class Screenshots {
public:
    Screenshots(const AppOptions& options, ScriptRunner* script) : script_(script) {
        if (!options.screenshotPath) return;
        file_ = *options.screenshotPath;
        at_ = options.screenshotAt;
        atFirstDraw_ = !options.headless && !at_;
    }

    // The shots due now that a frame has run: the script's, and the command line's at the first
    // frame whose time has reached --at (the rule of script actions). Without --at a headless shot
    // falls on the run's last frame, also when the run stops early; with --at a planned end takes
    // it even when --seconds, rounded to whole frames, ends a hair before --at.
    std::vector<ShotRequest> DueAfterFrame(const Engine& engine, RunEnd end) {
        std::vector<ShotRequest> due;
        if (file_ && !taken_ && !atFirstDraw_) {
            const bool reached = at_ ? engine.GetTime().UnscaledTicks() >= SecondsToTicks(*at_) || end == RunEnd::Planned
                                     : end != RunEnd::No;
            if (reached) {
                due.push_back(ShotRequest{*file_, "--screenshot"});
                taken_ = true;
            }
        }
        if (script_)
            for (ScriptScreenshot& shot : script_->TakeDueScreenshots())
                due.push_back(ShotRequest{std::move(shot.file), std::move(shot.where)});
        return due;
    }
    // The command line's shot once, when it is of the first frame a window draws.
    std::vector<ShotRequest> DueAtDraw() {
        if (!file_ || taken_ || !atFirstDraw_) return {};
        taken_ = true;
        return {ShotRequest{*file_, "--screenshot"}};
    }

    // Writes the renderer's output as every shot of `due`; a failure is told on stderr at once.
    void Write(SDL_Renderer* renderer, const std::vector<ShotRequest>& due) {
        for (const ShotRequest& shot : due) {
            std::string error;
            if (!SaveScreenshot(renderer, shot.file, error)) {
                Fail(shot, error);
                continue;
            }
            spdlog::info("[app] screenshot written to {} ({})", shot.file.string(), shot.who);
            if (shot.who == "--screenshot") {
                commandLineWritten_ = true;
            } else {
                ++scriptWritten_;
            }
        }
    }
    // Every shot of `due` cannot be drawn, for `why`.
    void Fail(const std::vector<ShotRequest>& due, const std::string& why) {
        for (const ShotRequest& shot : due) Fail(shot, why);
    }
    // After the run: a command-line shot whose time never came is a failure too.
    void CheckTaken(const Engine& engine) {
        if (!file_ || taken_) return;
        ++failures_;
        std::fprintf(stderr,
                     "beamfall: the run ended after %.2f s of game time, before the screenshot's time (--at %g): %s was "
                     "not written\n",
                     engine.GetTime().UnscaledTimeSinceStart(), at_.value_or(0.0), file_->c_str());
    }

    [[nodiscard]] bool Failed() const { return failures_ > 0; }
    // Words about the screenshots for the headless summary (empty without any).
    [[nodiscard]] std::string SummaryWords() const {
        std::vector<std::string> words;
        if (commandLineWritten_) words.push_back("screenshot written to " + file_->string());
        if (scriptWritten_ > 0)
            words.push_back(fmt::format("{} screenshot{} of the script written", scriptWritten_, scriptWritten_ == 1 ? "" : "s"));
        if (failures_ > 0) words.push_back(fmt::format("{} screenshot{} NOT written", failures_, failures_ == 1 ? "" : "s"));
        std::string line;
        for (const std::string& w : words) line += (line.empty() ? "" : ", ") + w;
        return line;
    }

private:
    void Fail(const ShotRequest& shot, const std::string& why) {
        ++failures_;
        std::fprintf(stderr, "beamfall: cannot write the screenshot %s (%s): %s\n", shot.file.c_str(), shot.who.c_str(),
                     why.c_str());
    }

    ScriptRunner* script_;
    std::optional<std::filesystem::path> file_;
    std::optional<double> at_;
    bool atFirstDraw_ = false;
    bool taken_ = false;
    bool commandLineWritten_ = false;
    int scriptWritten_ = 0;
    int failures_ = 0;
};

// What became of the interface dump of a run (--dump-interface).
struct InterfaceDump {
    std::optional<std::filesystem::path> file;  // none: not asked for
    std::size_t elements = 0;
    bool failed = false;

    // Words about the dump for the headless summary (empty when none was asked for).
    [[nodiscard]] std::string SummaryWords() const {
        if (!file) return {};
        if (failed) return "interface NOT written";
        return fmt::format("interface ({} element{}) written to {}", elements, elements == 1 ? "" : "s", file->string());
    }
};

// Writes every interface element as the run ended, after the quit step, so that what the quit
// step did to the interface shows too. A file that cannot be written is told on stderr at once.
InterfaceDump DumpInterface(const Engine& engine, const AppOptions& options) {
    InterfaceDump dump;
    if (!options.interfaceDumpPath) return dump;
    dump.file = *options.interfaceDumpPath;
    std::string error;
    const std::optional<std::size_t> written = WriteInterfaceDump(engine, *dump.file, error);
    if (!written) {
        dump.failed = true;
        std::fprintf(stderr, "beamfall: cannot write the interface dump %s (--dump-interface): %s\n", dump.file->c_str(),
                     error.c_str());
        return dump;
    }
    dump.elements = *written;
    spdlog::info("[app] interface written to {} ({} elements)", dump.file->string(), dump.elements);
    return dump;
}

// In a window, tells the player that the game could not be saved, for as long as saving fails.
class SaveFailureBanner final : public OverlayComponent {
public:
    static constexpr const char* kText = "The game could not be saved. It will try again.";
    bool shown = false;
    void OnOverlay(OverlayBuilder& builder) override {
        if (shown) builder.Box(kText);
    }
};

// The saves of one run and what became of them. The save is flushed after every pause and quit
// step (the engine's after-lifecycle step), and in between by the autosave: every
// save.autosave_interval seconds of the run's time and whenever the game asks
// (engine::SaveRequest), it runs the pause step and its resume at once, so every component
// writes what it writes on a pause, the flush saves it all in one transaction, and the game goes
// on at the next frame. A failed save keeps its changes for the next one; the log, the summary,
// the exit code and, in a window, a banner tell the player.
class Saves {
public:
    Saves(Engine& engine, RunServices& run, const std::string& savePath, double interval, bool window)
        : engine_(engine), run_(run), savePath_(savePath), timer_(interval), window_(window) {}

    // The engine's after-lifecycle step: sends the analytics and flushes the save.
    void AfterLifecycleStep() {
        run_.analytics->SendNow();
        if (!flushing_) return;
        Note(run_.store->Flush());
    }
    // Runs the lifecycle step `step` (the pause, the quit) and logs the save it made as `what`.
    void Step(const char* what, const std::function<void()>& step) {
        const std::uint64_t before = run_.store->Commits();
        step();
        timer_.Restart(Now());
        if (ok_ && run_.store->Commits() > before) {
            lastSaved_ = run_.clock->Now();
            spdlog::info("[app] saved at {} ({})", FormatDateTime(*lastSaved_), what);
        }
    }
    // After every frame: the autosave, when the game asked for one or the interval has passed.
    void AfterFrame() {
        std::optional<std::string> why = engine_.Extension<SaveRequest>().Take();
        if (!why && timer_.Due(Now())) why = "autosave";
        if (!why || !run_.store->CanSave()) return;  // a save that cannot be written was told at the start
        Step(why->c_str(), [this] {
            engine_.AppPause(true);
            // The resume writes nothing: its flush would only try a failed save a second time.
            flushing_ = false;
            engine_.AppPause(false);
            flushing_ = true;
        });
    }

    // True when the save could be written and its last flush failed: changes are lost.
    [[nodiscard]] bool LastFailed() const { return run_.store->CanSave() && !ok_; }
    // Tells on stderr that the run ends unsaved, when it does.
    void TellIfUnsaved() const {
        if (!LastFailed()) return;
        std::fprintf(stderr, "beamfall: the game could not be saved to %s: %s; %s\n", savePath_.c_str(),
                     run_.store->LastError().c_str(), SinceWords().c_str());
    }
    // Words about the save for the headless summary.
    [[nodiscard]] std::string SummaryWords() const {
        if (!run_.store->CanSave()) return "NOT saved (the save file could not be written)";
        if (!ok_) return fmt::format("NOT saved: the last save to {} failed ({}); {}", savePath_, run_.store->LastError(), SinceWords());
        return "saved to " + savePath_;
    }

private:
    // The run's time: real seconds in a window, the seconds of frames played headless.
    [[nodiscard]] double Now() const {
        if (!window_) return engine_.GetTime().UnscaledTimeSinceStart();
        return std::chrono::duration<double>(SteadyClock::now() - began_).count();
    }
    [[nodiscard]] std::string SinceWords() const {
        return lastSaved_ ? "the file holds the game as saved at " + FormatDateTime(*lastSaved_)
                          : "the file holds the game as it was when this run began";
    }
    void Note(bool ok) {
        if (ok == ok_) return;
        ok_ = ok;
        if (!ok) {
            spdlog::warn("[app] the game could not be saved ({}); it tries again at the next save",
                         run_.store->LastError());
        } else {
            spdlog::info("[app] saving works again");
        }
        if (window_) ShowBanner(!ok);
    }
    void ShowBanner(bool shown) {
        GameObject* object = engine_.Find(kBannerName);
        if (object == nullptr && !shown) return;
        if (object == nullptr) {
            object = &engine_.CreateObject(kBannerName);
            object->MarkSurviveSceneLoads();
            object->AddComponent<SaveFailureBanner>();
        }
        object->GetComponent<SaveFailureBanner>()->shown = shown;
    }

    static constexpr const char* kBannerName = "SaveFailureBanner";
    Engine& engine_;
    RunServices& run_;
    const std::string& savePath_;
    AutosaveTimer timer_;
    const bool window_;
    const SteadyClock::time_point began_ = SteadyClock::now();
    bool ok_ = true;         // the last flush saved everything
    bool flushing_ = true;   // false while the autosave resumes the game
    std::optional<DateTime> lastSaved_;
};

std::string Summary(Engine& engine, const GameHooks& game, std::int64_t frames, double wallSeconds, std::uint64_t seed,
                    const Saves& saves, const Screenshots& shots, const InterfaceDump& dump) {
    std::string line = fmt::format("beamfall: played {} frames ({:.2f} s of game time) in {:.3f} s, seed {}; scene {}, {} objects; ",
                                   frames, engine.GetTime().TimeSinceStart(), wallSeconds, seed, engine.ActiveSceneName(),
                                   engine.ObjectCount());
    line += saves.SummaryWords();
    if (game.summary) {
        const std::string words = game.summary(engine);
        if (!words.empty()) line += "; " + words;
    }
    if (const std::string words = shots.SummaryWords(); !words.empty()) line += "; " + words;
    if (const std::string words = dump.SummaryWords(); !words.empty()) line += "; " + words;
    return line;
}

// ---- headless ----

// Headless screenshots, drawn offscreen. Nothing is drawn until a shot is due, so runs without
// screenshots cost no drawing at all; the offscreen frames are made then and kept for the run.
class OffscreenShots {
public:
    OffscreenShots(Engine& engine, const std::filesystem::path& dataDir, const LookRegistry& looks, Screenshots& shots)
        : engine_(engine), dataDir_(dataDir), looks_(looks), shots_(shots) {}

    // Draws the frame and writes it as every shot of `due` (none: nothing is drawn).
    void Take(const std::vector<ShotRequest>& due) {
        if (due.empty()) return;
        if (!offscreen_ && error_.empty()) {
            const Screen& screen = engine_.Extension<Screen>();
            offscreen_ = OffscreenFrames::Open(screen.Width(), screen.Height(), dataDir_, looks_, error_);
            if (!offscreen_ && error_.empty()) error_ = "cannot draw offscreen";
        }
        if (!offscreen_) {
            shots_.Fail(due, error_);
            return;
        }
        offscreen_->Draw(engine_);
        shots_.Write(offscreen_->Renderer(), due);
    }

private:
    Engine& engine_;
    const std::filesystem::path& dataDir_;
    const LookRegistry& looks_;
    Screenshots& shots_;
    std::unique_ptr<OffscreenFrames> offscreen_;
    std::string error_;  // why the frames could not be made (they are not tried again)
};

int RunHeadless(Engine& engine, const AppOptions& options, const std::filesystem::path& dataDir,
                const LookRegistry& looks, Screenshots& shots, Saves& saves, std::int64_t& framesRun) {
    const std::int64_t frames = EndFrames(options, engine.GetTime().TargetFrameRate()).value_or(0);
    OffscreenShots offscreen(engine, dataDir, looks, shots);
    framesRun = 0;
    while (framesRun < frames && !gQuitRequested) {
        engine.RunFrame();
        ++framesRun;
        offscreen.Take(shots.DueAfterFrame(engine, framesRun == frames ? RunEnd::Planned : RunEnd::No));
        // The last frame's save is the quit step's.
        if (framesRun < frames) saves.AfterFrame();
    }
    if (framesRun == 0 || framesRun < frames)
        offscreen.Take(shots.DueAfterFrame(engine, framesRun == frames ? RunEnd::Planned : RunEnd::Early));
    return 0;
}

// ---- windowed ----

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
};

// The usable area of every display SDL knows.
std::vector<DisplayArea> Displays() {
    std::vector<DisplayArea> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0) displays.push_back({usable.x, usable.y, usable.w, usable.h});
    }
    return displays;
}

// A portrait 9:16 window that fits the screen, or the place the player last left it (`saved`),
// brought whole onto a display that exists.
bool OpenWindow(Window& w, const std::optional<WindowPlace>& saved) {
    [[maybe_unused]] const IgnoreLeaksInScope driverAllocations;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM stay ours
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "beamfall: cannot open a window (%s); to play without one, run: beamfall --headless\n",
                     SDL_GetError());
        return false;
    }
    int height = 960;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) height = std::min(height, usable.h * 9 / 10);
    height = std::max(height, 320);
    int width = height * 9 / 16;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (saved) {
        if (const std::optional<WindowPlace> fitted = FitWindowPlace(*saved, Displays())) {
            x = fitted->x;
            y = fitted->y;
            width = fitted->width;
            height = fitted->height;
        }
    }
    w.window = SDL_CreateWindow("Beamfall", x, y, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w.window == nullptr) {
        std::fprintf(stderr, "beamfall: cannot open a window (%s); to play without one, run: beamfall --headless\n",
                     SDL_GetError());
        return false;
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (w.renderer == nullptr) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (w.renderer == nullptr) {
        std::fprintf(stderr, "beamfall: cannot draw in the window (%s)\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w.renderer, &info);
    spdlog::info("[app] window open, {}x{}, {} renderer", width, height, info.name ? info.name : "unknown");
    return true;
}

struct WindowSizes {
    Vec2 window{1, 1};  // SDL's window coordinates
    Vec2 pixels{1, 1};  // the renderer's output
};

// The screen is the renderer's output in pixels; the pointer feed maps window coordinates onto it.
WindowSizes FollowWindowSize(const Window& w, Engine& engine, SdlPointerFeed& feed, WindowSizes last) {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(w.renderer, &pixelWidth, &pixelHeight) != 0 || pixelWidth < 1 || pixelHeight < 1 ||
        windowWidth < 1 || windowHeight < 1)
        return last;  // minimised: keep the last size rather than a 0 x 0 screen
    const WindowSizes sizes{Vec2{static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                            Vec2{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)}};
    feed.SetSizes(sizes.window, sizes.pixels);
    Screen& screen = engine.Extension<Screen>();
    if (screen.Width() != pixelWidth || screen.Height() != pixelHeight) screen.SetSize(pixelWidth, pixelHeight);
    return sizes;
}

// The ad card's share of SDL's pointer events, mapped onto screen pixels as SdlPointerFeed maps
// them; true when the card took the event (the game must not see it).
bool CardTakes(AdCardInput& card, const SDL_Event& event, const WindowSizes& sizes) {
    constexpr int kMouse = 0;
    const Vec2 perWindowUnit = sizes.pixels / sizes.window;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
            const Vec2 at = Vec2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)} * perWindowUnit;
            return event.type == SDL_MOUSEBUTTONDOWN ? card.Down(kMouse, at) : card.Up(kMouse, at);
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            return card.Move(kMouse, Vec2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)} * perWindowUnit);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers get ids of their own from 1 up, apart from the mouse's and the scripts' (1000 up).
            const int id = 1 + static_cast<int>((event.tfinger.fingerId % 999 + 999) % 999);
            const Vec2 at = Vec2{event.tfinger.x, event.tfinger.y} * sizes.pixels;
            if (event.type == SDL_FINGERDOWN) return card.Down(id, at);
            if (event.type == SDL_FINGERMOTION) return card.Move(id, at);
            return card.Up(id, at);
        }
        default: return false;
    }
}

// How long the steps before the first frame took (seconds), for the first-frame log line.
struct StartTimes {
    SteadyClock::time_point began;  // RunApp started
    double scene = 0, window = 0, fonts = 0, pictures = 0;
};

// One windowed run. Run() sets up in phases (open the window, load the fonts, make the drawer,
// connect the pointers), then loops: follow the window's size, poll the events, step the
// frames real time owes the game, watch the ad card, present, wait for the next frame.
class WindowedRun {
public:
    WindowedRun(Engine& engine, InputSystem& input, ScriptRunner* script, Screenshots& shots, Saves& saves,
                const AppOptions& options, StartTimes start, std::int64_t& framesRun)
        : engine_(engine),
          input_(input),
          script_(script),
          shots_(shots),
          saves_(saves),
          endFrames_(EndFrames(options, engine.GetTime().TargetFrameRate())),
          start_(start),
          framesRun_(framesRun),
          feed_(input) {}
    ~WindowedRun() {
        if (script_) script_->SetPointerGate({});  // the gate leans on the card, which goes with this run
    }
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Plays until the window is closed, a quit signal or the run's end (--seconds): 0, or 1 when
    // no window or no font can be had.
    int Run(const std::filesystem::path& dataDir, const LookRegistry& looks) {
        if (gQuitRequested) return 0;  // stopped during start-up: straight to the quit step
        KeyValueStore* store = engine_.GetServices().store;
        if (!OpenWindow(window_, store != nullptr ? ReadWindowPlace(*store) : std::nullopt)) return 1;
        start_.window = Lap();
        if (!LoadFonts(dataDir)) return 1;
        start_.fonts = Lap();
        MakeDrawer(dataDir, looks);
        start_.pictures = Lap();
        ConnectPointers();
        ForgetWindowSetup();
        last_ = SteadyClock::now();
        while (!gQuitRequested) {
            sizes_ = FollowWindowSize(window_, engine_, feed_, sizes_);
            if (!PollEvents()) break;
            const bool ended = StepFrames();
            WatchAdCard();
            Present();
            if (ended) break;
            Wait();
        }
        NoteWindowPlace();  // for the quit step's save
        return 0;
    }

private:
    // Seconds since the last lap (or since this run was made).
    double Lap() {
        const double seconds = SecondsSince(lap_);
        lap_ = SteadyClock::now();
        return seconds;
    }

    // False, with the reason on stderr, when no font can be found (the game's own in `dataDir`
    // first).
    bool LoadFonts(const std::filesystem::path& dataDir) {
        std::string error;
        fonts_ = FontLibrary::Find(dataDir, error);
        if (fonts_) return true;
        std::fprintf(stderr,
                     "beamfall: cannot draw the game's texts: %s. Install a font (scripts/setup.sh installs "
                     "fonts-dejavu-core), or play without a window: beamfall --headless\n",
                     error.c_str());
        return false;
    }

    void MakeDrawer(const std::filesystem::path& dataDir, const LookRegistry& looks) {
        // Its textures are the driver's first uploads (see Present).
        [[maybe_unused]] const IgnoreLeaksInScope driverAllocations;
        drawer_.emplace(window_.renderer, *fonts_, dataDir, looks);
    }

    // The pointers follow the window's size; while an ad is on screen the card takes them, the
    // script's as well as the player's.
    void ConnectPointers() {
        sizes_ = FollowWindowSize(window_, engine_, feed_, WindowSizes{});
        if (AdNetwork* ads = engine_.GetServices().ads) card_.emplace(*ads, engine_.Extension<Screen>());
        if (script_ && card_)
            script_->SetPointerGate([this](PointerAction action, int pointerId, Vec2 position) {
                switch (action) {
                    case PointerAction::Down: return card_->Down(pointerId, position);
                    case PointerAction::Move: return card_->Move(pointerId, position);
                    case PointerAction::Up: return card_->Up(pointerId, position);
                    case PointerAction::Cancel: return false;
                }
                return false;
            });
    }

    // Making the window and its renderer hides and shows it; that is not the player leaving.
    static void ForgetWindowSetup() {
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }

    // Hands every waiting event to the ad card, else the pointers, else the keys, else the
    // lifecycle (a move or resize of the window is noted on the way). False when the app is to
    // quit (the events after the quit are still handled).
    bool PollEvents() {
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (card_ && CardTakes(*card_, event, sizes_)) continue;
            if (feed_.Handle(event)) continue;
            if (FeedSdlKey(event, input_)) continue;
            if (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                NoteWindowPlace();
            switch (lifecycle_.Apply(ClassifyLifecycleEvent(event))) {
                case LifecycleAction::Quit: quit = true; break;
                case LifecycleAction::Pause: Pause(); break;
                case LifecycleAction::Resume: Resume(); break;
                case LifecycleAction::None: break;
            }
        }
        return !quit;
    }

    // Writes where the window stands to the save when that changed since it was last noted (in
    // memory: a move costs no disk); a maximised, full-screen or minimised window is not noted.
    void NoteWindowPlace() {
        KeyValueStore* store = engine_.GetServices().store;
        if (store == nullptr || window_.window == nullptr) return;
        constexpr Uint32 kNotOrdinary = SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN |
                                        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN;
        if ((SDL_GetWindowFlags(window_.window) & kNotOrdinary) != 0) return;
        WindowPlace place;
        SDL_GetWindowPosition(window_.window, &place.x, &place.y);
        SDL_GetWindowSize(window_.window, &place.width, &place.height);
        if (noted_ == place) return;
        SaveWindowPlace(*store, place);
        noted_ = place;
    }

    void Pause() {
        feed_.CancelAll();  // a finger held while the app leaves never lifts for us
        if (card_) card_->CancelAll();
        saves_.Step("pause", [this] { engine_.AppPause(true); });
    }

    void Resume() {
        engine_.AppPause(false);
        last_ = SteadyClock::now();  // the time away is not played as frames
        behind_ = 0.0;
    }

    // Plays the frames real time owes the game since the last pass (none while paused, at most
    // four after a stall), each followed by the shots due after it. True once the run has
    // played its last frame.
    bool StepFrames() {
        const auto now = SteadyClock::now();
        frameLength_ = 1.0 / engine_.GetTime().TargetFrameRate();
        bool ended = Ended();
        if (!lifecycle_.Paused() && !ended) {
            behind_ = std::min(behind_ + std::chrono::duration<double>(now - last_).count(), 4 * frameLength_);
            while (behind_ >= frameLength_ && !ended) {
                engine_.RunFrame();
                ++framesRun_;
                behind_ -= frameLength_;
                ended = Ended();
                ShootFrame(ended);
                if (!ended) saves_.AfterFrame();
            }
        }
        last_ = now;
        return ended;
    }

    [[nodiscard]] bool Ended() const { return endFrames_ && framesRun_ >= *endFrames_; }

    // A shot is of its own frame, even when a pass runs several frames before presenting.
    void ShootFrame(bool ended) {
        const std::vector<ShotRequest> due = shots_.DueAfterFrame(engine_, ended ? RunEnd::Planned : RunEnd::No);
        if (due.empty()) return;
        DrawAppFrame(window_.renderer, *drawer_, engine_);
        shots_.Write(window_.renderer, due);
    }

    // A card that comes up takes the pointers from the game: what the game holds is let go.
    void WatchAdCard() {
        if (!card_) return;
        const bool up = card_->Showing();
        if (up && !cardWasUp_) feed_.CancelAll();
        cardWasUp_ = up;
    }

    // Draws the frame (and the command line's shot of the first frame), shows it, and logs how
    // long the start took after the first.
    void Present() {
        {
            // The graphics driver sets itself up for good at the first frame drawn and presented.
            std::optional<IgnoreLeaksInScope> driverAllocations;
            if (!presented_) driverAllocations.emplace();
            DrawAppFrame(window_.renderer, *drawer_, engine_);
            shots_.Write(window_.renderer, shots_.DueAtDraw());
            SDL_RenderPresent(window_.renderer);
        }
        if (presented_) return;
        presented_ = true;
        spdlog::info("[app] first frame after {:.3f} s (scene {:.3f} s, window {:.3f} s, fonts {:.3f} s, pictures {:.3f} s)",
                     SecondsSince(start_.began), start_.scene, start_.window, start_.fonts, start_.pictures);
    }

    // Sleeps most of the time to the next frame (a little less, so the frame is not missed);
    // paused, a fixed short while.
    void Wait() const {
        if (lifecycle_.Paused()) {
            SDL_Delay(20);
        } else if (behind_ < frameLength_) {
            SDL_Delay(static_cast<Uint32>((frameLength_ - behind_) * 1000.0 * 0.9));
        }
    }

    Engine& engine_;
    InputSystem& input_;
    ScriptRunner* script_;
    Screenshots& shots_;
    Saves& saves_;
    const std::optional<std::int64_t> endFrames_;
    StartTimes start_;
    std::int64_t& framesRun_;
    SteadyClock::time_point lap_ = SteadyClock::now();

    // Made in this order by the phases and destroyed the other way round: the drawer before the
    // fonts and the window it draws with.
    Window window_;
    std::optional<FontLibrary> fonts_;
    std::optional<FrameDrawer> drawer_;
    SdlPointerFeed feed_;
    WindowSizes sizes_;
    std::optional<AdCardInput> card_;

    LifecycleState lifecycle_;
    SteadyClock::time_point last_;  // when the last pass stepped the frames
    double behind_ = 0.0;           // real seconds the game owes
    double frameLength_ = 0.0;      // seconds of one frame at the target frame rate
    bool cardWasUp_ = false;
    bool presented_ = false;
    std::optional<WindowPlace> noted_;  // the place last written to the save
};

// ---- one run ----

// What a run is made of once the command line, the script and the settings are read.
struct RunPlan {
    AppOptions options;
    std::optional<Script> script;
    Settings settings;
    std::string savePath;
    std::string analyticsPath;
    std::uint64_t seed = 0;
};

// Diagnostics go to stderr; stdout carries only what the program is asked for (help, summary).
// A logger someone already installed (a test capturing warnings) is kept.
void LogToStderr() {
    if (spdlog::default_logger()->name().empty())
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("beamfall", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
}

// Reads the command line, the script and the settings, in that order. The exit code instead
// (0 after --help, 2 for a bad one), its message printed, when one of them stops the run: a bad
// script or config stops it before anything is read or written.
std::variant<RunPlan, int> PlanRun(const std::vector<std::string>& args, const GameHooks& game) {
    auto parsed = ParseCommandLine(args, game.description);
    if (auto* exit = std::get_if<ParseExit>(&parsed)) {
        std::fputs(exit->message.c_str(), exit->exitCode == 0 ? stdout : stderr);
        return exit->exitCode;
    }
    RunPlan plan;
    plan.options = std::get<AppOptions>(parsed);
    if (plan.options.scriptPath) {
        auto loaded = LoadScript(*plan.options.scriptPath);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            std::fprintf(stderr, "%s\n", error->Text().c_str());
            return 2;
        }
        plan.script = std::get<Script>(std::move(loaded));
    }
    std::optional<std::filesystem::path> configFile;
    if (plan.options.configPath) configFile = *plan.options.configPath;
    SettingsResult loaded = LoadSettings(ConfigSources{game.dataDir / "defaults.ini", configFile, ProcessEnvironment()});
    if (const auto* error = std::get_if<ConfigError>(&loaded)) {
        std::fprintf(stderr, "beamfall: %s\n", error->Text().c_str());
        return 2;
    }
    plan.settings = std::get<Settings>(std::move(loaded));
    const AppOptions& options = plan.options;
    plan.savePath = options.savePath ? *options.savePath : plan.settings.paths.save.string();
    plan.analyticsPath = options.analyticsPath ? *options.analyticsPath : plan.settings.paths.analytics.string();
    plan.seed = options.seed ? *options.seed : FreshSeed();
    return plan;
}

// The run's wall clock. A headless run plays far faster than real time, so it keeps the time it
// plays: from --now (or the real moment) on, moved by the frames. A window reads the system clock.
void ChooseClock(RunServices& run, const AppOptions& options) {
    if (!options.headless) {
        run.clock = std::make_unique<SystemClock>();
        return;
    }
    auto clock = std::make_unique<GameClock>(options.now.value_or(SystemClock().Now()));
    run.gameClock = clock.get();
    run.clock = std::move(clock);
}

constexpr std::size_t kHeadlessPulsesKept = 4096;

// Takes the save's lock for this process: false, told on stderr, when another copy of the game
// holds it. A place where no lock can be made is told and let pass: the save cannot be written
// there either, and the store says so.
bool LockSave(RunServices& run, const std::string& savePath) {
    SaveLock::Outcome outcome = SaveLock::Outcome::Taken;
    std::string error;
    run.saveLock = SaveLock::Take(savePath, outcome, error);
    switch (outcome) {
        case SaveLock::Outcome::Taken: return true;
        case SaveLock::Outcome::InUse:
            std::fprintf(stderr, "beamfall: the save %s is in use by another copy of the game; close that copy first\n",
                         savePath.c_str());
            return false;
        case SaveLock::Outcome::Unavailable:
            spdlog::warn("[app] the save {} is not locked against a second copy ({})", savePath, error);
            return true;
    }
    return true;
}

// Opens the save, as every run and the save's commands do, after taking its lock; a save that
// cannot be written is told. False (told on stderr) when another copy of the game has the save:
// nothing is opened then.
bool OpenSave(RunServices& run, const RunPlan& plan) {
    if (!LockSave(run, plan.savePath)) return false;
    // A damaged save set aside and the last-good copy are files on this machine: the machine's
    // time names and spaces them.
    run.store = SqliteStore::Open(plan.savePath, run.machineClock);
    if (!run.store->CanSave())
        std::fprintf(stderr, "beamfall: cannot save to %s: this session's progress will not be kept\n",
                     plan.savePath.c_str());
    return true;
}

// --export-save or --import-save instead of a run: the save is opened as a run opens it, and
// nothing else is. A text to import is read and checked before the save is even opened, so a
// refused one changes nothing.
int RunSaveCommand(const RunPlan& plan, const GameHooks& game) {
    std::optional<StoredValues> imported;
    if (plan.options.importSavePath) {
        auto read = ReadSaveTextFile(*plan.options.importSavePath);
        if (const auto* problem = std::get_if<std::string>(&read)) {
            std::fprintf(stderr, "beamfall: --import-save: %s\n", problem->c_str());
            return 2;
        }
        imported = std::get<StoredValues>(std::move(read));
    } else if (std::error_code ec; !std::filesystem::exists(plan.savePath, ec)) {
        std::fprintf(stderr, "beamfall: --export-save: there is no save at %s: play once, or name the save with --save FILE\n",
                     plan.savePath.c_str());
        return 2;
    }
    RunServices run;
    if (!OpenSave(run, plan)) return kExitSaveInUse;
    if (imported)
        return ImportSave(*run.store, plan.savePath, *plan.options.importSavePath, *imported, game.describeSave, stdout,
                          stderr);
    return ExportSave(*run.store, plan.savePath, *plan.options.exportSavePath, game.describeSave, stdout, stderr);
}

// Opens every outside party of the run; a save that cannot be written is told, and the run plays
// on without it. False (told on stderr) when another copy of the game has the save: nothing is
// opened then.
bool OpenServices(RunServices& run, const RunPlan& plan) {
    if (!OpenSave(run, plan)) return false;
    run.random = std::make_unique<SeededRandom>(plan.seed);
    run.adRandom = std::make_unique<SeededRandom>(plan.seed ^ 0x9E37'79B9'7F4A'7C15ull);
    run.analytics = std::make_unique<JsonLinesAnalytics>(plan.analyticsPath, *run.clock);
    // Before the first scene, so a player who said no is never reported, not even at the start.
    run.analytics->SetCollecting(ReadAnalyticsChoice(*run.store));
    run.ads = std::make_unique<TestAdNetwork>(AdNetworkDefFrom(plan.settings.ads, plan.options.headless), *run.adRandom);
    // Headless runs have no device to feel or hear: the pulses are kept (the newest few
    // thousand), the sounds played silently.
    if (plan.options.headless) {
        run.haptics = std::make_unique<RecordingHaptics>(kHeadlessPulsesKept);
        run.audio = std::make_unique<SilentAudio>();
        run.clipboard = std::make_unique<MemoryClipboard>();  // a headless run leaves the system's alone
    } else {
        run.haptics = std::make_unique<SdlRumbleHaptics>();
        run.audio = std::make_unique<SdlMixerAudio>();
        run.clipboard = std::make_unique<SdlClipboard>();
    }
    return true;
}

// The app's systems of one run, added to the engine in the order they see a frame and removed
// when this goes: the game clock (first, so the whole frame reads its moment), the ads' clock,
// the script (before the input system, so an action's events are routed in the frame it runs),
// the input system.
class AppSystems {
public:
    AppSystems(Engine& engine, GameClock* gameClock, AdNetwork& ads, std::optional<Script> script)
        : engine_(engine), adTicker_(ads) {
        if (gameClock) {
            clockTicker_.emplace(*gameClock);
            engine.AddSystem(&*clockTicker_);
        }
        engine.AddSystem(&adTicker_);
        if (script) {
            script_.emplace(std::move(*script), input_);
            engine.AddSystem(&*script_);
        }
        input_.SetWorldPicker(CameraWorldPicker(engine));
        engine.AddSystem(&input_);
    }
    ~AppSystems() {
        engine_.RemoveSystem(&input_);
        if (script_) engine_.RemoveSystem(&*script_);
        engine_.RemoveSystem(&adTicker_);
        if (clockTicker_) engine_.RemoveSystem(&*clockTicker_);
    }
    AppSystems(const AppSystems&) = delete;
    AppSystems& operator=(const AppSystems&) = delete;

    [[nodiscard]] InputSystem& Input() { return input_; }
    // The script's runner, or nullptr for a run without a script.
    [[nodiscard]] ScriptRunner* Script() { return script_ ? &*script_ : nullptr; }

private:
    Engine& engine_;
    std::optional<GameClockTicker> clockTicker_;
    AdTicker adTicker_;
    InputSystem input_;
    std::optional<ScriptRunner> script_;
};

// Registers the game's scenes and loads the first (timed for the first-frame log line); false,
// with the reason on stderr, when the game has no scene of that name.
bool LoadFirstScene(Engine& engine, const GameHooks& game, StartTimes& start) {
    const auto began = SteadyClock::now();
    if (game.registerScenes) game.registerScenes(engine);
    if (!engine.LoadScene(game.firstScene)) {
        std::fprintf(stderr, "beamfall: the game has no scene named \"%s\"\n", game.firstScene.c_str());
        return false;
    }
    start.scene = SecondsSince(began);
    return true;
}

// The engine's own looks and the game's.
LookRegistry GameLooks(const GameHooks& game) {
    LookRegistry looks;
    if (game.registerLooks) game.registerLooks(looks);
    return looks;
}

// Plays the planned run on a fresh engine: the first scene, the loop (headless or in a window),
// then the quit step, the interface dump and, headless, the summary. The run's exit code.
int PlayRun(RunPlan& plan, RunServices& run, const GameHooks& game, StartTimes start) {
    const auto began = SteadyClock::now();
    Engine engine;
    FillServices(engine.GetServices(), run, plan.settings);
    Saves saves(engine, run, plan.savePath, plan.settings.save.autosaveInterval, !plan.options.headless);
    engine.SetAfterLifecycleStep([&saves] { saves.AfterLifecycleStep(); });
    AppSystems systems(engine, run.gameClock, *run.ads, std::move(plan.script));
    Screenshots shots(plan.options, systems.Script());
    if (plan.options.headless) engine.Extension<Screen>().SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    if (plan.options.autoplay) {
        const std::string problem = game.autoplay ? game.autoplay(engine, systems.Input(), plan.options)
                                                  : "--autoplay: this game has no automatic player";
        if (!problem.empty()) {
            std::fprintf(stderr, "beamfall: %s\n", problem.c_str());
            return 2;
        }
    }
    if (!LoadFirstScene(engine, game, start)) return 1;
    const LookRegistry looks = GameLooks(game);

    std::int64_t frames = 0;
    int code = 0;
    if (plan.options.headless) {
        code = RunHeadless(engine, plan.options, game.dataDir, looks, shots, saves, frames);
    } else {
        WindowedRun window(engine, systems.Input(), systems.Script(), shots, saves, plan.options, start, frames);
        code = window.Run(game.dataDir, looks);
    }
    if (code != 0) return code;
    // A shot that failed does not cost the player the session: the quit step saves first.
    saves.Step("quit", [&engine] { engine.AppQuit(); });
    shots.CheckTaken(engine);
    const InterfaceDump dump = DumpInterface(engine, plan.options);
    saves.TellIfUnsaved();
    if (plan.options.headless)
        std::puts(Summary(engine, game, frames, SecondsSince(began), plan.seed, saves, shots, dump).c_str());
    if (saves.LastFailed()) return kExitUnsaved;
    return shots.Failed() || dump.failed ? 1 : 0;
}

}  // namespace

void RequestQuit() { gQuitRequested = 1; }

int RunApp(const std::vector<std::string>& args, const GameHooks& game) {
    StartTimes start;
    start.began = SteadyClock::now();
    gQuitRequested = 0;
    // Before anything is read or opened: a termination during start-up is kept, and the run goes
    // straight to its quit step (which saves) once the save is open and the scene loaded.
    InstallQuitSignals();
    LogToStderr();
    std::variant<RunPlan, int> planned = PlanRun(args, game);
    if (const int* exit = std::get_if<int>(&planned)) return *exit;
    RunPlan& plan = std::get<RunPlan>(planned);
    if (plan.options.exportSavePath || plan.options.importSavePath) return RunSaveCommand(plan, game);
    RunServices run;
    // --trace-events: opened before anything else, so a file that cannot be written stops the run
    // (exit 2) before the save is touched.
    if (plan.options.traceEventsPath) {
        std::string error;
        run.eventTrace = JsonLinesEventTrace::Open(*plan.options.traceEventsPath, error);
        if (!run.eventTrace) {
            std::fprintf(stderr, "beamfall: --trace-events: %s\n", error.c_str());
            return 2;
        }
    }
    ChooseClock(run, plan.options);
    if (!OpenServices(run, plan)) return kExitSaveInUse;
    return PlayRun(plan, run, game, start);
}

}  // namespace engine
