/*
 * Turns the player's options into objects living in the engine. AddTo registers two callbacks that
 * share one Options: readOptions fills it at a parse, and prepareRun reads it later to call
 * Install. Install creates the player and, when a path was given, a recorder on an object of its
 * own.
 */
#include "autoplay/install.h"

#include "autoplay/auto_player.h"
#include "autoplay/options.h"
#include "autoplay/report.h"
#include "autoplay/strategy.h"
#include "engine/app/game_hooks.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/script.h"

namespace autoplay {

std::optional<Installed> Install(engine::Engine& engine, engine::InputSystem& input, const std::string& strategy,
                                 const std::filesystem::path& reportPath, const std::filesystem::path& plotPath,
                                 std::string& error) {
    // Made before any object is created, so an unknown name returns with the engine unchanged.
    std::unique_ptr<Strategy> chosen = MakeStrategy(strategy);
    if (!chosen) {
        std::string known;
        for (const std::string& name : StrategyNames()) known += (known.empty() ? "" : ", ") + name;
        error = "--autoplay: \"" + engine::PrintableExcerpt(strategy) + "\" is not a strategy: give one of " + known;
        return std::nullopt;
    }
    Installed made;
    engine::GameObject& playerObject = engine.CreateObject("AutoPlayer");
    playerObject.MarkSurviveSceneLoads();
    made.player = &playerObject.AddComponent<AutoPlayer>();
    made.player->Setup(input, std::move(chosen));
    // One recorder serves both outputs, and an empty path turns that output off. Recorder::OnStart
    // reads reportPath, so the paths must be set before it runs.
    if (!reportPath.empty() || !plotPath.empty()) {
        engine::GameObject& recorderObject = engine.CreateObject("BalanceReport");
        recorderObject.MarkSurviveSceneLoads();
        made.recorder = &recorderObject.AddComponent<Recorder>();
        made.recorder->reportPath = reportPath;
        made.recorder->plotPath = plotPath;
    }
    return made;
}

void AddTo(engine::GameHooks& hooks, Options& options) {
    for (engine::GameOption& option : CommandLineOptions()) hooks.options.push_back(std::move(option));
    hooks.readOptions = [&options](const engine::GameArguments& given, const engine::AppOptions& app) {
        return Read(given, app, options);
    };
    // Options is read when the run is prepared, not when the hook is set, so the values are those
    // of the latest Read.
    hooks.prepareRun = [&options](engine::Engine& engine, engine::InputSystem& input) {
        std::string error;
        if (options.strategy)
            Install(engine, input, *options.strategy, options.reportPath.value_or(""), options.plotPath.value_or(""), error);
        // Empty when no strategy was given or Install succeeded. Install's result can be dropped
        // because the engine owns the objects.
        return error;
    };
}

}  // namespace autoplay
