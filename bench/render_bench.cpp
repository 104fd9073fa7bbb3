// Drawing a crowded idle field (100 balls with their hit-point texts, 5 heroes, 4 beams with hit
// sparks, 20 floating numbers, the top bar and the upgrade strip) with the software renderer on
// a 1080 x 1920 surface: with the text cache against the same frame rendering every text afresh.
// Between frames a few texts change as they do in play: 5 balls lose hit points, 2 new numbers
// float up. The speedup is printed at the end (and is the counter of BM_CachedOverUncached).
// Every ball's text fits its ball and every floating number its box, as the game's templates
// say; the late-game frames give the balls stage-10,000 hit points (1,500 digits, a 20-letter
// suffix) and damage to match, so every ball's text and number is shrunk and shortened, and
// every hit fits new texts.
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
#include "engine/core/engine.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/looks.h"
#include "engine/render/png.h"
#include "engine/render/text_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/visual/camera.h"
#include "engine/visual/line_renderer.h"
#include "engine/visual/particle_system.h"
#include "engine/visual/screen.h"
#include "engine/visual/sprite_renderer.h"
#include "engine/visual/text_mesh.h"
#include "scenes/looks.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kBalls = 100;
constexpr int kNumbers = 20;
// A ball's text box and smallest line, as the ball template has them (src/scenes/field_templates.cpp).
constexpr float kBallTextBox = 1.72f;  // times the ball's radius
constexpr float kBallTextMinLine = 0.26f;
constexpr float kNumberTextBox = 2.4f;  // a floating number's box, world units (the number templates)

const Color kBallColors[] = {{0.30f, 0.62f, 1.00f, 1}, {0.36f, 0.85f, 0.55f, 1}, {0.78f, 0.45f, 1.00f, 1},
                             {1.00f, 0.55f, 0.35f, 1}, {0.25f, 0.85f, 0.90f, 1}};

// The idle field's things as the scene lays them out (docs/field-layout.md), at stage 100,000.
struct CrowdedField {
    engine::Engine engine;
    std::vector<engine::TextMesh*> hitPoints;
    std::vector<BigInteger> hp;
    std::vector<engine::TextMesh*> numbers;
    std::size_t nextBall = 0, nextNumber = 0;
    BigInteger damage{"123456789012345678901234567890"};

    // `late`: stage-10,000 hit points, and hits that change the three digits shown.
    explicit CrowdedField(bool late = false) {
        const BigInteger stageHp = late ? BigInteger(std::string(1500, '7')) : BigInteger{"98765432109876543210987654321098765"};
        if (late) damage = stageHp / 97;
        engine.Extension<engine::Screen>().SetSize(kWidth, kHeight);
        GameObject& camera = engine.CreateObject("Main Camera");
        camera.SetTag(engine::Camera::kMainCameraTag);
        camera.SetPosition({0, 0, -8.0f / 0.57735027f});
        camera.AddComponent<engine::Camera>();

        Sprite("LeftWall", {-4.75f, 2, 0}, {0.5f, 24}, "wall");
        Sprite("RightWall", {4.75f, 2, 0}, {0.5f, 24}, "wall").flipX = true;
        Sprite("Collector", {0, -7.5f, 0}, {2.4f, 1.0f}, "collector");
        for (float side : {-1.0f, 1.0f}) {
            auto& slope = Sprite("Funnel", {side * 2.75f, -6.7f, 0}, {3.7f, 0.3f}, "funnel");
            slope.Object().SetRotation(engine::EulerDegrees({0, 0, side * 16.0f}));
        }

        for (int i = 0; i < kBalls; ++i) {
            const float radius = 0.64f + 0.21f * static_cast<float>(i % 3);
            GameObject& ball = engine.CreateObject("Ball");
            ball.SetPosition({-3.8f + 0.95f * static_cast<float>(i % 9), -3.5f + 1.0f * static_cast<float>(i / 9), 0});
            auto& sprite = ball.AddComponent<engine::SpriteRenderer>();
            sprite.sprite = engine::Sprite{"ball"};
            sprite.size = {2 * radius, 2 * radius};
            sprite.color = kBallColors[i % 5];
            auto& text = ball.AddComponent<engine::TextMesh>();
            text.fontSize = 28;
            text.worldUnitsPerPixel = 0.011f * radius / 0.64f;
            text.fitWidth = kBallTextBox * radius;
            text.minLineHeight = kBallTextMinLine;
            text.color = {1, 1, 1, 1};
            hp.push_back(stageHp * (i + 1));
            text.text = BigIntegerFormatter::FormatWithSuffix(hp.back(), false);
            hitPoints.push_back(&text);
        }

        const char* kinds[] = {"regular", "crit", "splash", "charger", "blaster"};
        const Color beams[][2] = {{{0.4f, 0.9f, 1.0f, 1}, {0.2f, 0.5f, 1.0f, 0.6f}},
                                  {{1.0f, 0.4f, 0.3f, 1}, {1.0f, 0.1f, 0.1f, 0.6f}},
                                  {{0.6f, 1.0f, 0.4f, 1}, {0.2f, 0.8f, 0.2f, 0.6f}},
                                  {{0.9f, 0.5f, 1.0f, 1}, {0.6f, 0.2f, 1.0f, 0.6f}}};
        const char* materials[] = {"laser_blue", "laser_red", "laser_green", "laser_purple"};
        for (int h = 0; h < 5; ++h) {
            const float x = -3.2f + 1.6f * static_cast<float>(h);
            Sprite(std::string("Hero ") + kinds[h], {x, -5.4f, 0}, {1.0f, 1.0f}, std::string("hero_") + kinds[h]);
            if (h == 4) break;  // the blaster fires projectiles, not a beam
            const Vec3 hit{x, -3.5f + 1.0f * static_cast<float>(h % 3), 0};
            auto& line = engine.CreateObject("Beam").AddComponent<engine::LineRenderer>();
            line.SetPosition(0, {x, -5.1f, 0});
            line.SetPosition(1, hit);
            line.widthMultiplier = h == 1 ? 0.12f : 0.18f;
            line.colorGradient = engine::Gradient::Between(beams[h][0], beams[h][1]);
            engine::Material beam(materials[h]);
            beam.beam = true;
            line.materials = {beam};
            GameObject& sparks = engine.CreateObject("HitEffect");
            sparks.SetPosition(hit);
            sparks.AddComponent<engine::ParticleSystem>(engine::ParticleSettings{
                .emissionRate = 40, .startLifetime = 0.4f, .startSpeed = 3, .startSize = 0.25f,
                .startColor = beams[h][0], .sizeAtDeath = 0.2f, .shapeRadius = 0.1f, .randomSeed = static_cast<std::uint32_t>(h + 1),
                .sprite = engine::Sprite{"spark"}});
        }

        for (int i = 0; i < kNumbers; ++i) {
            GameObject& number = engine.CreateObject("DamageNumber");
            number.SetPosition({-3.5f + 0.37f * static_cast<float>(i), -2.0f + 0.45f * static_cast<float>(i % 7), 0});
            auto& text = number.AddComponent<engine::TextMesh>();
            text.fontSize = i % 4 == 0 ? 44 : 34;
            text.fitWidth = kNumberTextBox;
            text.minLineHeight = kBallTextMinLine;
            text.color = i % 4 == 0 ? Color{1.0f, 0.3f, 0.25f, 1} : Color{1, 1, 1, 1};
            text.sortingOrder = 10;
            text.text = BigIntegerFormatter::FormatWithSuffix(damage + i, false);
            numbers.push_back(&text);
        }

        BuildInterface();
        engine.RunFrames(30);  // particles out, every component started
    }

