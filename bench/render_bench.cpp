// Drawing a crowded idle field with the software renderer on a 1080 x 1920 surface: with the text
// cache against the same frame rendering every text afresh. The field is the game's own "Idle"
// scene (crowded_idle.h: its templates, its hero line with four laser kinds and their beams, its
// interface with the stage strip, the money counter, the boost button and the menu), crowded with
// 100 balls of the spawner's ball template showing their hit points, with 20 floating numbers of
// the damage and critical-hit templates over them, two seconds of play after the crowd was
// dropped. Then the game stands still: between frames only a few texts change, as they do in
// play: 5 balls lose hit points (the text a hit leaves on the ball), 2 numbers float up anew
// (GoldText::Setup). So each pair of benchmarks draws the same frames two ways, and the ratio
// of their times (the counter "speedup" of BM_CachedOverUncached, both ways timed frame by
// frame in one run) is what the text cache saves a crowded frame; "text_renders_per_frame"
// counts the texts made anew, the first frame's included.
//
// The early frames play stage 231 (hit points of some 36 digits, which a hit of 30 digits leaves
// showing the same three); the late-game frames play stage 10,001 (about 1,460 digits, a
// 20-letter suffix) with hits of a 97th of a ball, so every ball's text and number is shrunk and
// shortened, and every hit fits new texts.
//
//   bench_render_bench --frame-png FILE        writes the benchmarked frame as a PNG and exits.
//   bench_render_bench --late-frame-png FILE   the same for the late-game frame.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "core/global.h"
#include "crowded_idle.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/frame_fill.h"
#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/render/text_cache.h"
#include "engine/visual/camera.h"
#include "engine/visual/screen.h"
#include "engine/visual/text_mesh.h"
#include "field/gold_text.h"
#include "field/rock.h"
#include "scenes/looks.h"
#include "scenes/templates.h"

namespace {

// The surface is the headless screen the scene lays itself out for.
constexpr int kWidth = engine::Screen::kDefaultWidth;
constexpr int kHeight = engine::Screen::kDefaultHeight;
constexpr int kBalls = 100;
constexpr int kNumbers = 20;
constexpr int kEarlyStage = 231;    // no mini-boss stage
constexpr int kLateStage = 10'001;  // no mini-boss stage

// The crowded field of the whole "Idle" scene, two seconds after 100 balls were dropped on it.
struct CrowdedField {
    bench_support::CrowdedIdle game;
    std::vector<Rock*> balls;
    std::vector<GoldText*> numbers;
    std::size_t nextBall = 0, nextNumber = 0;
    BigInteger damage{"123456789012345678901234567890"};

    // `late`: stage 10,001, and hits that change the three digits shown.
    explicit CrowdedField(bool late = false) : game(late ? kLateStage : kEarlyStage) {
        game.Crowd(kBalls);
        game.engine.RunFrames(120);
        if (late) damage = Global::instance->GetBallHp() / 97;
        // Over the crowd, as the beams' hits leave them.
        for (int i = 0; i < kNumbers; ++i) {
            const engine::Template& number = i % 4 == 0 ? scenes::templates::CritNumber() : scenes::templates::DamageNumber();
            const engine::Vec3 at{-3.5f + 0.37f * static_cast<float>(i), -2.0f + 0.45f * static_cast<float>(i % 7), 0};
            auto* text = game.engine.Instantiate(number, nullptr, at).GetComponent<GoldText>();
            text->Setup(damage + i);
            numbers.push_back(text);
        }
        game.engine.RunFrame();  // the numbers started
        // No frame runs from here on, so these stay alive.
        for (Rock* ball : game.engine.FindObjectsOfType<Rock>())
            if (ball->textHp != nullptr && !ball->isKey && !ball->isBoomBall && !ball->isDiamonds) balls.push_back(ball);
    }

    engine::Engine& Engine() { return game.engine; }

    // A frame of play's worth of text changes: five balls hit, two new numbers.
    void Advance() {
        for (int i = 0; i < 5 && !balls.empty(); ++i) {
            Rock& ball = *balls[nextBall++ % balls.size()];
            ball.hp = ball.hp > damage ? ball.hp - damage : Global::instance->GetBallHp();  // or a fresh ball in its place
            ball.textHp->text = BigIntegerFormatter::FormatWithSuffix(ball.hp, false);  // what the ball shows
        }
        for (int i = 0; i < 2; ++i) {
            damage += 7919;
            numbers[nextNumber++ % numbers.size()]->Setup(damage);
        }
    }
};

// Where a frame is drawn: the software renderer on its own 1080 x 1920 surface (what screenshots
// use), or the accelerated renderer of a hidden 1080 x 1920 window (what a player's window uses;
// without a display, SDL's offscreen driver with Mesa's GL gives one).
enum class Backend { Software, Accelerated };

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<engine::FrameDrawer> drawer;

