#include "engine/app/options.h"

#include <cmath>

#include <CLI/CLI.hpp>

namespace engine {

std::variant<AppOptions, ParseExit> ParseCommandLine(const std::vector<std::string>& args) {
    AppOptions options;
    CLI::App cli{"Beamfall: heroes fire lasers into falling balls whose hit points never stop growing.", "beamfall"};
    cli.add_flag("--headless", options.headless, "Play without a window or sound, as fast as the CPU allows");
    cli.add_option("--seconds", options.seconds, "Headless: seconds of game time to play, then quit (default 60)")
        ->check(CLI::NonNegativeNumber);
    std::uint64_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random numbers (default: a new one each run)")
                           ->check(CLI::Validator(
                               [](const std::string& text) {
                                   const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
                                   return digits ? std::string() : std::string("a seed is a whole number of 0 or more");
                               },
                               "", "digits"));
    std::string save, analytics, config, script;
    auto* saveOption = cli.add_option("--save", save, "Save file (SQLite)");
    auto* analyticsOption = cli.add_option("--analytics", analytics, "Analytics log (JSON Lines)");
    auto* configOption = cli.add_option("--config", config, "Config file (key = value lines)");
    auto* scriptOption = cli.add_option("--script", script, "Input script: presses, touches and drags at game times");

    std::vector<std::string> rest(args.size() > 1 ? args.begin() + 1 : args.end(), args.end());
    std::reverse(rest.begin(), rest.end());  // CLI11 takes the arguments last-first
    try {
        cli.parse(rest);
    } catch (const CLI::CallForHelp&) {
        return ParseExit{0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return ParseExit{2, std::string("beamfall: ") + e.what() + "\n\n" + cli.help()};
    }
    if (!std::isfinite(options.seconds) || options.seconds > 1e9) {
        return ParseExit{2, "beamfall: --seconds: give a number of seconds from 0 to 1000000000\n\n" + cli.help()};
    }
    if (*seedOption) options.seed = seed;
    if (*saveOption) options.savePath = save;
    if (*analyticsOption) options.analyticsPath = analytics;
    if (*configOption) options.configPath = config;
    if (*scriptOption) options.scriptPath = script;
    for (const auto* path : {&options.savePath, &options.analyticsPath, &options.configPath, &options.scriptPath})
        if (*path && (*path)->empty()) return ParseExit{2, "beamfall: a file option was given an empty path\n\n" + cli.help()};
    return options;
}

}  // namespace engine
