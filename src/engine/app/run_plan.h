#pragma once
// What a run is made of once the command line, the script and the settings are read: the plan
// the later phases follow. Nothing is opened or written while planning.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/app/options.h"
#include "engine/config/settings.h"
#include "engine/input/script.h"

namespace engine {

struct GameHooks;

struct RunPlan {
    AppOptions options;
    std::optional<Script> script;  // the --script to play, read and checked
    Settings settings;
    std::string savePath;       // --save, else the settings'
    std::string analyticsPath;  // --analytics, else the settings'
    std::uint64_t seed = 0;     // --seed, else a fresh one

    // True when the run moves the save (--export-save, --import-save) instead of playing.
    [[nodiscard]] bool MovesSave() const { return options.exportSavePath || options.importSavePath; }
};

// Reads the command line (with the game's options), the script and the settings (under the
// game's names), in that order. The exit code instead (0 after --help, 2 for a bad one), its
// message printed, when one of them stops the run: a bad script or config stops it before
// anything is read or written.
std::variant<RunPlan, int> PlanRun(const std::vector<std::string>& args, const GameHooks& game);

}  // namespace engine
