// The command line (engine/app/options.h), from any arguments.
//
// The input is split at NUL bytes into the arguments after the program's name. Parsing never
// crashes or throws; it ends with options, with the help (exit code 0) or with exit code 2 and a
// first line fit for a terminal (no control characters, never a flood). Options that parse hold
// what the run can do (a time within its bounds, a screenshot time within the run, a start
// moment only when headless), and given back as arguments they parse to the same options.
//
// Parsing looks at the file system (a screenshot's folder must exist), never writes to it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/app/game_hooks.h"
#include "engine/app/options.h"
#include "fuzz_check.h"

namespace {

using engine::AppOptions;

// The engine's options only, under the game's program name.
engine::GameHooks Game() {
    engine::GameHooks game;
    game.names.program = "beamfall";
    game.description = "Beamfall, fuzzed";
    return game;
}

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The arguments that ask for `o`.
std::vector<std::string> Arguments(const AppOptions& o) {
    std::vector<std::string> args = {"beamfall"};
    // "--option=value", so that a value that starts with "-" is not taken for an option.
    const auto add = [&](const char* option, const std::string& value) { args.push_back(std::string(option) + "=" + value); };
    if (o.headless) args.push_back("--headless");
    if (o.seconds) add("--seconds", Number(*o.seconds));
    if (o.seed) add("--seed", std::to_string(*o.seed));
    if (o.savePath) add("--save", *o.savePath);
    if (o.analyticsPath) add("--analytics", *o.analyticsPath);
    if (o.configPath) add("--config", *o.configPath);
    if (o.scriptPath) add("--script", *o.scriptPath);
    if (o.screenshotPath) add("--screenshot", *o.screenshotPath);
    if (o.screenshotAt) add("--at", Number(*o.screenshotAt));
    if (o.now) add("--now", engine::FormatDateTime(*o.now));
    if (o.interfaceDumpPath) add("--dump-interface", *o.interfaceDumpPath);
    return args;
}

bool Same(const AppOptions& a, const AppOptions& b) {
    return a.headless == b.headless && a.seconds == b.seconds && a.seed == b.seed && a.savePath == b.savePath &&
           a.analyticsPath == b.analyticsPath && a.configPath == b.configPath && a.scriptPath == b.scriptPath &&
           a.screenshotPath == b.screenshotPath && a.screenshotAt == b.screenshotAt && a.now == b.now &&
           a.interfaceDumpPath == b.interfaceDumpPath;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args = {"beamfall"};
    std::size_t begin = 0;
    while (begin <= input.size() && args.size() < 40) {
        std::size_t end = input.find('\0', begin);
        if (end == std::string_view::npos) end = input.size();
        args.emplace_back(input.substr(begin, end - begin));
        begin = end + 1;
    }
    static const engine::GameHooks game = Game();
    const auto parsed = engine::ParseCommandLine(args, game);
    if (const auto* exit = std::get_if<engine::ParseExit>(&parsed)) {
        fuzz::Check(exit->exitCode == 0 || exit->exitCode == 2, "exit code 0 (help) or 2", input);
        if (exit->exitCode == 2) {
            const std::string first = exit->message.substr(0, exit->message.find('\n'));
            fuzz::Check(first.rfind("beamfall: ", 0) == 0, "the problem starts the message", first);
            fuzz::Check(fuzz::Printable(first), "the problem holds no control character", first);
            fuzz::Check(first.size() < 1500, "the problem is short", first);
        }
        return 0;
    }
    const AppOptions& o = std::get<AppOptions>(parsed);
    if (o.seconds) fuzz::Check(*o.seconds >= 0.0 && *o.seconds <= 1e9, "--seconds within 0 to 1000000000", input);
    if (o.screenshotAt) {
        fuzz::Check(o.screenshotPath.has_value() && *o.screenshotAt >= 0.0, "--at with a screenshot", input);
        if (const auto end = o.EndSeconds()) fuzz::Check(*o.screenshotAt <= *end, "--at within the run", input);
    }
    if (o.now) fuzz::Check(o.headless, "--now only headless", input);
    for (const auto* path : {&o.savePath, &o.analyticsPath, &o.configPath, &o.scriptPath, &o.screenshotPath,
                             &o.interfaceDumpPath})
        fuzz::Check(!*path || !(*path)->empty(), "no empty path", input);

    const auto again = engine::ParseCommandLine(Arguments(o), game);
    fuzz::Check(std::holds_alternative<AppOptions>(again), "the options given back parse", input);
    fuzz::Check(Same(std::get<AppOptions>(again), o), "to the same options", input);
    return 0;
}
