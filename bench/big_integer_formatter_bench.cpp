// The cost of the big-number display. FormatWithSuffix runs for every hit-point text every frame,
// so its cost must not grow with the number: at 15,000 digits it must stay within 2x of a
// 4-digit number, and far below converting the whole number to decimal text first (the
// baseline: get_str, then the display rule on the text). The scientific and engineering
// notations must stay within 2x of the suffix form on the same number. The ratios are printed at
// the end.
//
// Memory: a save may hold money of up to 1,000,000 digits, and the game shows it on its first
// frame. The first display of such an amount may need at most 10 MB more heap at its peak than
// that of a 4-digit amount. This program counts every heap byte (operator new and GMP's own
// allocations) to measure it; the difference is printed at the end.
//
// Each benchmark cycles through 16 slightly different numbers, as a ball's hit points drop hit by
// hit, so nothing can hand back a remembered answer.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "core/global.h"
#include "heap_count.h"

// ---------------------------------------------------------------------------------------------
// Counting every heap byte of this program (heap_count.h, and GMP's own blocks here), so one
// call's peak shows all it needed: its own strings, the formatter's caches and GMP's scratch
// space.

namespace {

using bench_heap::Allocated;
using bench_heap::Freed;
using bench_heap::heap;

// GMP hands the old size to realloc and free, so its blocks need no header.
void* GmpAllocate(std::size_t bytes) {
    void* block = std::malloc(bytes);
    if (block == nullptr) std::abort();
    Allocated(bytes);
    return block;
}

void* GmpReallocate(void* block, std::size_t oldBytes, std::size_t newBytes) {
    void* moved = std::realloc(block, newBytes);
    if (moved == nullptr) std::abort();
    Freed(oldBytes);
    Allocated(newBytes);
    return moved;
}

void GmpFree(void* block, std::size_t bytes) {
    Freed(bytes);
    std::free(block);
}

}  // namespace

namespace {

constexpr std::size_t kRingSize = 16;
using Ring = std::array<BigInteger, kRingSize>;

BigInteger PowerOfTen(unsigned long exponent) {
    BigInteger power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, exponent);
    return power;
}

// `start`, then `start` less one hit of `damage` after another.
Ring Damaged(const BigInteger& start, const BigInteger& damage) {
    Ring ring;
    for (std::size_t i = 0; i < kRingSize; ++i) ring[i] = start - damage * static_cast<unsigned long>(i);
    return ring;
}

// A random-looking number of exactly `digits` digits (first digit 5 to 9, so the ring stays at
// that length), with a fixed seed.
BigInteger RandomNumber(unsigned long digits) {
    gmp_randclass random(gmp_randinit_mt);
    random.seed(digits);
    const BigInteger low = PowerOfTen(digits - 1);
    return 5 * low + random.get_z_range(4 * low);
}

// A ball's hit points at `stage`, from the game's own formula.
BigInteger BallHitPoints(unsigned long stage) { return Global::GetBallHpByLevel(static_cast<int>(stage)); }

