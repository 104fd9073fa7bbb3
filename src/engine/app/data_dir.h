#pragma once
// Where a game's data folder is (its defaults.ini, authored records, fonts and sprites). The
// program finds it from where the program itself lies, never from where it was built, so a build
// tree, an installed copy and a copy moved elsewhere all play. The places, in this order:
//
//   1. the folder an environment variable names (BEAMFALL_DATA_DIR for the game), when it is set:
//      then it alone counts, so a wrong override is told rather than quietly passed over;
//   2. <program's folder>/../share/<name>: an installed program, <prefix>/bin/<program>;
//   3. <program's folder>/data: a build tree (the build links build/data to the source's data/).
//
// A folder counts only when it holds the marker file, so an empty or half-copied folder is passed
// over and named, with why, in the error. docs/install.md tells the layout.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/exit_codes.h"
#include "engine/config/settings.h"

namespace engine {

struct DataDirQuery {
    std::string name;                     // the game's folder under share/ ("beamfall")
    std::string overrideVariable;         // the variable that names the folder ("BEAMFALL_DATA_DIR"); empty: none
    std::string marker = "defaults.ini";  // a file every data folder of the game holds
};

// The data folder for `query` of the program at `program` (an absolute path, RunningProgram),
// with `environment` read for the override. nullopt, with `error` set to a sentence listing every
// place tried and why each did not count, when there is none. Reads the file system only.
std::optional<std::filesystem::path> FindDataDir(const DataDirQuery& query, const std::filesystem::path& program,
                                                 const EnvironmentLookup& environment, std::string& error);

// The running program's own file: /proc/self/exe (links resolved), else `argv0` made absolute
// against the working folder (a system without /proc). The browser build has no program file: it
// answers the path its build gives (BEAMFALL_WEB_PROGRAM, /beamfall/beamfall), beside which the
// page's file system holds data/ (docs/web.md).
std::filesystem::path RunningProgram(const std::string& argv0);

}  // namespace engine
