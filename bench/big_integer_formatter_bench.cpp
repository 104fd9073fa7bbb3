// The cost of the big-number display. FormatWithSuffix runs for every hit-point text every frame,
// so its cost must not grow with the number: at 15,000 digits it must stay within 2x of a
// 4-digit number, and far below converting the whole number to decimal text first (the
// baseline: get_str, then the display rule on the text). The ratios are printed at the end.
//
// Each benchmark cycles through 16 slightly different numbers, as a ball's hit points drop hit by
// hit, so nothing can hand back a remembered answer.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/big_integer.h"
#include "base/big_integer_formatter.h"
#include "core/global.h"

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
BENCHMARK(BM_FormatWithSuffix)->ArgName("digits")->Arg(4)->Arg(20)->Arg(100)->Arg(1000)->Arg(15000);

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

// Prints the table as usual and keeps each benchmark's CPU time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
                // With --benchmark_repetitions, the fastest repetition: the least disturbed one.
                const double perCall = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
                const auto [entry, added] = nanoseconds.emplace(run.benchmark_name(), perCall);
                if (!added && perCall < entry->second) entry->second = perCall;
            }
        }
    }

    void PrintRatio(const char* what, const std::string& over, const std::string& under, const char* need) const {
        const auto a = nanoseconds.find(over);
        const auto b = nanoseconds.find(under);
        if (a == nanoseconds.end() || b == nanoseconds.end()) return;
        std::printf("%-52s %10.1f   (%s)\n", what, a->second / b->second, need);
    }

private:
    std::map<std::string, double> nanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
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

    std::printf("\nratios of CPU time per call, measured in this run:\n");
    reporter.PrintRatio("full conversion / FormatWithSuffix, 15000 digits", "BM_FullConversion/digits:15000",
                        "BM_FormatWithSuffix/digits:15000", "need >= 1000");
    reporter.PrintRatio("FormatWithSuffix 15000 digits / 4 digits", "BM_FormatWithSuffix/digits:15000",
                        "BM_FormatWithSuffix/digits:4", "need <= 2");
    reporter.PrintRatio("FormatWithSuffix stage 100000 hit points / 4 digits", "BM_FormatWithSuffixStageHitPoints",
                        "BM_FormatWithSuffix/digits:4", "need <= 2");
    reporter.PrintRatio("AppendWithSuffix into a kept label, 15000 digits / 4", "BM_AppendWithSuffix/digits:15000",
                        "BM_AppendWithSuffix/digits:4", "no allocation");
    reporter.PrintRatio("FormatWithSuffix round 15000 digits / 4 digits", "BM_FormatWithSuffixRoundNumber",
                        "BM_FormatWithSuffix/digits:4", "exact-division fallback, rare");
    return 0;
}