// The heap one first display of an amount needs: the peak above what was live before the call,
// and what stays behind in the formatter's caches. The amount's bit length is new to the
// formatter, so the call also builds the cached powers of ten it reads, as a game's first frame
// does. Registered first, so no other benchmark has met these amounts; with repetitions, every
// repetition reports the first call's figures.
void BM_PeakHeapOfFirstDisplay(benchmark::State& state) {
    struct Figures {
        std::int64_t peak = 0;
        std::int64_t kept = 0;
    };
    static std::map<long, Figures> firstCalls;
    const long digits = static_cast<long>(state.range(0));
    const BigInteger number = RandomNumber(static_cast<unsigned long>(digits));
    for (auto _ : state) {
        if (firstCalls.count(digits) != 0) continue;
        const std::int64_t before = heap.live;
        heap.peak = before;
        {
            std::string text = BigIntegerFormatter::FormatWithSuffix(number, false);
            benchmark::DoNotOptimize(text);
        }
        const Figures figures{heap.peak - before, heap.live - before};
        firstCalls[digits] = figures;
    }
    const Figures figures = firstCalls[digits];
    state.counters["peak_bytes"] = benchmark::Counter(static_cast<double>(figures.peak), benchmark::Counter::kDefaults,
                                                      benchmark::Counter::OneK::kIs1024);
    state.counters["kept_bytes"] = benchmark::Counter(static_cast<double>(figures.kept), benchmark::Counter::kDefaults,
                                                      benchmark::Counter::OneK::kIs1024);
}
BENCHMARK(BM_PeakHeapOfFirstDisplay)
    ->ArgName("digits")
    ->Arg(4)
    ->Arg(15'000)
    ->Arg(150'000)
    ->Arg(1'000'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void RunFormat(benchmark::State& state, const Ring& ring) {
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = BigIntegerFormatter::FormatWithSuffix(ring[i++ % kRingSize], false);
        benchmark::DoNotOptimize(text);
    }
}

void BM_FormatWithSuffix(benchmark::State& state) {
    const auto digits = static_cast<unsigned long>(state.range(0));
    RunFormat(state, Damaged(RandomNumber(digits), 3));
}
BENCHMARK(BM_FormatWithSuffix)->ArgName("digits")->Arg(4)->Arg(20)->Arg(100)->Arg(1000)->Arg(15000)->Arg(1'000'000);

// A label that keeps its text from frame to frame, cleared and refilled: no allocation at all.
void BM_AppendWithSuffix(benchmark::State& state) {
    const Ring ring = Damaged(RandomNumber(static_cast<unsigned long>(state.range(0))), 3);
    std::string label;
    std::size_t i = 0;
    for (auto _ : state) {
        label.clear();
        BigIntegerFormatter::AppendWithSuffix(label, ring[i++ % kRingSize]);
        benchmark::DoNotOptimize(label);
    }
}
BENCHMARK(BM_AppendWithSuffix)->ArgName("digits")->Arg(4)->Arg(15000);

// Each notation on the same 15,000-digit ring, the suffix form first: the scientific and
// engineering forms must stay within 2x of it. The player's setting changes nothing else.
void BM_FormatInNotation(benchmark::State& state) {
    const auto notation = static_cast<BigIntegerFormatter::Notation>(state.range(0));
    const Ring ring = Damaged(RandomNumber(15'000), 3);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = BigIntegerFormatter::Format(ring[i++ % kRingSize], notation);
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel(std::string(BigIntegerFormatter::NotationName(notation)));
}
BENCHMARK(BM_FormatInNotation)->ArgName("notation")->Arg(0)->Arg(1)->Arg(2);

// Stage 100,000: 14,615 digits.
void BM_FormatWithSuffixStageHitPoints(benchmark::State& state) {
    const BigInteger hitPoints = BallHitPoints(100'000);
    RunFormat(state, Damaged(hitPoints, hitPoints / 977));
}
BENCHMARK(BM_FormatWithSuffixStageHitPoints);

// Just below a round 15,000-digit number: the quick bounds cannot decide, an exact division does.
void BM_FormatWithSuffixRoundNumber(benchmark::State& state) {
    RunFormat(state, Damaged(3 * PowerOfTen(14'999), 1));
}
BENCHMARK(BM_FormatWithSuffixRoundNumber);

// A frame's worth of different magnitudes (money, prices, hit points, damage) in turn.
void BM_FormatWithSuffixMixedMagnitudes(benchmark::State& state) {
    std::vector<BigInteger> numbers;
    for (unsigned long digits = 4; digits <= 15'000; digits = digits * 3 / 2 + 7) numbers.push_back(RandomNumber(digits));
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = BigIntegerFormatter::FormatWithSuffix(numbers[i++ % numbers.size()], false);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatWithSuffixMixedMagnitudes);

// Worst case of the table behind the fast path: every call meets a bit length it does not hold
// (2,304 lengths in turn, more than the table keeps), so every call rebuilds an entry. The game
// meets a new bit length only when an amount grows or shrinks past a power of two.
void BM_FormatWithSuffixNewBitLengthEachCall(benchmark::State& state) {
    std::vector<BigInteger> numbers;
    const BigInteger start = RandomNumber(14'000);
    for (unsigned long i = 0; i < 2'304; ++i) numbers.push_back(start << i);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = BigIntegerFormatter::FormatWithSuffix(numbers[i++ % numbers.size()], false);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FormatWithSuffixNewBitLengthEachCall)->Unit(benchmark::kMicrosecond);

// The baseline: the whole number to decimal text, then the rule on the text.
void BM_FullConversion(benchmark::State& state) {
    const Ring ring = Damaged(RandomNumber(static_cast<unsigned long>(state.range(0))), 3);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string text = BigIntegerFormatter::FormatNumberWithSuffixString(ring[i++ % kRingSize].get_str(), false);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_FullConversion)->ArgName("digits")->Arg(4)->Arg(15000)->Unit(benchmark::kMicrosecond);

// Prints the table as usual and keeps each benchmark's CPU time per call for the ratios: the
// fastest repetition when the runs themselves are reported (the least disturbed one), else the
// median of the repetitions (--benchmark_report_aggregates_only hands the reporter only those).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            Figures* figures = nullptr;
            if (run.run_type == Run::RT_Iteration) {
                figures = &fastest;
            } else if (run.aggregate_name == "median") {
                figures = &medians;
            } else {
                continue;
            }
            // An aggregate's accumulated time is over as many "iterations" as a repetition had,
            // so the same division gives its time per call.
            const double perCall = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
            const std::string name = run.run_name.str();
            const auto [entry, added] = figures->nanoseconds.emplace(name, perCall);
            if (!added && perCall < entry->second) entry->second = perCall;
            if (const auto peak = run.counters.find("peak_bytes"); peak != run.counters.end()) {
                figures->peakBytes[name] = peak->second.value;
            }
        }
    }

    void PrintRatio(const char* what, const std::string& over, const std::string& under, const char* need) const {
        const Figures& figures = Source();
        const auto a = figures.nanoseconds.find(over);
        const auto b = figures.nanoseconds.find(under);
        if (a == figures.nanoseconds.end() || b == figures.nanoseconds.end()) return;
        std::printf("%-52s %10.1f   (%s)\n", what, a->second / b->second, need);
    }

    void PrintPeakDifference(const char* what, const std::string& over, const std::string& under, const char* need) const {
        const Figures& figures = Source();
        const auto a = figures.peakBytes.find(over);
        const auto b = figures.peakBytes.find(under);
        if (a == figures.peakBytes.end() || b == figures.peakBytes.end()) return;
        std::printf("%-52s %10.2f MB   (%s)\n", what, (a->second - b->second) / 1e6, need);
    }

    // What the ratios are taken from, for the line above them.
    [[nodiscard]] const char* SourceName() const {
        return fastest.nanoseconds.empty() ? "the median of the repetitions" : "the fastest repetition";
    }

private:
    struct Figures {
        std::map<std::string, double> nanoseconds;  // CPU time per call, by benchmark
        std::map<std::string, double> peakBytes;
    };
    [[nodiscard]] const Figures& Source() const { return fastest.nanoseconds.empty() ? medians : fastest; }

    Figures fastest;  // of the runs reported one by one
    Figures medians;  // of the aggregates, when only they are reported
};

}  // namespace

int main(int argc, char** argv) {
    mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Half a second of work first, so the first benchmark does not pay for the CPU clocking up.
    const Ring warmUp = Damaged(RandomNumber(4), 3);
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
         std::chrono::steady_clock::now() < end;) {
        for (const BigInteger& number : warmUp) benchmark::DoNotOptimize(BigIntegerFormatter::FormatWithSuffix(number, false));
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nratios of CPU time per call, measured in this run (%s):\n", reporter.SourceName());
    reporter.PrintRatio("full conversion / FormatWithSuffix, 15000 digits", "BM_FullConversion/digits:15000",
                        "BM_FormatWithSuffix/digits:15000", "need >= 1000");
    reporter.PrintRatio("FormatWithSuffix 15000 digits / 4 digits", "BM_FormatWithSuffix/digits:15000",
                        "BM_FormatWithSuffix/digits:4", "need <= 2");
    reporter.PrintRatio("FormatWithSuffix stage 100000 hit points / 4 digits", "BM_FormatWithSuffixStageHitPoints",
                        "BM_FormatWithSuffix/digits:4", "need <= 2");
    reporter.PrintRatio("AppendWithSuffix into a kept label, 15000 digits / 4", "BM_AppendWithSuffix/digits:15000",
                        "BM_AppendWithSuffix/digits:4", "no allocation");
    reporter.PrintRatio("scientific / suffix, 15000 digits", "BM_FormatInNotation/notation:1",
                        "BM_FormatInNotation/notation:0", "need <= 2");
    reporter.PrintRatio("engineering / suffix, 15000 digits", "BM_FormatInNotation/notation:2",
                        "BM_FormatInNotation/notation:0", "need <= 2");
    reporter.PrintRatio("FormatWithSuffix round 15000 digits / 4 digits", "BM_FormatWithSuffixRoundNumber",
                        "BM_FormatWithSuffix/digits:4", "exact-division fallback, rare");

    std::printf("\npeak heap of a first display, measured in this run:\n");
    reporter.PrintPeakDifference("1000000 digits over 4 digits", "BM_PeakHeapOfFirstDisplay/digits:1000000/iterations:1",
                                 "BM_PeakHeapOfFirstDisplay/digits:4/iterations:1", "need <= 10 MB");
    return 0;
}
