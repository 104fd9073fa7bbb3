#pragma once
// A sweep: the same automatic run for every seed of a range, each seed its own `beamfall`
// process (this very program, /proc/self/exe), `--jobs` of them at once (one per core by
// default), and a summary of their reports.
//
// With `--report STEM.csv` every seed N writes STEM-seed-N.csv (its report), STEM-seed-N.db (its
// save: a copy of --save when one is given, so every seed starts from the same game, else a new
// game), STEM-seed-N.jsonl (its analytics), STEM-seed-N.log (its summary line and log) and, with
// `--plot P.png`, P-seed-N.png. The summary table goes to stdout and to STEM-summary.md.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/options.h"
#include "autoplay/report.h"
#include "engine/app/options.h"

namespace autoplay {

// Whether this build can run a sweep. It starts processes of its own program: a build without
// them (BEAMFALL_NO_SWEEP, the browser's) refuses --seeds with kNoSweep.
#ifdef BEAMFALL_NO_SWEEP
inline constexpr bool kHasSweep = false;
#else
inline constexpr bool kHasSweep = true;
#endif
inline constexpr const char* kNoSweep = "this build has no sweep of seeds (it starts processes: a native feature)";

// What one seed's report says for the summary.
struct SeedOutcome {
    std::uint64_t seed = 0;
    std::optional<int> highestAt[3];           // the highest stage at 1 h, 8 h and 24 h of play
    std::optional<double> reachedAt[4];        // seconds of play when stage 10, 50, 100, 500 was first reached
    std::string problem;                       // why there is no report (the run failed), else empty
};

inline constexpr int kSummaryHours[3] = {1, 8, 24};
inline constexpr int kSummaryStages[4] = {10, 50, 100, 500};

// The outcome of one report's rows.
SeedOutcome OutcomeOf(std::uint64_t seed, const std::vector<ReportRow>& rows);
// The summary table (Markdown) of the outcomes: the median, minimum and maximum highest stage at
// each hour of kSummaryHours, then one row per seed with the times stages were first reached.
std::string SummaryTable(const std::vector<SeedOutcome>& outcomes);
// The command line of seed `seed`'s process: `args` (args[0] the program) without the sweep's
// options, with the seed's own --seed, --report, --save, --analytics and --plot (`options` names
// the report and the plot).
std::vector<std::string> SeedArguments(const std::vector<std::string>& args, const Options& options, std::uint64_t seed);
// Runs the sweep `options` asks for (options.seeds set; `app` gives the save to start from) and
// returns the exit code: 0 when every seed's run ended with 0, 1 when one did not (its log is
// named on stderr) or the summary could not be written, 2 for a sweep that cannot start.
int RunSweep(const std::vector<std::string>& args, const engine::AppOptions& app, const Options& options);

}  // namespace autoplay
