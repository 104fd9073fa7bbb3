#include "engine/app/app.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>

#include <SDL2/SDL.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/ads/test_ad_network.h"
#include "engine/app/leak_check.h"
#include "engine/app/lifecycle.h"
#include "engine/app/options.h"
#include "engine/config/settings.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/input/sdl_pointer_feed.h"
#include "engine/input/world_picker.h"
#include "engine/render/ad_card.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/png.h"
#include "engine/render/screenshot_offscreen.h"
#include "engine/services/analytics.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/haptics.h"
#include "engine/services/network.h"
#include "engine/services/random.h"
#include "engine/store/sqlite_store.h"
#include "engine/visual/screen.h"

namespace engine {

namespace {

volatile std::sig_atomic_t gQuitRequested = 0;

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

// Every outside party of one run, real implementations.
struct RunServices {
    SystemClock clock;
    std::unique_ptr<SeededRandom> random;
    std::unique_ptr<SeededRandom> adRandom;  // its own stream, so ads never shift the game's numbers
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<JsonLinesAnalytics> analytics;
    std::unique_ptr<TestAdNetwork> ads;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Audio> audio;
    OsNetworkReachability network;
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
    services.clock = &run.clock;
    services.random = run.random.get();
    services.ads = run.ads.get();
    services.haptics = run.haptics.get();
    services.audio = run.audio.get();
    services.network = &run.network;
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

std::string Summary(Engine& engine, const GameHooks& game, std::int64_t frames, double wallSeconds, std::uint64_t seed,
                    const SqliteStore& store, const std::string& savePath, const Screenshots& shots) {
    std::string line = fmt::format("beamfall: played {} frames ({:.2f} s of game time) in {:.3f} s, seed {}; scene {}, {} objects; ",
                                   frames, engine.GetTime().TimeSinceStart(), wallSeconds, seed, engine.ActiveSceneName(),
                                   engine.ObjectCount());
    line += store.CanSave() ? "saved to " + savePath : "NOT saved (the save file could not be written)";
    if (game.summary) {
        const std::string words = game.summary(engine);
        if (!words.empty()) line += "; " + words;
    }
    if (const std::string words = shots.SummaryWords(); !words.empty()) line += "; " + words;
    return line;
}

int RunHeadless(Engine& engine, const AppOptions& options, const std::filesystem::path& dataDir, Screenshots& shots,
                std::int64_t& framesRun) {
    const std::int64_t frames = EndFrames(options, engine.GetTime().TargetFrameRate()).value_or(0);
    // Nothing is drawn until a shot is due, so runs without screenshots cost no drawing at all.
    std::unique_ptr<OffscreenFrames> offscreen;
    std::string offscreenError;
    const auto take = [&](const std::vector<ShotRequest>& due) {
        if (due.empty()) return;
        if (!offscreen && offscreenError.empty()) {
            const Screen& screen = engine.Extension<Screen>();
            offscreen = OffscreenFrames::Open(screen.Width(), screen.Height(), dataDir, offscreenError);
            if (!offscreen && offscreenError.empty()) offscreenError = "cannot draw offscreen";
        }
        if (!offscreen) {
            shots.Fail(due, offscreenError);
            return;
        }
        offscreen->Draw(engine);
        shots.Write(offscreen->Renderer(), due);
    };
    framesRun = 0;
    while (framesRun < frames && !gQuitRequested) {
        engine.RunFrame();
        ++framesRun;
        take(shots.DueAfterFrame(engine, framesRun == frames ? RunEnd::Planned : RunEnd::No));
    }
    if (framesRun == 0 || framesRun < frames) take(shots.DueAfterFrame(engine, framesRun == frames ? RunEnd::Planned : RunEnd::Early));
    return 0;
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    }
};

// A portrait 9:16 window that fits the screen.
bool OpenWindow(Window& w) {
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
    const int width = height * 9 / 16;
    w.window = SDL_CreateWindow("Beamfall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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

int RunWindowed(Engine& engine, InputSystem& input, ScriptRunner* script, Screenshots& shots, const AppOptions& options,
                const std::filesystem::path& dataDir, StartTimes start, std::int64_t& framesRun) {
    auto step = SteadyClock::now();
    const auto lap = [&step] {
        const double seconds = SecondsSince(step);
        step = SteadyClock::now();
        return seconds;
    };
    Window w;
    if (!OpenWindow(w)) return 1;
    start.window = lap();
    std::string fontError;
    std::optional<FontLibrary> fonts = FontLibrary::Find(fontError);
    if (!fonts) {
        std::fprintf(stderr,
                     "beamfall: cannot draw the game's texts: %s. Install a font (scripts/setup.sh installs "
                     "fonts-dejavu-core), or play without a window: beamfall --headless\n",
                     fontError.c_str());
        return 1;
    }
    start.fonts = lap();
    std::optional<FrameDrawer> drawer;  // destroyed before the fonts and the window
    {
        // Its textures are the driver's first uploads (see the first frame below).
        [[maybe_unused]] const IgnoreLeaksInScope driverAllocations;
        drawer.emplace(w.renderer, *fonts, dataDir);
    }
    start.pictures = lap();

    SdlPointerFeed feed(input);
    WindowSizes sizes = FollowWindowSize(w, engine, feed, WindowSizes{});
    // While an ad is on screen the card takes the pointers, the script's as well as the player's.
    std::optional<AdCardInput> card;
    if (AdNetwork* ads = engine.GetServices().ads) card.emplace(*ads, engine.Extension<Screen>());
    struct GateReset {
        ScriptRunner* script;
        ~GateReset() {
            if (script) script->SetPointerGate({});
        }
    } gateReset{script};
    if (script && card)
        script->SetPointerGate([&card](PointerAction action, int pointerId, Vec2 position) {
            switch (action) {
                case PointerAction::Down: return card->Down(pointerId, position);
                case PointerAction::Move: return card->Move(pointerId, position);
                case PointerAction::Up: return card->Up(pointerId, position);
                case PointerAction::Cancel: return false;
            }
            return false;
        });
    // Making the window and its renderer hides and shows it; that is not the player leaving.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    LifecycleState lifecycle;
    const std::optional<std::int64_t> endFrames = EndFrames(options, engine.GetTime().TargetFrameRate());
    auto last = SteadyClock::now();
    double behind = 0.0;  // real seconds the game owes
    bool quit = false;
    bool presented = false;
    bool cardWasUp = false;
    while (!quit && !gQuitRequested) {
        sizes = FollowWindowSize(w, engine, feed, sizes);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (card && CardTakes(*card, event, sizes)) continue;
            if (feed.Handle(event)) continue;
            switch (lifecycle.Apply(ClassifyLifecycleEvent(event))) {
                case LifecycleAction::Quit: quit = true; break;
                case LifecycleAction::Pause:
                    feed.CancelAll();  // a finger held while the app leaves never lifts for us
                    if (card) card->CancelAll();
                    engine.AppPause(true);
                    break;
                case LifecycleAction::Resume:
                    engine.AppPause(false);
                    last = SteadyClock::now();  // the time away is not played as frames
                    behind = 0.0;
                    break;
                case LifecycleAction::None: break;
            }
        }
        if (quit) break;
        const auto now = SteadyClock::now();
        const double frameLength = 1.0 / engine.GetTime().TargetFrameRate();
        bool ended = endFrames && framesRun >= *endFrames;
        if (!lifecycle.Paused() && !ended) {
            behind = std::min(behind + std::chrono::duration<double>(now - last).count(), 4 * frameLength);
            while (behind >= frameLength && !ended) {
                engine.RunFrame();
                ++framesRun;
                behind -= frameLength;
                ended = endFrames && framesRun >= *endFrames;
                // A shot is of its own frame, even when this pass runs several before drawing.
                const std::vector<ShotRequest> due = shots.DueAfterFrame(engine, ended ? RunEnd::Planned : RunEnd::No);
                if (!due.empty()) {
                    DrawAppFrame(w.renderer, *drawer, engine);
                    shots.Write(w.renderer, due);
                }
            }
        }
        last = now;
        if (card) {
            // A card that comes up takes the pointers from the game: what the game holds is let go.
            const bool up = card->Showing();
            if (up && !cardWasUp) feed.CancelAll();
            cardWasUp = up;
        }
        {
            // The graphics driver sets itself up for good at the first frame drawn and presented.
            std::optional<IgnoreLeaksInScope> driverAllocations;
            if (!presented) driverAllocations.emplace();
            DrawAppFrame(w.renderer, *drawer, engine);
            shots.Write(w.renderer, shots.DueAtDraw());
            SDL_RenderPresent(w.renderer);
        }
        if (!presented) {
            presented = true;
            spdlog::info("[app] first frame after {:.3f} s (scene {:.3f} s, window {:.3f} s, fonts {:.3f} s, pictures {:.3f} s)",
                         SecondsSince(start.began), start.scene, start.window, start.fonts, start.pictures);
        }
        if (ended) break;
        if (lifecycle.Paused()) SDL_Delay(20);
        else if (behind < frameLength) SDL_Delay(static_cast<Uint32>((frameLength - behind) * 1000.0 * 0.9));
    }
    return 0;
}

}  // namespace

void RequestQuit() { gQuitRequested = 1; }

int RunApp(const std::vector<std::string>& args, const GameHooks& game) {
    StartTimes start;
    start.began = SteadyClock::now();
    gQuitRequested = 0;
    // Diagnostics go to stderr; stdout carries only what the program is asked for (help, summary).
    // A logger someone already installed (a test capturing warnings) is kept.
    if (spdlog::default_logger()->name().empty())
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("beamfall", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()));
    auto parsed = ParseCommandLine(args);
    if (auto* exit = std::get_if<ParseExit>(&parsed)) {
        std::fputs(exit->message.c_str(), exit->exitCode == 0 ? stdout : stderr);
        return exit->exitCode;
    }
    const AppOptions options = std::get<AppOptions>(parsed);