    Target(engine::FontLibrary& fonts, bool caching, Backend backend = Backend::Software) {
        if (backend == Backend::Software) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        } else {
            if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
                if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr)
                    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
                if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            }
            window = SDL_CreateWindow("render_bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
            renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            SDL_RendererInfo info{};
            if (renderer && (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0)) {
                SDL_DestroyRenderer(renderer);
                renderer = nullptr;
                SDL_SetError("no accelerated renderer here");
            }
        }
        if (renderer == nullptr) return;
        engine::LookRegistry looks;
        scenes::RegisterLooks(looks);
        drawer = std::make_unique<engine::FrameDrawer>(renderer, fonts, std::filesystem::path(BEAMFALL_SOURCE_DIR) / "data",
                                                       looks);
        drawer->Texts().SetCaching(caching);
    }
    // Draws one frame and waits until it is really drawn (an accelerated renderer only queues
    // work: reading a pixel back waits for it).
    void DrawFrame(engine::Engine& engine) {
        drawer->Draw(engine);
        if (window != nullptr) {
            Uint32 pixel = 0;
            const SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        }
    }
    ~Target() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
};

engine::FontLibrary* Fonts() {
    static std::optional<engine::FontLibrary> fonts = [] {
        std::string error;
        auto found = engine::FontLibrary::Find(error);
        if (!found) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return found;
    }();
    return fonts ? &*fonts : nullptr;
}

