/*
 * Plays one automatic run per seed in child processes of this same program, a limited number at a
 * time, and condenses their CSV reports into one Markdown table. RunSweep drives it from a single
 * thread: it prepares a seed's save, builds its command line, spawns it, and blocks in waitpid
 * until a child ends and frees a place. Results come back through the exit status and the report
 * file, whose path both sides derive from the report's stem and the seed. An outcome keeps its
 * seed's position in the range, so the table's order does not depend on which run ends first.
 */
#include "autoplay/sweep.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "engine/files/file_target.h"
#include "engine/files/output_file.h"

extern char** environ;

namespace autoplay {

namespace {

// The sweep's own options and those every seed gets its own value of.
const std::vector<std::string> kReplaced = {"--seeds", "--jobs", "--seed", "--report", "--plot", "--save", "--analytics"};

// Only the last extension goes: out/run.csv with "-seed-7" and ".db" gives out/run-seed-7.db.
// RunSweep and SeedArguments both name a seed's files through this, so the parent looks where its
// child was told to write.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix, const std::string& extension) {
    std::filesystem::path stem = file;
    stem.replace_extension();
    return stem.string() + suffix + extension;
}

// Copies the save `from` whole to `to`, replacing only a regular file or nothing there.
bool CopyWhole(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    if (auto problem = engine::InputFileProblem(from)) {
        error = *problem;
        return false;
    }
    std::ifstream in(from, std::ios::binary);
    std::ostringstream bytes;
    // The bytes are gathered in memory before the target is touched, so a source that cannot be
    // opened leaves `to` as it was.
    bytes << in.rdbuf();
    if (!in) {
        error = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    return engine::WriteFileWhole(to, bytes.str(), error);
}

std::string SeedSuffix(std::uint64_t seed) { return "-seed-" + std::to_string(seed); }

// Rounds to the nearest minute: 5430 s is 90.5 minutes, becomes 91 and prints as 1:31. Hours run
// on past a day, so 90000 s prints as 25:00.
std::string Clock(double seconds) {
    const auto minutes = static_cast<long long>(seconds / 60.0 + 0.5);
    return fmt::format("{}:{:02}", minutes / 60, minutes % 60);
}

}  // namespace

// The rows must be in order of play, since the first one that meets a stage wins. Hours match by
// exact minute (60, 480, 1440); one without a row stays empty.
SeedOutcome OutcomeOf(std::uint64_t seed, const std::vector<ReportRow>& rows) {
    SeedOutcome outcome;
    outcome.seed = seed;
    for (const ReportRow& row : rows) {
        for (int i = 0; i < 3; ++i)
            if (row.minute == kSummaryHours[i] * 60) outcome.highestAt[i] = row.highestStage;
        // Times are as fine as the rows: going from stage 8 to 55 between two rows gives stages 10
        // and 50 the same time, the later row's.
        for (int i = 0; i < 4; ++i)
            if (!outcome.reachedAt[i] && row.highestStage >= kSummaryStages[i]) outcome.reachedAt[i] = row.seconds;
    }
    return outcome;
}

std::string SummaryTable(const std::vector<SeedOutcome>& outcomes) {
    std::string table = "| highest stage at | median | min | max | seeds |\n|---|---|---|---|---|\n";
    for (int i = 0; i < 3; ++i) {
        // Seeds without a value for this hour are left out, failed ones among them; the seeds
        // column tells how many the median rests on.
        std::vector<int> values;
        for (const SeedOutcome& outcome : outcomes)
            if (outcome.highestAt[i]) values.push_back(*outcome.highestAt[i]);
        if (values.empty()) {
            table += fmt::format("| {} h | - | - | - | 0 |\n", kSummaryHours[i]);
            continue;
        }
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        // For 12, 15, 20, 31 the middle pair gives (15 + 20) / 2.0 = 17.5; an integer divisor
        // would lose the half.
        const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
        table += fmt::format("| {} h | {:g} | {} | {} | {} |\n", kSummaryHours[i], median, values.front(), values.back(), n);
    }
    table += "\n| seed | stage 10 | stage 50 | stage 100 | stage 500 |\n|---|---|---|---|---|\n";
    for (const SeedOutcome& outcome : outcomes) {
        if (!outcome.problem.empty()) {
            table += fmt::format("| {} | {} | | | |\n", outcome.seed, outcome.problem);
            continue;
        }
        table += fmt::format("| {} ", outcome.seed);
        for (const auto& reached : outcome.reachedAt) table += "| " + (reached ? Clock(*reached) : std::string("-")) + " ";
        table += "|\n";
    }
    table += "\n(times are hours:minutes of play; - : not reached within the run)\n";
    return table;
}

std::vector<std::string> SeedArguments(const std::vector<std::string>& args, const Options& options, std::uint64_t seed) {
    std::vector<std::string> out;
    if (!args.empty()) out.push_back(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Catches both spellings, `--seed 5` and `--seed=5`. The "=" in the prefix test keeps
        // --seed from matching --seeds=..., and a child that kept --seeds would be asked for a
        // sweep of its own.
        const auto replaced = std::find_if(kReplaced.begin(), kReplaced.end(), [&](const std::string& name) {
            return arg == name || arg.rfind(name + "=", 0) == 0;
        });
        if (replaced == kReplaced.end()) {
            out.push_back(arg);
            continue;
        }
        if (arg == *replaced) ++i;  // its value is the next argument
    }
    const std::filesystem::path report = *options.reportPath;
    const std::string suffix = SeedSuffix(seed);
    out.insert(out.end(), {"--seed", std::to_string(seed), "--report", WithSuffix(report, suffix, ".csv").string(), "--save",
                           WithSuffix(report, suffix, ".db").string(), "--analytics",
                           WithSuffix(report, suffix, ".jsonl").string()});
    if (options.plotPath) out.insert(out.end(), {"--plot", WithSuffix(*options.plotPath, suffix, ".png").string()});
    return out;
}

int RunSweep(const std::vector<std::string>& args, const engine::AppOptions& app, const Options& options) {
    if (!options.reportPath) {
        std::fprintf(stderr, "beamfall: --seeds needs --report STEM.csv: every seed's files are named after it\n");
        return 2;
    }
    const Options::SeedRange range = *options.seeds;
    // hardware_concurrency may return 0 when the count is unknown; with 0 jobs the loop below
    // would spin without starting a run.
    unsigned jobs = options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    const std::filesystem::path report = *options.reportPath;
    const std::filesystem::path summary = WithSuffix(report, "-summary", ".md");
    // Looked at before the first seed plays, so that hours of play never end in a summary that
    // could not be written (a link, a device or a pipe of that name is never replaced).
    if (auto problem = engine::OutputTargetProblem(summary)) {
        std::fprintf(stderr, "beamfall: --seeds: the sweep's summary cannot be written: %s\n", problem->c_str());
        return 2;
    }
    std::vector<std::uint64_t> seeds;
    // The end is tested after the push, so a range ending at the largest 64-bit value stops before
    // ++seed wraps to 0. range.first must not lie above range.last.
    for (std::uint64_t seed = range.first;; ++seed) {
        seeds.push_back(seed);
        if (seed == range.last) break;
    }
    std::vector<SeedOutcome> outcomes(seeds.size());
    std::map<pid_t, std::size_t> running;
    std::size_t next = 0;
    bool failed = false;
    // Turns a child's wait status into its outcome. The report is read only after exit code 0; one
    // that cannot be read then counts as a failure too, with ReadReport's error as the problem.
    const auto finish = [&](std::size_t index, int status) {
        const std::uint64_t seed = seeds[index];
        const std::filesystem::path log = WithSuffix(report, SeedSuffix(seed), ".log");
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::string error;
        const auto rows = ok ? ReadReport(WithSuffix(report, SeedSuffix(seed), ".csv"), error) : std::nullopt;
        if (rows) {
            outcomes[index] = OutcomeOf(seed, *rows);
            return;
        }
        failed = true;
        outcomes[index].seed = seed;
        outcomes[index].problem = ok ? error
                                     : (WIFEXITED(status) ? fmt::format("exit code {}", WEXITSTATUS(status))
                                                          : fmt::format("killed by signal {}", WTERMSIG(status)));
        std::fprintf(stderr, "beamfall: seed %llu: %s (see %s)\n", static_cast<unsigned long long>(seed),
                     outcomes[index].problem.c_str(), log.string().c_str());
    };
    // Each turn fills the free places, then waits for one child. With 5 seeds and 2 jobs, two
    // start at once and the others follow one by one as runs end.
    while (next < seeds.size() || !running.empty()) {
        while (next < seeds.size() && running.size() < jobs) {
            const std::uint64_t seed = seeds[next];
            const std::string suffix = SeedSuffix(seed);
            const std::filesystem::path save = WithSuffix(report, suffix, ".db");
            // Each seed gets its own copy, so parallel runs do not share one save. Without a given
            // save, a regular file left under the seed's name is removed, or the run would find an
            // old game there.
            if (app.savePath) {
                std::string why;
                if (!CopyWhole(*app.savePath, save, why)) {
                    std::fprintf(stderr, "beamfall: --save: cannot copy %s for the sweep: %s\n", app.savePath->c_str(),
                                 why.c_str());
                    return 2;
                }
            } else if (engine::KindAt(save) == engine::TargetKind::kRegular) {
                // Anything else of that name is left to the seed's run, which refuses it.
                std::filesystem::remove(save);
            }
            std::vector<std::string> childArgs = SeedArguments(args, options, seed);
            // These pointers reach into childArgs' strings, so childArgs must stay unchanged until
            // posix_spawn returns.
            std::vector<char*> argv;
            for (std::string& arg : childArgs) argv.push_back(arg.data());
            argv.push_back(nullptr);
            // The seed's log is opened here, as every output of the game is (only a regular file or
            // a new one), and handed to the run as its stdout and stderr.
            const std::filesystem::path log = WithSuffix(report, suffix, ".log");
            std::string why;
            std::FILE* logFile = engine::OpenInPlace(log, engine::InPlace::kTruncate, why);
            int spawned = 0;
            pid_t pid = 0;
            if (logFile == nullptr) {
                spawned = -1;
            } else {
                posix_spawn_file_actions_t actions;
                posix_spawn_file_actions_init(&actions);
                posix_spawn_file_actions_adddup2(&actions, ::fileno(logFile), STDOUT_FILENO);
                posix_spawn_file_actions_adddup2(&actions, ::fileno(logFile), STDERR_FILENO);
                // posix_spawn returns the error number itself instead of setting errno, hence
                // strerror(spawned) below.
                spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
                posix_spawn_file_actions_destroy(&actions);
                std::fclose(logFile);
                if (spawned != 0) why = std::strerror(spawned);
            }
            if (spawned != 0) {
                std::fprintf(stderr, "beamfall: cannot start the run of seed %llu: %s\n",
                             static_cast<unsigned long long>(seed), why.c_str());
                outcomes[next].seed = seed;
                outcomes[next].problem = "not started";
                failed = true;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        // Empty here means the last starts failed and no seeds are left, so there is no child to
        // wait for and the loop ends.
        if (running.empty()) continue;
        int status = 0;
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) break;
        if (const auto found = running.find(done); found != running.end()) {
            finish(found->second, status);
            running.erase(found);
        }
    }
    // Printed before the file is written, so the result is still shown when that write fails.
    const std::string table = SummaryTable(outcomes);
    std::fputs(table.c_str(), stdout);
    if (std::string why; !engine::WriteFileWhole(summary, table, why)) {
        std::fprintf(stderr, "beamfall: cannot write the sweep's summary %s: %s\n", summary.string().c_str(), why.c_str());
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace autoplay
