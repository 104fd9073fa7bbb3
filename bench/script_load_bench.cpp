// The cost of a long input script. Loading one (reading the file, parsing every line, sorting the
// actions) grows in proportion to its size: the heap at the peak of a load is the actions alone
// (72 bytes a touch), so 2,000,000 touches take 10 times the heap of 200,000; and their time
// may be at most 15 times as long. Linear work gives 10 plus what the larger size pays for
// memory: its 144 MB are fresh pages for the kernel to hand out and no longer fit the caches,
// where the smaller size's 14 MB are reused from one load to the next (with MALLOC_MMAP_MAX_=0,
// which keeps the pages, the ratio comes to about 11). A loader quadratic in its lines would
// show 100. The ratios are printed at the end.
//
// Playing is measured too: a frame in which N of the script's touches fall, at 2,000 and 20,000
// touches, with its ratio, so that the cost of many pointers in one frame stays in view; and a
// frame in which N drags under way all move, at 2,000 and 20,000 drags: each move finds its
// pointer among the N that are down, so a search through them would show 100 there, not 10
// (16,000 drags of 2 s once took 8.6 s to play that way).
//
// The touches are spread over the screen and over time, a tenth of a millisecond apart, as a
// generated balance script writes them; the file is written once per size into the temporary
// folder and removed at the end.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/input/script.h"
#include "engine/ui/canvas.h"
#include "heap_count.h"

// Every heap byte of this program is counted (heap_count.h), so one load's peak shows all it
// needed.
using bench_heap::heap;

