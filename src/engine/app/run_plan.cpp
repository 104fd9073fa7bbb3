/*
 * Builds the plan of a run in steps: arguments, script, settings, then the save path, analytics
 * path and seed, where a value from the command line wins. A step that fails prints its message
 * and returns an exit code, so the later steps work only with input that was read without error.
 */
#include "engine/app/run_plan.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/app/exit_codes.h"
#include "engine/app/game_hooks.h"
#include "engine/app/program_name.h"
#include "engine/app/quit_request.h"

namespace engine {

namespace {

std::uint64_t FreshSeed() {
    std::random_device device;
    // Each call gives 32 bits: the first fills the upper half of the seed, the second the lower.
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

std::variant<RunPlan, int> PlanRun(const std::vector<std::string>& args, const GameHooks& game) {
    auto parsed = ParseCommandLine(args, game);
    if (auto* exit = std::get_if<ParseExit>(&parsed)) {
        std::fputs(exit->message.c_str(), exit->exitCode == 0 ? stdout : stderr);
        return exit->exitCode;
    }
    RunPlan plan;
    plan.options = std::get<AppOptions>(parsed);
    if (plan.options.scriptPath) {
        // A pipe that keeps the run waiting gives way to SIGTERM and SIGINT (quit_request.h).
        auto loaded = LoadScript(*plan.options.scriptPath, QuitRequested);
        if (const auto* error = std::get_if<ScriptError>(&loaded)) {
            std::fprintf(stderr, "%s\n", error->Text().c_str());
            return kExitUsage;
        }
        plan.script = std::get<Script>(std::move(loaded));
    }
    // Stays empty without --config, so LoadSettings can tell a file the player named from none.
    std::optional<std::filesystem::path> configFile;
    if (plan.options.configPath) configFile = *plan.options.configPath;
    SettingsResult loaded = LoadSettings(ConfigSources{game.dataDir / "defaults.ini", configFile, ProcessEnvironment(),
                                                       ResolvedNames(game, args).config});
    if (const auto* error = std::get_if<ConfigError>(&loaded)) {
        TellProblem(error->Text());
        return kExitUsage;
    }
    plan.settings = std::get<Settings>(std::move(loaded));
    const AppOptions& options = plan.options;
    plan.savePath = options.savePath ? *options.savePath : plan.settings.paths.save.string();
    plan.analyticsPath = options.analyticsPath ? *options.analyticsPath : plan.settings.paths.analytics.string();
    // The optional is tested, not its value, so --seed 0 counts as given.
    plan.seed = options.seed ? *options.seed : FreshSeed();
    return plan;
}

}  // namespace engine
