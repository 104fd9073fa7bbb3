#pragma once
// The engine's command line (every option, its checks and the exit codes: docs/command-line.md),
// with the game's own options after it (game_options.h):
//   PROGRAM [--headless] [--seconds N] [--seed N] [--save FILE] [--analytics FILE] [--config FILE]
//           [--screenshot FILE [--at SECONDS]] [--script FILE] [--now DATE-TIME]
//           [--dump-interface FILE] [--trace-events FILE] [the game's options]
//   PROGRAM --export-save FILE | --import-save FILE  [--save FILE] [--config FILE]

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/datetime.h"

namespace engine {

struct GameHooks;

struct AppOptions {
    static constexpr double kDefaultHeadlessSeconds = 60.0;

    bool headless = false;
    // Game time to play before the quit step. None: headless plays kDefaultHeadlessSeconds, a
    // window plays until it is closed.
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;     // none: a fresh seed per run (printed in the summary)
    std::optional<std::string> savePath;   // none: the config's or the default save file
    std::optional<std::string> analyticsPath;
    std::optional<std::string> configPath;  // none: the default config file, if it exists
    std::optional<std::string> scriptPath;  // input script to play (see docs/scripts.md)
    std::optional<std::string> screenshotPath;  // PNG of one frame; its folder exists
    // When the screenshot is taken (seconds of game time). None: headless the last frame of the
    // run, windowed the first frame drawn. Only set together with screenshotPath.
    std::optional<double> screenshotAt;
    // The wall-clock moment a headless run starts at; its clock then moves with the frames
    // played. None: the real moment. Only set together with headless.
    std::optional<DateTime> now;
    // The JSON Lines file every interface element is written to once the quit step has run
    // (app/interface_dump.h); its folder exists.
    std::optional<std::string> interfaceDumpPath;
    // The save moved as text instead of a run: written to this file (its folder exists), or read
    // from this file into the save. At most one of the two.
    std::optional<std::string> exportSavePath;
    std::optional<std::string> importSavePath;
    // Every raise of the game's event bus written to this file as JSON Lines (its folder exists).
    std::optional<std::string> traceEventsPath;

    // The game time a headless run plays.
    [[nodiscard]] double HeadlessSeconds() const { return seconds.value_or(kDefaultHeadlessSeconds); }
    // The game time after which the run quits by itself, if it does.
    [[nodiscard]] std::optional<double> EndSeconds() const {
        return headless ? std::optional<double>(HeadlessSeconds()) : seconds;
    }
};

// What parsing decided when it did not produce options: print `message` to stdout (help) or
// stderr (errors) and exit with `exitCode`.
struct ParseExit {
    int exitCode = 0;  // 0 for --help, 2 for a bad command line
    std::string message;
};

// Parses the command line (argv[0] is the program) with the game's options and words (its
// program name, which begins every message, its description, the first line of --help). Bad
// arguments give exit code 2 with the problem and the usage. Besides the syntax it checks what
// can be known before the run starts: that a screenshot's folder exists and that its time lies
// within the run, that --now is a date-time given to a headless run and that the run stays within
// the years the date-time text can write, that the interface dump's and the event trace's folders
// exist, that --export-save (whose folder exists) and --import-save are not given together; then the game
// reads and checks its own options (GameHooks::readOptions), and a problem it finds is told the
// same way.
std::variant<AppOptions, ParseExit> ParseCommandLine(const std::vector<std::string>& args, const GameHooks& game);

}  // namespace engine