namespace {

namespace fs = std::filesystem;

// `touches` touch lines, a tenth of a millisecond apart, at points spread over the screen by a
// fixed sequence.
std::string TouchScript(std::int64_t touches) {
    std::string text;
    text.reserve(static_cast<std::size_t>(touches) * 24);
    std::uint64_t state = 12345;
    char line[64];
    for (std::int64_t i = 0; i < touches; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int n = std::snprintf(line, sizeof line, "%.4f touch %d %d\n", static_cast<double>(i) * 1e-4,
                                    static_cast<int>((state >> 33) % 1080), static_cast<int>((state >> 45) % 1920));
        text.append(line, static_cast<std::size_t>(n));
    }
    return text;
}

// The script file of `touches` touches, written on first use.
const fs::path& ScriptFile(std::int64_t touches) {
    static std::map<std::int64_t, fs::path> files;
    auto [entry, added] = files.emplace(touches, fs::path());
    if (added) {
        entry->second = fs::temp_directory_path() /
                        ("beamfall-bench-script-" + std::to_string(::getpid()) + "-" + std::to_string(touches) + ".txt");
        std::ofstream(entry->second, std::ios::binary) << TouchScript(touches);
    }
    return entry->second;
}

void RemoveScriptFiles() {
    std::error_code error;
    for (const std::int64_t touches : {200'000, 2'000'000}) {
        fs::remove(fs::temp_directory_path() / ("beamfall-bench-script-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(touches) + ".txt"),
                   error);
    }
}

// One LoadScript of the file, with the peak heap above what was live before it.
void BM_LoadScript(benchmark::State& state) {
    const fs::path& file = ScriptFile(state.range(0));
    std::int64_t peak = 0;
    for (auto _ : state) {
        const std::int64_t before = heap.live;
        heap.peak = before;
        auto loaded = engine::LoadScript(file);
        if (!std::holds_alternative<engine::Script>(loaded)) {
            state.SkipWithError(std::get<engine::ScriptError>(loaded).Text().c_str());
            break;
        }
        benchmark::DoNotOptimize(loaded);
        peak = std::max(peak, heap.peak - before);
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["bytes_per_touch"] = static_cast<double>(peak) / static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScript)->ArgName("touches")->Arg(200'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

// One frame in which all `touches` of a script fall, through the input system (nothing on the
// screen to hit, so only the pointers' own cost counts).
void BM_FrameOfScriptedTouches(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i) text += "0.5 touch " + std::to_string(i % 1080) + " 960\n";
    auto parsed = engine::ParseScript(text, "bench.txt");
    const engine::Script script = std::get<engine::Script>(parsed);
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<engine::Engine>();
        eng->CreateObject("Canvas").AddComponent<engine::Canvas>();
        engine::InputSystem input;
        engine::ScriptRunner runner(script, input);
        eng->AddSystem(&runner);
        eng->AddSystem(&input);
        eng->RunFrames(29);  // the touches fall in frame 30
        state.ResumeTiming();
        eng->RunFrame();
        state.PauseTiming();
        eng->RemoveSystem(&runner);
        eng->RemoveSystem(&input);
        eng.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfScriptedTouches)->ArgName("touches")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// One frame in which all `drags` of a script, pressed in the first frames, move (nothing on the
// screen to hit, so only the pointers' own cost counts).
void BM_FrameOfScriptedDrags(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "0 drag " + std::to_string(i % 1080) + " 960 " + std::to_string((i + 500) % 1080) + " 100 1000\n";
    auto parsed = engine::ParseScript(text, "bench.txt");
    const engine::Script script = std::get<engine::Script>(parsed);
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = std::make_unique<engine::Engine>();
        eng->CreateObject("Canvas").AddComponent<engine::Canvas>();
        engine::InputSystem input;
        engine::ScriptRunner runner(script, input);
        eng->AddSystem(&runner);
        eng->AddSystem(&input);
        eng->RunFrames(3);  // every drag is down and has moved
        state.ResumeTiming();
        eng->RunFrame();
        state.PauseTiming();
        eng->RemoveSystem(&runner);
        eng->RemoveSystem(&input);
        eng.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOfScriptedDrags)->ArgName("drags")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// Prints the table as usual and keeps each benchmark's CPU time per iteration and peak heap.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            // With --benchmark_repetitions, the fastest repetition: the least disturbed one.
            const double perCall = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            const auto [entry, added] = nanoseconds.emplace(run.benchmark_name(), perCall);
            if (!added && perCall < entry->second) entry->second = perCall;
            if (const auto peak = run.counters.find("peak_bytes"); peak != run.counters.end())
                peakBytes[run.benchmark_name()] = peak->second.value;
        }
    }

    void PrintRatio(const char* what, const std::map<std::string, double>& figures, const std::string& over,
                    const std::string& under, const char* need) const {
        const auto a = figures.find(over);
        const auto b = figures.find(under);
        if (a == figures.end() || b == figures.end()) return;
        std::printf("%-52s %10.1f   (%s)\n", what, a->second / b->second, need);
    }

    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> peakBytes;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    RemoveScriptFiles();

    std::printf("\nratios measured in this run, 2000000 touches over 200000 (linear: 10):\n");
    reporter.PrintRatio("load time", reporter.nanoseconds, "BM_LoadScript/touches:2000000",
                        "BM_LoadScript/touches:200000", "need <= 15");
    reporter.PrintRatio("peak heap of a load", reporter.peakBytes, "BM_LoadScript/touches:2000000",
                        "BM_LoadScript/touches:200000", "need <= 11");
    std::printf("\nratio measured in this run, a frame of 20000 scripted touches over 2000 (linear: 10):\n");
    reporter.PrintRatio("frame time", reporter.nanoseconds, "BM_FrameOfScriptedTouches/touches:20000",
                        "BM_FrameOfScriptedTouches/touches:2000", "pointers of one frame");
    std::printf("\nratio measured in this run, a frame of 20000 drags under way over 2000 (linear: 10, a search\n"
                "through the pointers down: 100):\n");
    reporter.PrintRatio("frame time", reporter.nanoseconds, "BM_FrameOfScriptedDrags/drags:20000",
                        "BM_FrameOfScriptedDrags/drags:2000", "need <= 15");
    return 0;
}
