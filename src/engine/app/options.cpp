#include "engine/app/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/input/screenshot_file.h"
#include "engine/input/script.h"

namespace engine {

namespace {

// A run's moments must be writable as date-time text in whatever zone the machine keeps, and
// zones lie within 18 hours of UTC.
bool StaysWithinWritableYears(const DateTime& start, double runSeconds) {
    static const std::int64_t earliest = ParseDateTime("0000-01-01T18:00:00+00:00")->unixSeconds;
    static const std::int64_t latest = ParseDateTime("9999-12-31T05:59:59+00:00")->unixSeconds;
    return start.unixSeconds >= earliest &&
           start.unixSeconds + static_cast<std::int64_t>(std::ceil(runSeconds)) <= latest;
}

// Why the interface dump could never be written to `file`, or nothing. The screenshot's check of
// the folder, with words of its own for a folder given as the file: the dump is not a PNG. The
// dump is written in place, so a device (/dev/stdout) takes it as well as a file does.
std::optional<std::string> DumpFileProblem(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return file.string() + " is a folder: name the file to write";
    return FolderProblem(file);
}

// A number of seconds in plain decimal form ("2", "2.5", "1e3"): no sign but "-", no hex, no
// unit, nothing around it. CLI11's and the C library's readers take "0x10" as 16.
std::optional<double> Seconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (text.empty() || problem != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// "A-B": two seeds in digits, the first at most the second.
std::optional<AppOptions::SeedRange> SeedRangeOf(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const auto read = [](std::string_view digits) -> std::optional<std::uint64_t> {
        std::uint64_t value = 0;
        const char* end = digits.data() + digits.size();
        const auto [stop, problem] = std::from_chars(digits.data(), end, value);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos ||
            problem != std::errc() || stop != end)
            return std::nullopt;
        return value;
    };
    const auto first = read(std::string_view(text).substr(0, dash));
    const auto last = read(std::string_view(text).substr(dash + 1));
    if (!first || !last || *first > *last) return std::nullopt;
    return AppOptions::SeedRange{*first, *last};
}

// An argument quoted in a message: cut short, with binary bytes shown as escapes.
std::string Quoted(const std::string& text) { return "\"" + PrintableExcerpt(text) + "\""; }

}  // namespace

std::variant<AppOptions, ParseExit> ParseCommandLine(const std::vector<std::string>& args, const std::string& description) {
    AppOptions options;
    CLI::App cli{description, "beamfall"};
    cli.add_flag("--headless", options.headless, "Play without a window or sound, as fast as the CPU allows");
    // Numbers are read as text and checked by hand, so that every bad one gets a message of the
    // game's own and nothing is converted loosely.
    std::string seconds;
    auto* secondsOption =
        cli.add_option("--seconds", seconds,
                       "Seconds of game time to play, then quit (saving), from 0 to 1000000000. Headless default 60; "
                       "a window without it plays until closed")
            ->type_name("SECONDS");
    std::string seed;
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the random numbers, 0 to 18446744073709551615 (default: a new one each run)")
            ->type_name("N");
    std::string save, analytics, config, script, screenshot;
    auto* saveOption = cli.add_option("--save", save, "Save file (SQLite)");
    auto* analyticsOption = cli.add_option("--analytics", analytics, "Analytics log (JSON Lines)");
    auto* configOption = cli.add_option("--config", config, "Config file (key = value lines)");
    auto* screenshotOption = cli.add_option(
        "--screenshot", screenshot,
        "Write a PNG of one frame: headless drawn offscreen at 1080x1920, in a window the frame shown")
        ->type_name("FILE");
    // Read as text: a time is checked by hand, so that "nan" and "-1" get the same clear message.
    std::string at;
    auto* atOption = cli.add_option("--at", at,
                                    "Game time of the --screenshot in seconds (default: headless the end of the run, "
                                    "in a window the first frame drawn)")
                        ->type_name("SECONDS");
    auto* scriptOption = cli.add_option("--script", script, "Input script: presses, touches, drags and screenshots at game times");
    std::string now;
    auto* nowOption = cli.add_option("--now", now,
                                     "Headless: the wall-clock moment the run starts at, e.g. 2026-03-29T03:00:05+02:00; "
                                     "the clock then moves with the frames played (default: the real moment)")
                          ->type_name("DATE-TIME");
    std::string dump;
    auto* dumpOption = cli.add_option("--dump-interface", dump,
                                      "At the end of the run, write every interface element (its path for a script's "
                                      "press, screen rectangle, shown, interactable) to FILE as JSON Lines")
                           ->type_name("FILE");

    std::string autoplay, report, plot, seeds, jobs;
    auto* autoplayOption =
        cli.add_option("--autoplay", autoplay,
                       "Let the game's automatic player play with STRATEGY (greedy: buys the cheapest upgrade it can, "
                       "takes ads, boosts and bosses; none: never spends)")
            ->type_name("STRATEGY");
    auto* reportOption = cli.add_option("--report", report, "With --autoplay: write one CSV row per minute of play to FILE")
                             ->type_name("FILE");
    auto* plotOption =
        cli.add_option("--plot", plot, "With --autoplay: draw the highest stage and log10 of the money over hours to a PNG")
            ->type_name("FILE");
    auto* seedsOption = cli.add_option("--seeds", seeds,
                                       "With --headless --autoplay: play every seed from A to B, each in its own "
                                       "process, and print a summary table")
                            ->type_name("A-B");
    auto* jobsOption =
        cli.add_option("--jobs", jobs, "With --seeds: how many seeds play at once (default: one per core)")->type_name("N");

    std::string exportSave, importSave;
    auto* exportOption = cli.add_option("--export-save", exportSave,
                                        "Write the whole save as one line of text to FILE (to keep it or move it to "
                                        "another machine), then exit; plays nothing")
                             ->type_name("FILE");
    auto* importOption = cli.add_option("--import-save", importSave,
                                        "Replace the save with the save text in FILE (the save as it was is kept beside "
                                        "it as SAVE.before-import), then exit; plays nothing")
                             ->type_name("FILE");

    // --trace-events (docs/events.md): every bus raise as a JSON line.
    std::string traceEvents;
    auto* traceEventsOption = cli.add_option("--trace-events", traceEvents,
                                             "Write every event the game raises (game time, event, payload, listener "
                                             "count) to FILE as JSON Lines")
                                  ->type_name("FILE");

    std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    std::reverse(rest.begin(), rest.end());  // CLI11 takes the arguments last-first
    try {
        cli.parse(rest);
    } catch (const CLI::CallForHelp&) {
        return ParseExit{0, cli.help()};
    } catch (const CLI::ParseError& e) {
        // CLI11 repeats the arguments it could not place, whatever bytes they hold.
        return ParseExit{2, "beamfall: " + PrintableExcerpt(e.what(), 400) + "\n\n" + cli.help()};
    }
    const auto bad = [&cli](const std::string& problem) { return ParseExit{2, "beamfall: " + problem + "\n\n" + cli.help()}; };
    if (*secondsOption) {
        const std::optional<double> value = Seconds(seconds);
        if (!value)
            return bad("--seconds: " + Quoted(seconds) +
                       " is not a number of seconds: give the game time to play in seconds, from 0 to 1000000000 (for "
                       "example 600)");
        if (*value < 0.0 || *value > 1e9)
            return bad("--seconds: " + PrintableExcerpt(seconds) +
                       " is out of range: give the game time to play in seconds, from 0 to 1000000000");
        options.seconds = *value;
    }
    if (*seedOption) {
        std::uint64_t value = 0;
        const char* end = seed.data() + seed.size();
        const auto [stop, problem] = std::from_chars(seed.data(), end, value);
        const bool digits = !seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos;
        if (digits && problem == std::errc::result_out_of_range)
            return bad("--seed: " + PrintableExcerpt(seed) +
                       " is out of range: a seed is a whole number from 0 to 18446744073709551615");
        if (!digits || problem != std::errc() || stop != end)
            return bad("--seed: " + Quoted(seed) + " is not a seed: give a whole number from 0 to 18446744073709551615");
        options.seed = value;
    }
    if (*saveOption) options.savePath = save;
    if (*analyticsOption) options.analyticsPath = analytics;
    if (*configOption) options.configPath = config;
    if (*scriptOption) options.scriptPath = script;
    if (*screenshotOption) options.screenshotPath = screenshot;
    if (*dumpOption) options.interfaceDumpPath = dump;
    if (*autoplayOption) options.autoplay = autoplay;
    if (*reportOption) options.reportPath = report;
    if (*plotOption) options.plotPath = plot;
    if (*exportOption) options.exportSavePath = exportSave;
    if (*importOption) options.importSavePath = importSave;
    if (*traceEventsOption) options.traceEventsPath = traceEvents;  // --trace-events
    for (const auto* path : {&options.savePath, &options.analyticsPath, &options.configPath, &options.scriptPath,
                             &options.screenshotPath, &options.interfaceDumpPath, &options.reportPath, &options.plotPath,
                             &options.exportSavePath, &options.importSavePath, &options.traceEventsPath})
        if (*path && (*path)->empty()) return bad("a file option was given an empty path");

    if (*autoplayOption && autoplay.empty()) return bad("--autoplay needs a strategy, for example --autoplay greedy");
    if (!options.autoplay) {
        if (options.reportPath) return bad("--report needs --autoplay STRATEGY: the report follows the automatic player");
        if (options.plotPath) return bad("--plot needs --autoplay STRATEGY: the plot follows the automatic player");
        if (*seedsOption) return bad("--seeds needs --autoplay STRATEGY: a sweep plays the automatic player");
    }
    if (*jobsOption && !*seedsOption) return bad("--jobs needs --seeds A-B: it says how many seeds play at once");
    if (*seedsOption) {
        const std::optional<AppOptions::SeedRange> range = SeedRangeOf(seeds);
        if (!range)
            return bad("--seeds: " + Quoted(seeds) +
                       " is not a range of seeds: give two whole numbers A-B with A at most B (for example 1-16)");
        if (!options.headless) return bad("--seeds needs --headless: every seed plays headless in its own process");
        if (options.seed) return bad("--seeds and --seed do not go together: a sweep gives every run its seed");
        if (!options.reportPath) return bad("--seeds needs --report STEM.csv: every seed's files are named after it");
        options.seeds = range;
    }
    if (*jobsOption) {
        unsigned value = 0;
        const char* end = jobs.data() + jobs.size();
        const auto [stop, problem] = std::from_chars(jobs.data(), end, value);
        if (jobs.empty() || jobs.find_first_not_of("0123456789") != std::string::npos || problem != std::errc() ||
            stop != end || value < 1 || value > 4096)
            return bad("--jobs: " + Quoted(jobs) + " is not a number of processes: give a whole number from 1 to 4096");
        options.jobs = value;
    }

    if (*atOption) {
        if (!options.screenshotPath) return bad("--at needs --screenshot FILE: it says when that screenshot is taken");
        const std::optional<double> value = Seconds(at);
        if (!value || *value < 0.0)
            return bad("--at: " + Quoted(at) + " is not a time: give the game time in seconds, 0 or more (for example 2.5)");
        options.screenshotAt = *value;
        if (const auto end = options.EndSeconds(); end && *value > *end)
            return bad(fmt::format("--at {} lies past the end of the run at {} s (--seconds{}): the screenshot would never "
                                   "be taken",
                                   PrintableExcerpt(at), *end, options.seconds ? "" : ", 60 by default when headless"));
    }
    if (*nowOption) {
        if (!options.headless) return bad("--now needs --headless: a window keeps the system clock");
        const std::optional<DateTime> moment = ParseDateTime(now);
        if (!moment)
            return bad("--now: " + Quoted(now) +
                       " is not a date-time: give the local date and time with its UTC offset, "
                       "YYYY-MM-DDTHH:MM:SS+HH:MM (for example 2026-03-29T03:00:05+02:00)");
        if (!StaysWithinWritableYears(*moment, options.HeadlessSeconds()))
            return bad(fmt::format("--now: a run of {} s from {} would not stay within the years 0000 to 9999 in every "
                                   "time zone",
                                   options.HeadlessSeconds(), PrintableExcerpt(now)));
        options.now = moment;
    }
    if (options.screenshotPath)
        if (auto problem = ScreenshotFileProblem(*options.screenshotPath))
            return bad("--screenshot: " + PrintableExcerpt(*problem, 1000));
    if (options.interfaceDumpPath)
        if (auto problem = DumpFileProblem(*options.interfaceDumpPath))
            return bad("--dump-interface: " + PrintableExcerpt(*problem, 1000));
    if (options.reportPath)
        if (auto problem = DumpFileProblem(*options.reportPath))
            return bad("--report: " + PrintableExcerpt(*problem, 1000));
    if (options.plotPath)
        if (auto problem = DumpFileProblem(*options.plotPath))
            return bad("--plot: " + PrintableExcerpt(*problem, 1000));
    if (options.exportSavePath && options.importSavePath)
        return bad("--export-save and --import-save do not go together: one run moves the save one way");
    if (options.exportSavePath)
        if (auto problem = DumpFileProblem(*options.exportSavePath))
            return bad("--export-save: " + PrintableExcerpt(*problem, 1000));
    if (options.traceEventsPath && options.seeds)  // --trace-events: one file is one run's
        return bad("--trace-events and --seeds do not go together: trace one seed's run with --seed N");
    if (options.traceEventsPath)  // --trace-events
        if (auto problem = DumpFileProblem(*options.traceEventsPath))
            return bad("--trace-events: " + PrintableExcerpt(*problem, 1000));
    return options;
}

}  // namespace engine
