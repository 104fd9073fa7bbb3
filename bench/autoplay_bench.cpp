// The balance simulator's speed: a day of game time played by the greedy automatic player on a
// late-game save (wall time, how many times real time, the memory at 1 h and at 24 h and its
// peak), and a sweep's scaling with the processes it runs at once (each seed its own beamfall
// process, from the build folder this benchmark was built in).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autoplay/install.h"
#include "core/global.h"
#include "engine/ads/ad_network.h"
#include "engine/input/input_system.h"
#include "engine/input/world_picker.h"
#include "engine/services/network.h"
#include "engine/services/analytics.h"
#include "engine/store/sqlite_store.h"
#include "scratch_folder.h"
#include "support/ad_ticker.h"
#include "support/game_fixture.h"

extern char** environ;

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

using bench_support::ScratchFolder;

// A save of a long game: stage 300, every kind owned and reset many times, the idle rows bought.
void PlantLateGame(engine::KeyValueStore& store) {
    store.SetInt("globalStage", 300);
    store.SetInt("globalMaxStage", 300);
    store.SetInt("lastMiniBossStage", 300);
    store.SetString("money", "1" + std::string(60, '0'));
    for (const char* kind : {"regular", "blaster", "charger", "splash"}) {
        store.SetInt(kind, 30);
        store.SetInt(std::string(kind) + "_reset", 60);
        if (std::string(kind) != "regular") store.SetInt(std::string(kind) + "_open", 1);
    }
    store.SetInt("crystal_drop_chance", 60);
    store.SetInt("offline_time", 40);
    store.SetInt("offline_productivity", 40);
}

void BM_GreedyDayOnALateGame(benchmark::State& state) {
    for (auto _ : state) {
        // The real save file and analytics sink, and the headless run's haptics, as a run has: the
        // fixture's doubles keep every flush, report and pulse of the day in memory, which would be
        // counted as the game's growth.
        // Made before the game, so they outlive its engine's teardown.
        const ScratchFolder dir("beamfall-day");
        engine::FakeClock clock;
        std::unique_ptr<engine::SqliteStore> save = engine::SqliteStore::Open(dir.path / "save.db", clock);
        if (save == nullptr) {
            state.SkipWithError("cannot open the save");
            break;
        }
        engine::JsonLinesAnalytics analytics("/dev/null", clock);
        engine::RecordingHaptics haptics(4096);  // as a headless run keeps them: the newest few thousand
        test_support::GameFixture game{scenes::IdleContent::Full};
        engine::FakeNetworkReachability network;
        game.engine.GetServices().network = &network;
        game.engine.GetServices().store = save.get();
        game.engine.GetServices().analytics = &analytics;
        game.engine.GetServices().haptics = &haptics;
        game.engine.SetAfterSaveStep([&] {
            analytics.SendNow();
            save->Flush();
        });
        test_support::AdTicker ads(game.ads);
        game.engine.AddSystem(&ads);
        engine::InputSystem input;
        input.SetWorldPicker(engine::CameraWorldPicker(game.engine));
        game.engine.AddSystem(&input);
        PlantLateGame(*save);
        std::string error;
        const auto installed = autoplay::Install(game.engine, input, "greedy", "/dev/null", {}, error);
        if (!installed) state.SkipWithError(error.c_str());
        game.StartIdle();
        const int startStage = Global::instance->globalMaxStage;
        const auto began = std::chrono::steady_clock::now();
        // As the app plays: a save step every minute of play.
        const auto playHours = [&](int hours) {
            for (int minute = 0; minute < hours * 60; ++minute) {
                game.engine.RunFrames(60 * 60);
                game.engine.Save();
            }
        };
        playHours(1);
        state.counters["rss_after_1h_MB"] = ResidentMegabytes();
        playHours(7);
        state.counters["rss_after_8h_MB"] = ResidentMegabytes();
        playHours(16);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.counters["rss_after_24h_MB"] = ResidentMegabytes();
        state.counters["peak_rss_MB"] = PeakMegabytes();
        state.counters["times_real_time"] = 86400.0 / wall;
        state.counters["stages_climbed"] = Global::instance->globalMaxStage - startStage;
        game.engine.RemoveSystem(&input);
        game.engine.RemoveSystem(&ads);
    }
}
BENCHMARK(BM_GreedyDayOnALateGame)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The beamfall program beside this benchmark in the build folder.
std::filesystem::path Beamfall() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "beamfall"; }

int RunQuietly(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Half an hour of greedy play per seed, 16 seeds, range(0) processes at once; the counter
// `vs_ideal` is the sweep's wall time over (one seed's time x 16 / processes): 1.3 at most is
// the goal.
void BM_SweepOfSixteenSeeds(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("beamfall-sweep-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string exe = Beamfall().string();
    const std::vector<std::string> common = {exe, "--headless", "--autoplay", "greedy", "--seconds", "1800", "--now",
                                             "2026-06-01T12:00:00+00:00"};
    auto one = common;
    one.insert(one.end(), {"--seed", "1", "--save", (dir / "one.db").string(), "--analytics", (dir / "one.jsonl").string(),
                           "--report", (dir / "one.csv").string()});
    std::filesystem::remove(dir / "one.db");
    const auto beganOne = std::chrono::steady_clock::now();
    if (RunQuietly(one) != 0) state.SkipWithError("the single seed's run failed");
    const double single = std::chrono::duration<double>(std::chrono::steady_clock::now() - beganOne).count();
    const auto jobs = static_cast<double>(state.range(0));
    for (auto _ : state) {
        auto sweep = common;
        sweep.insert(sweep.end(), {"--seeds", "1-16", "--jobs", std::to_string(state.range(0)), "--report",
                                   (dir / "sweep.csv").string()});
        const auto began = std::chrono::steady_clock::now();
        if (RunQuietly(sweep) != 0) state.SkipWithError("the sweep failed");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(wall);
        state.counters["one_seed_s"] = single;
        state.counters["vs_ideal"] = wall / (single * 16.0 / jobs);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SweepOfSixteenSeeds)->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
