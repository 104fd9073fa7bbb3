#pragma once
// Checks a screenshot's file name before a run starts, so that a shot which could never be
// written stops the run at once (exit code 2) instead of failing minutes later.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace engine {

// Why `file` cannot take a screenshot ("the folder out/shots does not exist"), or nothing when
// it can as far as can be told now (its folder exists; a relative name counts from the working
// directory). Permissions are not checked here: a write that fails is reported when it happens.
inline std::optional<std::string> ScreenshotFileProblem(const std::filesystem::path& file) {
    if (file.empty()) return "the file name is empty";
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return file.string() + " is a folder: name the PNG file to write";
    const std::filesystem::path folder = file.parent_path();
    if (folder.empty()) return std::nullopt;  // the working directory
    if (!std::filesystem::exists(folder, error)) return "the folder " + folder.string() + " does not exist";
    if (!std::filesystem::is_directory(folder, error)) return folder.string() + " is not a folder";
    return std::nullopt;
}

}  // namespace engine
