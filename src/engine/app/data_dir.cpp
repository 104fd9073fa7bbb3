#include "engine/app/data_dir.h"

#include <system_error>
#include <vector>

#include "engine/core/printable.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A path as a message shows it (docs/command-line.md: file names are cut at 400 characters).
std::string Shown(const fs::path& path) { return PrintableExcerpt(path.string(), 400); }

// Why `folder` is not a data folder, or "" when it is one.
std::string WhyNot(const fs::path& folder, const std::string& marker) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) return "no such folder";
    if (!fs::is_directory(status)) return "not a folder";
    if (!fs::is_regular_file(folder / marker, ec)) return "holds no " + marker;
    return {};
}

// `path` with its "." and ".." steps resolved as far as the file system allows, so messages and
// the game's log name the folder as a player would find it.
fs::path Tidy(const fs::path& path) {
    std::error_code ec;
    fs::path tidy = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : tidy;
}

}  // namespace

std::optional<fs::path> FindDataDir(const DataDirQuery& query, const fs::path& program, const EnvironmentLookup& environment,
                                    std::string& error) {
    if (!query.overrideVariable.empty() && environment) {
        if (const std::optional<std::string> named = environment(query.overrideVariable)) {
            std::error_code ec;
            const fs::path folder = Tidy(fs::absolute(*named, ec));
            const std::string why = named->empty() ? "it is empty" : WhyNot(folder, query.marker);
            if (why.empty()) return folder;
            error = query.overrideVariable + "=" + Shown(*named) + " is no data folder (" + why + "): name the folder that holds " +
                    query.marker + ", or unset " + query.overrideVariable;
            return std::nullopt;
        }
    }
    const fs::path bin = program.parent_path();
    const std::vector<fs::path> places{Tidy(bin / ".." / "share" / query.name), Tidy(bin / "data")};
    std::string tried;
    for (const fs::path& place : places) {
        const std::string why = WhyNot(place, query.marker);
        if (why.empty()) return place;
        tried += (tried.empty() ? "" : ", ") + Shown(place) + " (" + why + ")";
    }
    error = "the game's data folder was not found beside the program " + Shown(program) + ": looked in " + tried +
            ". Install the game again (cmake --install, or its package)" +
            (query.overrideVariable.empty() ? "" : ", or name the folder with " + query.overrideVariable);
    return std::nullopt;
}

fs::path RunningProgram([[maybe_unused]] const std::string& argv0) {
#ifdef BEAMFALL_WEB_PROGRAM
    // The page has no /proc/self/exe and its argv[0] names no file of its own file system (under
    // node it is the host's path of the script): the build preloads the data beside this path.
    return BEAMFALL_WEB_PROGRAM;
#endif
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute()) return self;
    return Tidy(fs::absolute(argv0, ec));
}

}  // namespace engine
