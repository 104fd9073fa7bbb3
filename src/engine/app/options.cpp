/*
 * Turns the argument list into checked AppOptions, or into a ParseExit with the text to show and
 * the exit code. CLI11 sorts the arguments into local strings; ParseCommandLine then converts the
 * numbers and times itself and returns at the first problem it meets. The order of the checks
 * matters: the paths are stored before the times are read, because --at needs screenshotPath, and
 * both --at and --now need the run length that --seconds has set. The files are looked at next,
 * and the game's own reader comes last, so it sees options that have passed the engine's checks.
 */
#include "engine/app/options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/app/game_hooks.h"
#include "engine/files/file_target.h"
#include "engine/input/screenshot_file.h"
#include "engine/input/script.h"

namespace engine {

namespace {

// A run's moments must be writable as date-time text in whatever zone the machine keeps, and
// zones lie within 18 hours of UTC.
bool StaysWithinWritableYears(const DateTime& start, double runSeconds) {
    // Midnight at the start of year 0000 in a zone 18 hours behind UTC is 18:00:00 UTC, so an
    // earlier start could fall before year 0000 there.
    static const std::int64_t earliest = ParseDateTime("0000-01-01T18:00:00+00:00")->unixSeconds;
    // The other end: 9999-12-31T23:59:59 in a zone 18 hours ahead is 05:59:59 UTC on that day.
    static const std::int64_t latest = ParseDateTime("9999-12-31T05:59:59+00:00")->unixSeconds;
    // Part of a second counts as a whole one, so 2.5 s adds 3. The cast cannot overflow, because
    // the run length passed in is the default 60 or a --seconds value already held to 1e9.
    return start.unixSeconds >= earliest &&
           start.unixSeconds + static_cast<std::int64_t>(std::ceil(runSeconds)) <= latest;
}

// A number of seconds in plain decimal form ("2", "2.5", "1e3"): no sign but "-", no hex, no
// unit, nothing around it. CLI11's and the C library's readers take "0x10" as 16.
std::optional<double> Seconds(const std::string& text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    // The general format knows no hex prefix: "0x10" is read as 0 and stops at the "x", so stop
    // differs from end and the text is refused. Leading spaces and a "+" are not skipped either.
    const auto [stop, problem] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars reads "inf" and "nan" as numbers, so only the isfinite test refuses them. "1e999"
    // fails with an out-of-range error, and "2s" by the text left over. A negative number passes:
    // the caller must check the sign.
    if (text.empty() || problem != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

// No value means the option was not given; an option given with an empty text comes back as an
// empty string.
std::optional<std::string> GameArguments::Value(std::string_view name) const {
    const auto found = given_.find(name);
    if (found == given_.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> OutputFileProblem(const std::string& file) { return OutputTargetProblem(file); }

namespace {

// The save is read and written where it stands (SQLite writes its journal beside the file it
// names), and its folder is made when missing: a regular file or nothing, or a link that names a
// regular file. A device, a pipe, a socket or a folder would take the save's companions
// (FILE.lock, FILE-journal) beside it.
std::optional<std::string> SaveFileProblem(const std::string& file) {
    // Links are handled first because is_regular_file follows them: a link to a folder, or to
    // nothing, is refused. The overload with an error code returns false instead of throwing when
    // the target cannot be examined.
    if (KindAt(file) == TargetKind::kLink) {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return std::nullopt;
        return file + " is a symbolic link that names no regular file: name the save file itself";
    }
    return OutputKindProblem(file, "save file");
}

}  // namespace

// The quotes let the player see an argument that is empty or only blanks.
std::string QuotedArgument(const std::string& text) { return "\"" + PrintableExcerpt(text) + "\""; }

std::variant<AppOptions, ParseExit> ParseCommandLine(const std::vector<std::string>& args, const GameHooks& game) {
    AppOptions options;
    const GameNames names = ResolvedNames(game, args);
    CLI::App cli{game.description, names.program};
    cli.add_flag("--headless", options.headless, "Play without a window or sound, as fast as the CPU allows");
    // Numbers are read as text and checked by hand, so that every bad one gets a message of the
    // game's own and nothing is converted loosely.
    std::string seconds;
    // The Option pointers are kept because each one tests true when its option was given. The
    // bound string alone cannot tell an absent option from one given an empty text.
    auto* secondsOption =
        cli.add_option("--seconds", seconds,
                       "Seconds of game time to play, then quit (saving), from 0 to 1000000000. Headless default 60; "
                       "a window without it plays until closed")
            ->type_name("SECONDS");
    std::string seed;
    auto* seedOption =
        cli.add_option("--seed", seed, "Seed of the random numbers, 0 to 18446744073709551615 (default: a new one each run)")
            ->type_name("N");
    // CLI11 keeps a reference to each bound string and fills it during parse, so these must stay
    // in scope until then.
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

    // The game's options, after the engine's in --help; their texts go to the game as given.
    std::vector<std::string> gameValues(game.options.size());
    std::vector<CLI::Option*> gameOptions;
    // gameValues already has its full size and must not grow from here on: CLI11 holds references
    // to its elements, and a reallocation would leave them dangling. gameOptions, gameValues and
    // game.options share one index, which the end of this function relies on.
    for (std::size_t i = 0; i < game.options.size(); ++i) {
        const GameOption& option = game.options[i];
        // A game's option name must differ from the engine's names above, since CLI11 throws when
        // a name is added twice.
        gameOptions.push_back(cli.add_option(option.name, gameValues[i], option.help)->type_name(option.valueName));
    }

    // Drops the program name. The size test covers an empty args, where begin() + 1 would lie past
    // the end. For example {"game", "--seed", "7"} becomes {"--seed", "7"} here and {"7",
    // "--seed"} after the reverse.
    std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    std::reverse(rest.begin(), rest.end());  // CLI11 takes the arguments last-first
    // CallForHelp derives from ParseError, so its handler must stand first; otherwise --help would
    // end with code 2 and an error message.
    try {
        cli.parse(rest);
    } catch (const CLI::CallForHelp&) {
        return ParseExit{0, cli.help()};
    } catch (const CLI::ParseError& e) {
        // CLI11 repeats the arguments it could not place, whatever bytes they hold.
        return ParseExit{2, names.program + ": " + PrintableExcerpt(e.what(), 400) + "\n\n" + cli.help()};
    }
    // Gives problems found after the parse the same form and exit code as a syntax error: the
    // program's name, the problem, then the usage.
    const auto bad = [&cli, &names](const std::string& problem) {
        return ParseExit{2, names.program + ": " + problem + "\n\n" + cli.help()};
    };
    if (*secondsOption) {
        const std::optional<double> value = Seconds(seconds);
        if (!value)
            return bad("--seconds: " + QuotedArgument(seconds) +
                       " is not a number of seconds: give the game time to play in seconds, from 0 to 1000000000 (for "
                       "example 600)");
        // "-1" and "1e10" are numbers and end here, while "1e999" does not fit a double and has
        // already had the message above.
        if (*value < 0.0 || *value > 1e9)
            return bad("--seconds: " + PrintableExcerpt(seconds) +
                       " is out of range: give the game time to play in seconds, from 0 to 1000000000");
        options.seconds = *value;
    }
    if (*seedOption) {
        std::uint64_t value = 0;
        const char* end = seed.data() + seed.size();
        const auto [stop, problem] = std::from_chars(seed.data(), end, value);
        // The digits are checked apart from the conversion, because from_chars also reports out of
        // range for a long number with letters after it. So 18446744073709551616 is told as out of
        // range, but the same digits followed by "x" as not a seed.
        const bool digits = !seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos;
        if (digits && problem == std::errc::result_out_of_range)
            return bad("--seed: " + PrintableExcerpt(seed) +
                       " is out of range: a seed is a whole number from 0 to 18446744073709551615");
        if (!digits || problem != std::errc() || stop != end)
            return bad("--seed: " + QuotedArgument(seed) + " is not a seed: give a whole number from 0 to 18446744073709551615");
        options.seed = value;
    }
    // Only options that were given are stored, so an empty optional keeps meaning that the default
    // applies.
    if (*saveOption) options.savePath = save;
    if (*analyticsOption) options.analyticsPath = analytics;
    if (*configOption) options.configPath = config;
    if (*scriptOption) options.scriptPath = script;
    if (*screenshotOption) options.screenshotPath = screenshot;
    if (*dumpOption) options.interfaceDumpPath = dump;
    if (*exportOption) options.exportSavePath = exportSave;
    if (*importOption) options.importSavePath = importSave;
    if (*traceEventsOption) options.traceEventsPath = traceEvents;
    // Refuses an empty path, as in --save "", for all the engine's path options before one is
    // examined. The game's own options are not covered here: its reader gets them even when empty.
    for (const auto* path : {&options.savePath, &options.analyticsPath, &options.configPath, &options.scriptPath,
                             &options.screenshotPath, &options.interfaceDumpPath, &options.exportSavePath,
                             &options.importSavePath, &options.traceEventsPath})
        if (*path && (*path)->empty()) return bad("a file option was given an empty path");

    if (*atOption) {
        if (!options.screenshotPath) return bad("--at needs --screenshot FILE: it says when that screenshot is taken");
        const std::optional<double> value = Seconds(at);
        // Seconds already refuses "nan" but lets "-1" through, so the sign is tested here.
        if (!value || *value < 0.0)
            return bad("--at: " + QuotedArgument(at) + " is not a time: give the game time in seconds, 0 or more (for example 2.5)");
        options.screenshotAt = *value;
        // EndSeconds has no value for a window without --seconds, and then no time is too late. A
        // headless run without --seconds ends at 60, so --at 60 is accepted and --at 61 refused.
        if (const auto end = options.EndSeconds(); end && *value > *end)
            return bad(fmt::format("--at {} lies past the end of the run at {} s (--seconds{}): the screenshot would never "
                                   "be taken",
                                   PrintableExcerpt(at), *end, options.seconds ? "" : ", 60 by default when headless"));
    }
    if (*nowOption) {
        if (!options.headless) return bad("--now needs --headless: a window keeps the system clock");
        const std::optional<DateTime> moment = ParseDateTime(now);
        if (!moment)
            return bad("--now: " + QuotedArgument(now) +
                       " is not a date-time: give the local date and time with its UTC offset, "
                       "YYYY-MM-DDTHH:MM:SS+HH:MM (for example 2026-03-29T03:00:05+02:00)");
        // With the default 60 s, a start at 9999-12-31T05:59:00+00:00 would end at 06:00:00, one
        // second past the limit, and is refused; with --seconds 59 it passes.
        if (!StaysWithinWritableYears(*moment, options.HeadlessSeconds()))
            return bad(fmt::format("--now: a run of {} s from {} would not stay within the years 0000 to 9999 in every "
                                   "time zone",
                                   options.HeadlessSeconds(), PrintableExcerpt(now)));
        options.now = moment;
    }
    // Every file an option names is looked at before anything runs: the game writes only a regular
    // file or a new one, and reads only a regular file (a script from a pipe too).
    if (options.savePath)
        if (auto problem = SaveFileProblem(*options.savePath)) return bad("--save: " + PrintableExcerpt(*problem, 1000));
    if (options.analyticsPath)
        if (auto problem = OutputKindProblem(*options.analyticsPath))
            return bad("--analytics: " + PrintableExcerpt(*problem, 1000));
    if (options.configPath)
        if (auto problem = InputFileProblem(*options.configPath))
            return bad("--config: " + PrintableExcerpt(*problem, 1000));
    // The script is the one input checked with true, since it may come from a pipe.
    if (options.scriptPath)
        if (auto problem = InputFileProblem(*options.scriptPath, true))
            return bad("--script: " + PrintableExcerpt(*problem, 1000));
    if (options.importSavePath)
        if (auto problem = InputFileProblem(*options.importSavePath))
            return bad("--import-save: " + PrintableExcerpt(*problem, 1000));
    if (options.screenshotPath)
        if (auto problem = ScreenshotFileProblem(*options.screenshotPath))
            return bad("--screenshot: " + PrintableExcerpt(*problem, 1000));
    if (options.interfaceDumpPath)
        if (auto problem = OutputFileProblem(*options.interfaceDumpPath))
            return bad("--dump-interface: " + PrintableExcerpt(*problem, 1000));
    // RunPlan::MovesSave is true for either option, so a run given both would have no single
    // direction.
    if (options.exportSavePath && options.importSavePath)
        return bad("--export-save and --import-save do not go together: one run moves the save one way");
    if (options.exportSavePath)
        if (auto problem = OutputFileProblem(*options.exportSavePath))
            return bad("--export-save: " + PrintableExcerpt(*problem, 1000));
    if (options.traceEventsPath)
        if (auto problem = OutputFileProblem(*options.traceEventsPath))
            return bad("--trace-events: " + PrintableExcerpt(*problem, 1000));
    // A game may leave readOptions unset; its values are then not passed on.
    if (game.readOptions) {
        GameArguments given;
        // Only options that were given are set, so Value returns nothing for the rest and the game
        // can apply its own defaults.
        for (std::size_t i = 0; i < gameOptions.size(); ++i)
            if (*gameOptions[i]) given.Set(game.options[i].name, gameValues[i]);
        // An empty text means the game found no problem. Any other text ends the parse like the
        // engine's own errors, so it needs no program name or usage in it.
        if (const std::string problem = game.readOptions(given, options); !problem.empty()) return bad(problem);
    }
    return options;
}

}  // namespace engine
