#pragma once
// The command line of `beamfall`:
//   beamfall [--headless] [--seconds N] [--seed N] [--save FILE] [--analytics FILE] [--config FILE]
//            [--script FILE]

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AppOptions {
    bool headless = false;
    double seconds = 60.0;                 // headless: game time to play before quitting
    std::optional<std::uint64_t> seed;     // none: a fresh seed per run (printed in the summary)
    std::optional<std::string> savePath;   // none: the config's or the default save file
    std::optional<std::string> analyticsPath;
    std::optional<std::string> configPath;  // none: the default config file, if it exists
    std::optional<std::string> scriptPath;  // input script to play (see docs/scripts.md)
};

// What parsing decided when it did not produce options: print `message` to stdout (help) or
// stderr (errors) and exit with `exitCode`.
struct ParseExit {
    int exitCode = 0;  // 0 for --help, 2 for a bad command line
    std::string message;
};

// Parses the command line (argv[0] is the program). Bad arguments give exit code 2 with the
// problem and the usage.
std::variant<AppOptions, ParseExit> ParseCommandLine(const std::vector<std::string>& args);

}  // namespace engine
