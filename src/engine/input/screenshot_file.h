#pragma once
// Checks a screenshot's file name before a run starts, so that a shot which could never be
// written stops the run at once (exit code 2) instead of failing minutes later, and so that a
// screenshot only ever replaces a regular file.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

// Why nothing could be written to `file` because of its folder ("the folder out/shots does not
// exist", "out is not a folder"), or nothing when its folder exists (a relative name counts from
// the working directory; no folder is the working directory).
inline std::optional<std::string> FolderProblem(const std::filesystem::path& file) {
    if (file.empty()) return "the file name is empty";
    std::error_code error;
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty()) return std::nullopt;  // the working directory
    if (!std::filesystem::exists(folder, error)) return "the folder " + folder.string() + " does not exist";
    if (!std::filesystem::is_directory(folder, error)) return folder.string() + " is not a folder";
    return std::nullopt;
}

// Why `file` cannot take a screenshot, or nothing when it can as far as can be told now: its
// folder exists, and `file` is either new or a regular file. A screenshot is written beside the
// file and moved over it, so a link, a device or a pipe of that name would be replaced by a plain
// file: those are refused. Permissions are not checked here: a write that fails is reported when
// it happens.
inline std::optional<std::string> ScreenshotFileProblem(const std::filesystem::path& file) {
    if (file.empty()) return "the file name is empty";
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return file.string() + " is a folder: name the PNG file to write";
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
    if (std::filesystem::is_symlink(status))
        return file.string() + " is a symbolic link: a screenshot replaces only a regular file; name the file itself";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return file.string() + " is not a regular file (a device, a pipe or a socket): name a PNG file to write";
    return FolderProblem(file);
}

}  // namespace engine
