// beamfall: the game's entry point. Everything else lives in the engine and the game folders.

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "autoplay/install.h"
#include "autoplay/options.h"
#include "autoplay/sweep.h"
#include "core/save_summary.h"
#include "engine/app/app.h"
#include "engine/app/data_dir.h"
#include "engine/app/options.h"
#include "scenes/looks.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const engine::GameNames names{.title = "Beamfall",
                                  .program = "beamfall",
                                  .config = {.folder = "beamfall", .environmentPrefix = "BEAMFALL_"}};
    // The data lies beside the program (installed or in its build tree), wherever that was put.
    std::string dataError;
    const engine::DataDirQuery data{names.config.folder, names.config.environmentPrefix + "DATA_DIR"};
    const std::filesystem::path program = engine::RunningProgram(args.empty() ? "" : args[0]);
    const auto found = engine::FindDataDir(data, program, engine::ProcessEnvironment(), dataError);
    if (!found) {
        std::fprintf(stderr, "%s: %s\n", names.program.c_str(), dataError.c_str());
        return engine::kExitNoDataDir;
    }
    const std::filesystem::path dataDir = *found;
    engine::GameHooks hooks;
    hooks.names = names;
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
