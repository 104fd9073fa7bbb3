/*
 * Declares the player's command line options and turns their text into an Options. Read first
 * resets the Options, then refuses what this build lacks, then checks that the options go
 * together, and looks at the output files last. It returns at the first problem, so the order of
 * the checks decides which message the user sees. SeedRangeOf and JobsOf parse the numbers
 * strictly and return nothing for text they don't accept.
 */
#include "autoplay/options.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "autoplay/plot.h"
#include "autoplay/sweep.h"
#include "engine/app/options.h"
#include "engine/core/printable.h"

namespace autoplay {

namespace {

// "A-B": two seeds in digits, the first at most the second.
std::optional<Options::SeedRange> SeedRangeOf(const std::string& text) {
    // The first dash splits the text. In "-5" the first half is empty and in "1-2-3" the second
    // half is "2-3", so both are refused.
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto read = [](std::string_view digits) -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        const char* end = digits.data() + digits.size();
        const auto [stop, problem] = std::from_chars(digits.data(), end, value);
        // from_chars succeeds on "12x" with 12 and stops at the x, so success alone is not enough:
        // the whole text must be digits. A number too large for 64 bits is reported through
        // problem.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
            problem != std::errc() || stop != end)
            return std::nullopt;
        return value;
    };
    const auto first = read(std::string_view(text).substr(0, dash));
    const auto last = read(std::string_view(text).substr(dash + 1));
    // Equal ends pass, so "7-7" is a sweep of one seed.
    if (!first || !last || *first > *last) return std::nullopt;
    return Options::SeedRange{*first, *last};
}

// "--jobs N": a number of processes from 1 to 4096, in digits only.
std::optional<unsigned> JobsOf(const std::string& text) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // 0 is refused although Options::jobs uses it for one per core: that default is reached by
    // leaving --jobs out.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || problem != std::errc() ||
        stop != end || value < 1 || value > 4096)
        return std::nullopt;
    return value;
}

}  // namespace

// A build without the plot or the sweep still declares --plot and --seeds, with the refusal as
// their help line, and Read answers their use with the same text.
std::vector<engine::GameOption> CommandLineOptions() {
    return {
        {"--autoplay", "STRATEGY",
         "Let the game's automatic player play with STRATEGY (greedy: buys the cheapest upgrade it can, takes ads, "
         "boosts and bosses; none: never spends)"},
        {"--report", "FILE", "With --autoplay: write one CSV row per minute of play to FILE"},
        {"--plot", "FILE",
         kHasPlot ? "With --autoplay: draw the highest stage and log10 of the money over hours to a PNG" : kNoPlot},
        {"--seeds", "A-B",
         kHasSweep ? "With --headless --autoplay: play every seed from A to B, each in its own process, and print a summary table"
                   : kNoSweep},
        {"--jobs", "N", "With --seeds: how many seeds play at once (default: one per core)"},
    };
}

// An early return can leave options partly filled, so a caller must go by the returned text before
// using them.
std::string Read(const engine::GameArguments& given, const engine::AppOptions& app, Options& options) {
    // Clears what an earlier parse stored, so an option left out this time goes back to its
    // default, such as jobs to 0.
    options = Options{};
    options.strategy = given.Value("--autoplay");
    options.reportPath = given.Value("--report");
    options.plotPath = given.Value("--plot");
    const std::optional<std::string> seeds = given.Value("--seeds");
    const std::optional<std::string> jobs = given.Value("--jobs");
    // An empty path must stop here: Install and Recorder take an empty path to mean that the
    // output is not wanted, so the file would be silently left out.
    for (const auto* path : {&options.reportPath, &options.plotPath})
        if (*path && (*path)->empty()) return "a file option was given an empty path";
    // What the build lacks is checked before the pairings, so --plot without --autoplay gets this
    // message in a build that has no plot.
    if (options.plotPath && !kHasPlot) return std::string("--plot: ") + kNoPlot;
    if (seeds && !kHasSweep) return std::string("--seeds: ") + kNoSweep;

    // Just the empty name is caught here. An unknown one passes Read and is reported by Install
    // when the run is prepared.
    if (options.strategy && options.strategy->empty()) return "--autoplay needs a strategy, for example --autoplay greedy";
    if (!options.strategy) {
        if (options.reportPath) return "--report needs --autoplay STRATEGY: the report follows the automatic player";
        if (options.plotPath) return "--plot needs --autoplay STRATEGY: the plot follows the automatic player";
        if (seeds) return "--seeds needs --autoplay STRATEGY: a sweep plays the automatic player";
    }
    if (jobs && !seeds) return "--jobs needs --seeds A-B: it says how many seeds play at once";
    // From here on a strategy is known to be set, since --seeds without one has already returned.
    if (seeds) {
        options.seeds = SeedRangeOf(*seeds);
        if (!options.seeds)
            return "--seeds: " + engine::QuotedArgument(*seeds) +
                   " is not a range of seeds: give two whole numbers A-B with A at most B (for example 1-16)";
        if (!app.headless) return "--seeds needs --headless: every seed plays headless in its own process";
        if (app.seed) return "--seeds and --seed do not go together: a sweep gives every run its seed";
        if (app.traceEventsPath)  // every seed's process would write the same file
            return "--trace-events and --seeds do not go together: trace one seed's run with --seed N";
        if (!options.reportPath) return "--seeds needs --report STEM.csv: every seed's files are named after it";
    }
    // --jobs without --seeds has returned above, so a count is stored just for a sweep.
    if (jobs) {
        const std::optional<unsigned> count = JobsOf(*jobs);
        if (!count)
            return "--jobs: " + engine::QuotedArgument(*jobs) +
                   " is not a number of processes: give a whole number from 1 to 4096";
        options.jobs = *count;
    }
    // The paths are checked last, once the options are known to fit together.
    if (options.reportPath)
        if (auto problem = engine::OutputFileProblem(*options.reportPath))
            return "--report: " + engine::PrintableExcerpt(*problem, 1000);
    if (options.plotPath)
        if (auto problem = engine::OutputFileProblem(*options.plotPath))
            return "--plot: " + engine::PrintableExcerpt(*problem, 1000);
    return {};
}

}  // namespace autoplay
