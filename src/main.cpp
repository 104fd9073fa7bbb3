// beamfall: the game's entry point. Everything else lives in the engine and the game folders.

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "scenes/looks.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    const std::filesystem::path dataDir = BEAMFALL_DATA_DIR;
    engine::GameHooks hooks;
    hooks.registerScenes = [dataDir](engine::Engine& engine) { scenes::RegisterAll(engine, dataDir); };
    hooks.registerLooks = scenes::RegisterLooks;
    hooks.firstScene = scenes::kIdle;
    hooks.summary = scenes::Summary;
    hooks.dataDir = dataDir;
    hooks.description = "Beamfall: heroes fire lasers into falling balls whose hit points never stop growing.";
    return engine::RunApp(args, hooks);
}