    engine::SpriteRenderer& Sprite(const std::string& name, Vec3 position, Vec2 size, const std::string& sprite) {
        GameObject& object = engine.CreateObject(name);
        object.SetPosition(position);
        auto& renderer = object.AddComponent<engine::SpriteRenderer>();
        renderer.sprite = engine::Sprite{sprite};
        renderer.size = size;
        return renderer;
    }

    void BuildInterface() {
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& bar = engine::CreateElement(canvas, "TopBar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}});
        auto& barImage = bar.AddComponent<engine::Image>();
        barImage.sprite = engine::Sprite{"rounded"};
        barImage.color = {0.08f, 0.10f, 0.22f, 0.85f};
        GameObject& gold = engine::CreateElement(bar, "Gold", engine::RectDef::Fill());
        auto& goldText = gold.AddComponent<engine::Text>("<color=#FFD23F><b>12.5M</b></color> gold");
        goldText.fontSize = 64;
        GameObject& strip = engine::CreateElement(canvas, "Upgrades", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 200}});
        for (int i = 0; i < 5; ++i) {
            GameObject& button = engine::CreateElement(strip, "Upgrade", engine::RectDef::Box({8 + 208.0f * i, 40}, {192, 140}));
            auto& image = button.AddComponent<engine::Image>();
            image.sprite = engine::Sprite{"pill"};
            image.color = {0.25f, 0.75f, 0.35f, 1};
            button.AddComponent<engine::Button>().SetInteractable(i != 3);
            GameObject& label = engine::CreateElement(button, "Cost", engine::RectDef::Fill());
            label.AddComponent<engine::Text>("<b>LV " + std::to_string(10 + i) + "</b>\n" +
                                             BigIntegerFormatter::FormatWithSuffix(damage * (i + 7), false))
                .fontSize = 40;
        }
    }

    // A frame of play's worth of text changes: five balls hit, two new numbers.
    void Advance() {
        for (int i = 0; i < 5; ++i) {
            const std::size_t ball = nextBall++ % hitPoints.size();
            hp[ball] -= damage;
            hitPoints[ball]->text = BigIntegerFormatter::FormatWithSuffix(hp[ball], false);
        }
        for (int i = 0; i < 2; ++i) {
            damage += 7919;
            numbers[nextNumber++ % numbers.size()]->text = BigIntegerFormatter::FormatWithSuffix(damage, false);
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
    target.DrawFrame(field.engine);  // textures of the looks and the backdrop made
    for (auto _ : state) {
        field.Advance();
        target.DrawFrame(field.engine);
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
    cached.DrawFrame(field.engine);
    uncached.DrawFrame(field.engine);
    using Clock = std::chrono::steady_clock;
    Clock::duration withCache{}, without{};
    for (auto _ : state) {
        field.Advance();
        const auto a = Clock::now();
        uncached.DrawFrame(field.engine);
        const auto b = Clock::now();
        cached.DrawFrame(field.engine);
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

int WriteFramePng(const char* file, bool late) {
    engine::FontLibrary* fonts = Fonts();
    if (fonts == nullptr) return 1;
    CrowdedField field(late);
    Target target(*fonts, true);
    if (!target.drawer) {
        std::fprintf(stderr, "render_bench: %s\n", SDL_GetError());
        return 1;
    }
    target.drawer->Draw(field.engine);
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
