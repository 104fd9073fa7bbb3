#include "engine/app/app.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>

#include <SDL2/SDL.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/ads/test_ad_network.h"
#include "engine/app/leak_check.h"
#include "engine/app/lifecycle.h"
#include "engine/app/options.h"
#include "engine/input/world_picker.h"
#include "engine/config/settings.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/input/sdl_pointer_feed.h"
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

std::string Summary(Engine& engine, const GameHooks& game, std::int64_t frames, double wallSeconds, std::uint64_t seed,
                    const SqliteStore& store, const std::string& savePath) {
    std::string line = fmt::format("beamfall: played {} frames ({:.2f} s of game time) in {:.3f} s, seed {}; scene {}, {} objects; ",
                                   frames, engine.GetTime().TimeSinceStart(), wallSeconds, seed, engine.ActiveSceneName(),
                                   engine.ObjectCount());
    line += store.CanSave() ? "saved to " + savePath : "NOT saved (the save file could not be written)";
    if (game.summary) {
        const std::string words = game.summary(engine);
        if (!words.empty()) line += "; " + words;
    }
    return line;
}

int RunHeadless(Engine& engine, const AppOptions& options, std::int64_t& framesRun) {
    const auto frames = static_cast<std::int64_t>(std::llround(options.seconds * engine.GetTime().TargetFrameRate()));
    for (framesRun = 0; framesRun < frames && !gQuitRequested; ++framesRun) engine.RunFrame();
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

// The screen is the renderer's output in pixels; the pointer feed maps window coordinates onto it.
void FollowWindowSize(const Window& w, Engine& engine, SdlPointerFeed& feed) {
    int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
    SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
    if (SDL_GetRendererOutputSize(w.renderer, &pixelWidth, &pixelHeight) != 0 || pixelWidth < 1 || pixelHeight < 1)
        return;  // minimised: keep the last size rather than a 0 x 0 screen
    feed.SetSizes(Vec2{static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
                  Vec2{static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
    Screen& screen = engine.Extension<Screen>();
    if (screen.Width() != pixelWidth || screen.Height() != pixelHeight) screen.SetSize(pixelWidth, pixelHeight);
}

int RunWindowed(Engine& engine, InputSystem& input, std::int64_t& framesRun) {
    Window w;
    if (!OpenWindow(w)) return 1;
    SdlPointerFeed feed(input);
    FollowWindowSize(w, engine, feed);
    // Making the window and its renderer hides and shows it; that is not the player leaving.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    LifecycleState lifecycle;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double behind = 0.0;  // real seconds the game owes
    bool quit = false;
    while (!quit && !gQuitRequested) {
        FollowWindowSize(w, engine, feed);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (feed.Handle(event)) continue;
            switch (lifecycle.Apply(ClassifyLifecycleEvent(event))) {
                case LifecycleAction::Quit: quit = true; break;
                case LifecycleAction::Pause:
                    feed.CancelAll();  // a finger held while the app leaves never lifts for us
                    engine.AppPause(true);
                    break;
                case LifecycleAction::Resume:
                    engine.AppPause(false);
                    last = Clock::now();  // the time away is not played as frames
                    behind = 0.0;
                    break;
                case LifecycleAction::None: break;
            }
        }
        if (quit) break;
        const auto now = Clock::now();
        const double frameLength = 1.0 / engine.GetTime().TargetFrameRate();
        if (!lifecycle.Paused()) {
            behind = std::min(behind + std::chrono::duration<double>(now - last).count(), 4 * frameLength);
            while (behind >= frameLength) {
                engine.RunFrame();
                ++framesRun;
                behind -= frameLength;
            }
        }
        last = now;
        SDL_SetRenderDrawColor(w.renderer, 18, 20, 38, 255);
        SDL_RenderClear(w.renderer);
        SDL_RenderPresent(w.renderer);
        if (lifecycle.Paused()) SDL_Delay(20);
        else if (behind < frameLength) SDL_Delay(static_cast<Uint32>((frameLength - behind) * 1000.0 * 0.9));
    }
    return 0;
}

}  // namespace

void RequestQuit() { gQuitRequested = 1; }

int RunApp(const std::vector<std::string>& args, const GameHooks& game) {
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
    const auto began = std::chrono::steady_clock::now();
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
        if (options.headless) engine.Extension<Screen>().SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        if (game.registerScenes) game.registerScenes(engine);
        if (!engine.LoadScene(game.firstScene)) {
            std::fprintf(stderr, "beamfall: the game has no scene named \"%s\"\n", game.firstScene.c_str());
            return 1;
        }
        code = options.headless ? RunHeadless(engine, options, frames) : RunWindowed(engine, input, frames);
        if (code == 0) {
            engine.AppQuit();
            if (options.headless) {
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                std::puts(Summary(engine, game, frames, wall, seed, *run.store, savePath).c_str());
            }
        }
        engine.RemoveSystem(&input);
        if (scriptRunner) engine.RemoveSystem(&*scriptRunner);
        engine.RemoveSystem(&adTicker);
    }
    return code;
}

}  // namespace engine