    // A bad script stops the run before anything is read or written.
    std::optional<Script> script;
    if (options.scriptPath) {
        auto loaded = LoadScript(*options.scriptPath);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            std::fprintf(stderr, "%s\n", error->Text().c_str());
            return 2;
        }
        script = std::get<Script>(std::move(loaded));
    }

    std::optional<std::filesystem::path> configFile;
    if (options.configPath) configFile = *options.configPath;
    SettingsResult loaded = LoadSettings(ConfigSources{game.dataDir / "defaults.ini", configFile, ProcessEnvironment()});
    if (const auto* error = std::get_if<ConfigError>(&loaded)) {
        std::fprintf(stderr, "beamfall: %s\n", error->Text().c_str());
        return 2;
    }
    const Settings settings = std::get<Settings>(std::move(loaded));
    const std::string savePath = options.savePath ? *options.savePath : settings.paths.save.string();
    const std::string analyticsPath = options.analyticsPath ? *options.analyticsPath : settings.paths.analytics.string();
    const std::uint64_t seed = options.seed ? *options.seed : FreshSeed();

    RunServices run;
    run.random = std::make_unique<SeededRandom>(seed);
    run.adRandom = std::make_unique<SeededRandom>(seed ^ 0x9E37'79B9'7F4A'7C15ull);
    run.store = SqliteStore::Open(savePath, run.clock);
    if (!run.store->CanSave())
        std::fprintf(stderr, "beamfall: cannot save to %s: this session's progress will not be kept\n", savePath.c_str());
    run.analytics = std::make_unique<JsonLinesAnalytics>(analyticsPath, run.clock);
    run.ads = std::make_unique<TestAdNetwork>(AdNetworkDefFrom(settings.ads, options.headless), *run.adRandom);
    run.haptics = std::make_unique<SdlRumbleHaptics>();
    if (options.headless) {
        run.audio = std::make_unique<SilentAudio>();
    } else {
        run.audio = std::make_unique<SdlMixerAudio>();
    }

    InstallQuitSignals();
    int code = 0;
    std::int64_t frames = 0;
    const auto began = SteadyClock::now();
    {
        Engine engine;
        FillServices(engine.GetServices(), run, settings);
        engine.SetAfterLifecycleStep([&run] {
            run.analytics->SendNow();
            run.store->Flush();
        });
        AdTicker adTicker(*run.ads);
        engine.AddSystem(&adTicker);
        // The script runner goes before the input system, so an action's events are routed in
        // the frame it runs.
        InputSystem input;
        std::optional<ScriptRunner> scriptRunner;
        if (script) {
            scriptRunner.emplace(std::move(*script), input);
            engine.AddSystem(&*scriptRunner);
        }
        input.SetWorldPicker(CameraWorldPicker(engine));
        engine.AddSystem(&input);
        Screenshots shots(options, scriptRunner ? &*scriptRunner : nullptr);
        if (options.headless) engine.Extension<Screen>().SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        const auto sceneBegan = SteadyClock::now();
        if (game.registerScenes) game.registerScenes(engine);
        if (!engine.LoadScene(game.firstScene)) {
            std::fprintf(stderr, "beamfall: the game has no scene named \"%s\"\n", game.firstScene.c_str());
            return 1;
        }
        start.scene = SecondsSince(sceneBegan);
        code = options.headless
                   ? RunHeadless(engine, options, game.dataDir, shots, frames)
                   : RunWindowed(engine, input, scriptRunner ? &*scriptRunner : nullptr, shots, options, game.dataDir, start, frames);
        if (code == 0) {
            // A shot that failed does not cost the player the session: the quit step saves first.
            engine.AppQuit();
            shots.CheckTaken(engine);
            if (options.headless) std::puts(Summary(engine, game, frames, SecondsSince(began), seed, *run.store, savePath, shots).c_str());
            if (shots.Failed()) code = 1;
        }
        engine.RemoveSystem(&input);
        if (scriptRunner) engine.RemoveSystem(&*scriptRunner);
        engine.RemoveSystem(&adTicker);
    }
    return code;
}

}  // namespace engine
