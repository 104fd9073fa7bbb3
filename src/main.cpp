// beamfall: the game's entry point. Everything else lives in the engine and the game folders.

#include <string>
#include <vector>

#include "engine/app/app.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return engine::RunApp(args, engine::GameHooks{scenes::RegisterAll, scenes::kIdle, nullptr, BEAMFALL_DATA_DIR});
}
