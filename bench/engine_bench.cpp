// The engine's per-frame overhead: a frame of N updating components against calling the same
// components' update directly (the baseline), and a 10-second headless run of an empty scene.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;
    void OnUpdate() override { angle += 90.0f * GetTime().DeltaTime(); }
};

void BM_DirectUpdateCalls(benchmark::State& state) {
    engine::Engine eng;
    std::vector<engine::Component*> components;
    for (int i = 0; i < state.range(0); ++i) components.push_back(&eng.CreateObject("S").AddComponent<Spinner>());
    eng.RunFrame();
    for (auto _ : state) {
        for (engine::Component* c : components) c->OnUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectUpdateCalls)->Arg(100)->Arg(1000);

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine eng;
    for (int i = 0; i < state.range(0); ++i) eng.CreateObject("S").AddComponent<Spinner>();
    eng.RunFrame();
    for (auto _ : state) eng.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000);

// Delayed calls and routine waits: 1000 components each with a repeating call every 0.1 s.
class Repeater : public engine::Component {
public:
    int ticks = 0;
    void OnStart() override { InvokeRepeating(&Repeater::Tick, 0.1f, 0.1f); }
    void Tick() { ++ticks; }
};

void BM_EngineFrameWithRepeatingCalls(benchmark::State& state) {
    engine::Engine eng;
    for (int i = 0; i < state.range(0); ++i) eng.CreateObject("R").AddComponent<Repeater>();
    eng.RunFrame();
    for (auto _ : state) eng.RunFrame();
}
BENCHMARK(BM_EngineFrameWithRepeatingCalls)->Arg(1000);

void BM_HeadlessTenSecondsOfEmptyScene(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine eng;
        eng.RegisterScene("Empty", [](engine::Engine&) {});
        eng.LoadScene("Empty");
        eng.RunFrames(600);
    }
}
BENCHMARK(BM_HeadlessTenSecondsOfEmptyScene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