void DrawCrowdedFrame(benchmark::State& state, bool caching, bool late = false) {
    engine::FontLibrary* fonts = Fonts();
    if (fonts == nullptr) {
        state.SkipWithError("no font");
        return;
    }
    CrowdedField field(late);
    Target target(*fonts, caching);
    if (!target.drawer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    target.DrawFrame(field.Engine());  // textures of the looks and the backdrop made
    for (auto _ : state) {
        field.Advance();
        target.DrawFrame(field.Engine());
    }
    const engine::TextCache::Stats stats = target.drawer->Texts().GetStats();
    state.counters["text_renders_per_frame"] =
        static_cast<double>(stats.misses) / static_cast<double>(state.iterations() + 1);
    state.counters["text_fits_per_frame"] = static_cast<double>(stats.fits) / static_cast<double>(state.iterations() + 1);
}

void BM_CrowdedFrameCachedText(benchmark::State& state) { DrawCrowdedFrame(state, true); }
BENCHMARK(BM_CrowdedFrameCachedText)->Unit(benchmark::kMillisecond);

void BM_CrowdedFrameEveryTextRendered(benchmark::State& state) { DrawCrowdedFrame(state, false); }
BENCHMARK(BM_CrowdedFrameEveryTextRendered)->Unit(benchmark::kMillisecond);

// Stage 10,000: every ball's text shrunk to its smallest line and shortened, fitted once a value.
void BM_LateGameFrameCachedText(benchmark::State& state) { DrawCrowdedFrame(state, true, true); }
BENCHMARK(BM_LateGameFrameCachedText)->Unit(benchmark::kMillisecond);

void BM_LateGameFrameEveryTextRendered(benchmark::State& state) { DrawCrowdedFrame(state, false, true); }
BENCHMARK(BM_LateGameFrameEveryTextRendered)->Unit(benchmark::kMillisecond);

// Both in one run, frame by frame on the same field: how many times faster the cached frame is.
void CachedOverUncached(benchmark::State& state, Backend backend) {
    engine::FontLibrary* fonts = Fonts();
    if (fonts == nullptr) {
        state.SkipWithError("no font");
        return;
    }
    CrowdedField field;
    Target cached(*fonts, true, backend), uncached(*fonts, false, backend);
    if (!cached.drawer || !uncached.drawer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    cached.DrawFrame(field.Engine());
    uncached.DrawFrame(field.Engine());
    using Clock = std::chrono::steady_clock;
    Clock::duration withCache{}, without{};
    for (auto _ : state) {
        field.Advance();
        const auto a = Clock::now();
        uncached.DrawFrame(field.Engine());
        const auto b = Clock::now();
        cached.DrawFrame(field.Engine());
        const auto c = Clock::now();
        without += b - a;
        withCache += c - b;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["cached_ms"] = std::chrono::duration<double, std::milli>(withCache).count() / frames;
    state.counters["uncached_ms"] = std::chrono::duration<double, std::milli>(without).count() / frames;
    state.counters["speedup"] = withCache.count() > 0 ? static_cast<double>(without.count()) / static_cast<double>(withCache.count()) : 0.0;
}

void BM_CachedOverUncached(benchmark::State& state) { CachedOverUncached(state, Backend::Software); }
BENCHMARK(BM_CachedOverUncached)->Unit(benchmark::kMillisecond);

// The same on the renderer a window draws with, where filling pixels costs little and making
// text textures is what a frame would spend its time on without the cache.
void BM_CachedOverUncachedAccelerated(benchmark::State& state) { CachedOverUncached(state, Backend::Accelerated); }
BENCHMARK(BM_CachedOverUncachedAccelerated)->Unit(benchmark::kMillisecond);

// The crowded frame against a frame of the backdrop alone (the same sky under the same camera,
// nothing in the field, no interface), frame by frame in one run on the same software renderer:
// "ratio" is what the crowd, the heroes, their beams, the texts and the interface cost over the
// bare backdrop. "fill_<layer>" is what each layer of the crowded frame covers, in screens (one
// is every pixel of the output once; frame_fill.h), "overdraw" all of them together.
void BM_CrowdedOverBackdrop(benchmark::State& state) {
    engine::FontLibrary* fonts = Fonts();
    if (fonts == nullptr) {
        state.SkipWithError("no font");
        return;
    }
    CrowdedField field;
    engine::Engine bare;
    bare.Extension<engine::Screen>().SetSize(kWidth, kHeight);
    engine::GameObject& eye = bare.CreateObject("Main Camera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    const engine::Camera* seen = engine::Camera::Main(field.Engine());
    auto& camera = eye.AddComponent<engine::Camera>();
    if (seen != nullptr) camera.backgroundColor = seen->backgroundColor;
    Target target(*fonts, true);
    if (!target.drawer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    target.DrawFrame(field.Engine());
    target.DrawFrame(bare);
    using Clock = std::chrono::steady_clock;
    Clock::duration crowded{}, backdrop{};
    engine::FrameFill fill;
    for (auto _ : state) {
        field.Advance();
        const auto a = Clock::now();
        target.DrawFrame(field.Engine());
        const auto b = Clock::now();
        fill = target.drawer->LastFill();
        target.DrawFrame(bare);
        const auto c = Clock::now();
        crowded += b - a;
        backdrop += c - b;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["crowded_ms"] = std::chrono::duration<double, std::milli>(crowded).count() / frames;
    state.counters["backdrop_ms"] = std::chrono::duration<double, std::milli>(backdrop).count() / frames;
    state.counters["ratio"] = backdrop.count() > 0 ? static_cast<double>(crowded.count()) / static_cast<double>(backdrop.count()) : 0.0;
    const double screen = static_cast<double>(kWidth) * static_cast<double>(kHeight);
    for (std::size_t i = 0; i < engine::kFillLayerCount; ++i) {
        const auto layer = static_cast<engine::FillLayer>(i);
        state.counters[std::string("fill_") + engine::FrameFill::Name(layer)] = fill.Of(layer) / screen;
    }
    state.counters["overdraw"] = fill.Total() / screen;
}
BENCHMARK(BM_CrowdedOverBackdrop)->Unit(benchmark::kMillisecond);

int WriteFramePng(const char* file, bool late) {
    engine::FontLibrary* fonts = Fonts();
    if (fonts == nullptr) return 1;
    CrowdedField field(late);
    Target target(*fonts, true);
    if (!target.drawer) {
        std::fprintf(stderr, "render_bench: %s\n", SDL_GetError());
        return 1;
    }
    target.drawer->Draw(field.Engine());
    std::string error;
    if (!engine::SaveScreenshot(target.renderer, file, error)) {
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frame-png") == 0 || std::strcmp(argv[i], "--late-frame-png") == 0)
            return WriteFramePng(argv[i + 1], std::strcmp(argv[i], "--late-frame-png") == 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
