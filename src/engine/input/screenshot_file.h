#pragma once
// Checks a screenshot's file name before a run starts, so that a shot which could never be
// written stops the run at once (exit code 2) instead of failing minutes later, and so that a
// screenshot only ever replaces a regular file.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/files/file_target.h"

namespace engine {

// Why `file` cannot take a screenshot, or nothing when it can as far as can be told now: its
// folder exists, and `file` is either new or a regular file (OutputTargetProblem). A screenshot
// is written beside the file and moved over it, so a link, a device or a pipe of that name would
// be replaced by a plain file: those are refused. Permissions are not checked here: a write that
// fails is reported when it happens.
inline std::optional<std::string> ScreenshotFileProblem(const std::filesystem::path& file) {
    if (KindAt(file) == TargetKind::kLink)
        return file.string() + " is a symbolic link: a screenshot replaces only a regular file; name the file itself";
    return OutputTargetProblem(file, "PNG file");
}

}  // namespace engine
