/*
 * Looks up what a path names from its file status, without opening it, and turns an unsuitable
 * kind into a message for the player. KindAt sorts the path itself, KindProblem words the refusal,
 * and OutputTargetProblem adds a check of the parent folder to OutputKindProblem. InputFileProblem
 * stands apart because it follows links. An empty optional means no objection, and nothing is
 * remembered between calls.
 */
#include "engine/files/file_target.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string Shown(const std::filesystem::path& path) { return path.string(); }

// A name that does not exist passes just as a regular file does, since a write would create it.
std::optional<std::string> KindProblem(const std::filesystem::path& file, std::string_view what) {
    switch (KindAt(file)) {
    case TargetKind::kNothing:
    case TargetKind::kRegular:
        return std::nullopt;
    case TargetKind::kLink:
        return Shown(file) + " is a symbolic link: the game writes only a regular file; name the file itself";
    case TargetKind::kFolder:
        return Shown(file) + " is a folder: name the " + std::string(what) + " to write";
    case TargetKind::kOther:
        return Shown(file) + " is not a regular file (a device, a pipe or a socket): name a " + std::string(what) +
               " to write";
    }
    return std::nullopt;
}

}  // namespace

TargetKind KindAt(const std::filesystem::path& path) {
    struct stat seen {};
    // lstat reports on a link itself; with stat the link test below could never be true.
    if (path.empty() || ::lstat(path.c_str(), &seen) != 0) return TargetKind::kNothing;
    if (S_ISREG(seen.st_mode)) return TargetKind::kRegular;
    if (S_ISLNK(seen.st_mode)) return TargetKind::kLink;
    if (S_ISDIR(seen.st_mode)) return TargetKind::kFolder;
    return TargetKind::kOther;
}

std::optional<std::string> OutputKindProblem(const std::filesystem::path& file, std::string_view what) {
    if (file.empty()) return "the file name is empty";
    return KindProblem(file, what);
}

std::optional<std::string> OutputTargetProblem(const std::filesystem::path& file, std::string_view what) {
    // The file's own kind is judged first, so its message wins over one about the folder.
    if (auto problem = OutputKindProblem(file, what)) return problem;
    // "shots/out.png" gives "shots", while a bare "out.png" gives an empty path.
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty()) return std::nullopt;  // the working directory
    struct stat seen {};
    // stat follows links here, so a link to a folder is accepted as the parent.
    if (::stat(folder.c_str(), &seen) != 0)
        return errno == ENOENT ? "the folder " + Shown(folder) + " does not exist"
                               : "cannot reach the folder " + Shown(folder) + ": " + std::generic_category().message(errno);
    if (!S_ISDIR(seen.st_mode)) return Shown(folder) + " is not a folder";
    return std::nullopt;
}

std::optional<std::string> InputFileProblem(const std::filesystem::path& file, bool pipesToo) {
    if (file.empty()) return "the file name is empty";
    struct stat seen {};
    // A link whose target is gone fails here too, and so counts as missing.
    if (::stat(file.c_str(), &seen) != 0) return std::nullopt;  // missing: the reader says what that means
    if (S_ISREG(seen.st_mode) || (pipesToo && S_ISFIFO(seen.st_mode))) return std::nullopt;
    if (S_ISDIR(seen.st_mode)) return Shown(file) + " is a folder: name the file to read";
    return Shown(file) + (pipesToo ? " is not a regular file or a pipe (a device or a socket): name the file to read"
                                   : " is not a regular file (a device, a pipe or a socket): name the file to read");
}

}  // namespace engine
