// beamfall: the game's entry point. Everything else lives in the engine and the game folders.

#include <string>
#include <variant>
#include <vector>

#include "autoplay/install.h"
#include "autoplay/options.h"
#include "autoplay/sweep.h"
#include "core/save_summary.h"
#include "engine/app/app.h"
#include "engine/app/options.h"
#include "scenes/looks.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const std::filesystem::path dataDir = BEAMFALL_DATA_DIR;
    engine::GameHooks hooks;
    hooks.names = {.title = "Beamfall",
                   .program = "beamfall",
                   .config = {.folder = "beamfall", .environmentPrefix = "BEAMFALL_"}};
    hooks.registerScenes = [dataDir](engine::Engine& engine) { scenes::RegisterAll(engine, dataDir); };
    hooks.registerLooks = scenes::RegisterLooks;
    hooks.firstScene = scenes::kIdle;
    hooks.summary = scenes::Summary;
    hooks.dataDir = dataDir;
    hooks.describeSave = DescribeSave;
    hooks.description = "Beamfall: heroes fire lasers into falling balls whose hit points never stop growing.";
    autoplay::Options autoplayOptions;
    autoplay::AddTo(hooks, autoplayOptions);
    // A sweep plays no game of its own: it runs one process of this program per seed.
    const auto parsed = engine::ParseCommandLine(args, hooks);
    if (const auto* options = std::get_if<engine::AppOptions>(&parsed); options != nullptr && autoplayOptions.seeds)
        return autoplay::RunSweep(args, *options, autoplayOptions);
    return engine::RunApp(args, hooks);
}
