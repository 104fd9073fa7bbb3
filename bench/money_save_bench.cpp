// The cost of a save step with a huge money: the game's whole save step (every long-lived
// object's rows, then one SQLite transaction into a real save file) after a kill's gold, with a
// money of 1,000,000 digits (the most a save may hold) against the same save with a 4-digit money,
// in the same run. The save writes the money as its decimal text, which GMP makes from scratch in
// some 50 ms for a million digits; the game follows the text from save to save instead
// (base/big_integer_decimal.h). The last benchmark adds the conversion from scratch to each step,
// as the save did before, for the figure of before beside the figure of now. Ratios at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/store/sqlite_store.h"
#include "scratch_folder.h"
#include "support/game_fixture.h"

namespace {

using bench_support::ScratchFolder;

// The long-lived objects of a headless game on a real save file whose money has `digits` digits.
struct SavedGame {
    explicit SavedGame(long digits) : folder("beamfall-money-save") {
        save = engine::SqliteStore::Open(folder.path / "save.db", clock);
        if (save == nullptr) return;
        game.engine.GetServices().store = save.get();
        game.engine.SetAfterSaveStep([this] { save->Flush(); });
        save->SetInt("globalStage", 40);
        save->SetInt("globalMaxStage", 40);
        save->SetString("money", "7" + std::string(static_cast<std::size_t>(digits - 1), '3'));
        save->Flush();
        game.StartIdle();
    }

    ScratchFolder folder;
    engine::FakeClock clock;
    std::unique_ptr<engine::SqliteStore> save;  // made before the game, so it outlives its teardown
    test_support::GameFixture game;
};

// One kill's gold, then the save step, again and again. With `fromScratch`, the money's whole
// decimal text is also made from scratch each step, as the save did before it followed the text.
void RunSaves(benchmark::State& state, bool fromScratch) {
    SavedGame saved(state.range(0));
    if (saved.save == nullptr) {
        state.SkipWithError("cannot open the save");
        return;
    }
    Global& global = *Global::instance;
    const BigInteger gold = global.GetGoldPrice();
    saved.game.engine.Save();  // the first save writes every key; the steps after it are the autosaves
    for (auto _ : state) {
        global.AddMoney(gold);
        if (fromScratch) benchmark::DoNotOptimize(ToDecimal(global.money));
        saved.game.engine.Save();
    }
    state.counters["money_digits"] = static_cast<double>(ToDecimal(global.money).size());
}

void BM_SaveStepAfterAKill(benchmark::State& state) { RunSaves(state, false); }
BENCHMARK(BM_SaveStepAfterAKill)->ArgName("digits")->Arg(4)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_SaveStepAfterAKillConvertingFromScratch(benchmark::State& state) { RunSaves(state, true); }
BENCHMARK(BM_SaveStepAfterAKillConvertingFromScratch)
    ->ArgName("digits")
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// Prints the table and keeps each benchmark's CPU and wall time per step for the ratios: the
// CPU time is the game thread's own work, the wall time adds the disk's (SQLite's syncs), which
// varies with the machine far more than the work does.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "median") continue;
            const double steps = static_cast<double>(run.iterations);
            times[run.run_name.str()] = {run.cpu_accumulated_time / steps, run.real_accumulated_time / steps};
        }
    }

    void PrintRatio(const char* what, const std::string& over, const std::string& under, const char* need) const {
        const auto a = times.find(over);
        const auto b = times.find(under);
        if (a == times.end() || b == times.end()) return;
        std::printf("%-62s %8.2f %8.2f   (%s)\n", what, a->second.cpu / b->second.cpu, a->second.wall / b->second.wall,
                    need);
    }

private:
    struct Times {
        double cpu = 0, wall = 0;  // seconds per step
    };
    std::map<std::string, Times> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nratios per save step, measured in this run:%*s CPU     wall\n", 29, "");
    reporter.PrintRatio("save step, 1,000,000-digit money / 4-digit money", "BM_SaveStepAfterAKill/digits:1000000",
                        "BM_SaveStepAfterAKill/digits:4", "goal: nothing noticeable");
    reporter.PrintRatio("the same, text made from scratch (as before) / 4-digit money",
                        "BM_SaveStepAfterAKillConvertingFromScratch/digits:1000000", "BM_SaveStepAfterAKill/digits:4",
                        "before");
    return 0;
}
