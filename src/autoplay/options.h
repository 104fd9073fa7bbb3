#pragma once
// The automatic player's options, which the game adds to the engine's command line
// (engine/app/game_options.h; docs/command-line.md, docs/balance.md):
//   --autoplay STRATEGY [--report FILE] [--plot FILE] [--seeds A-B [--jobs N]]
// The engine parses them with its own; Read checks them beside the engine's options.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/game_options.h"

namespace engine {
struct AppOptions;
}

namespace autoplay {

struct Options {
    // The strategy to play (strategy.h knows the names: Install checks it), and the CSV report
    // and PNG plot written at the quit step (their folders exist; only set together with strategy).
    std::optional<std::string> strategy;
    std::optional<std::string> reportPath;
    std::optional<std::string> plotPath;
    // A sweep: one headless run per seed from `first` to `last`, each its own process, `jobs` at
    // once (0: one per core). Only set together with strategy, reportPath and a headless run,
    // never with the engine's --seed.
    struct SeedRange {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
    };
    std::optional<SeedRange> seeds;
    unsigned jobs = 0;
};

// The options as the game declares them (names, values, help lines), in the order --help lists them.
std::vector<engine::GameOption> CommandLineOptions();

// Reads `given` into `options` (replacing what it held) and checks that the options go together:
// --report, --plot and --seeds need --autoplay; --seeds needs --headless and --report and
// excludes --seed; --jobs needs --seeds; and that the report's and the plot's folders exist.
// Returns "" or the problem (the engine prints it with the usage, exit code 2).
std::string Read(const engine::GameArguments& given, const engine::AppOptions& app, Options& options);

}  // namespace autoplay
