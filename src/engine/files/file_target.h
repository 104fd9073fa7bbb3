#pragma once
// What a path names, told before the game writes or reads it: every output of the game replaces
// or appends to only a regular file (or makes a new one), never a link, a device, a pipe, a socket
// or a folder, and every input is read from a regular file. The command line asks these before
// anything runs; the writers (output_file.h) ask again when they write.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What is at a path itself (a link is not followed).
enum class TargetKind {
    kNothing,  // no such name (its folder may be missing too)
    kRegular,  // a regular file
    kLink,     // a symbolic link, to anything or nothing
    kFolder,
    kOther,    // a device, a pipe or a socket
};

// What `path` names, links not followed; kNothing when it cannot be told (an unreadable folder).
[[nodiscard]] TargetKind KindAt(const std::filesystem::path& path);

// Why the game may not write `file`, or nothing when it may as far as can be told now: its folder
// exists and `file` is new or a regular file. `what` names the file in the advice ("file", "PNG
// file"). The words begin with the file's name or its folder's: "out.png is a symbolic link: the
// game writes only a regular file; name the file itself".
[[nodiscard]] std::optional<std::string> OutputTargetProblem(const std::filesystem::path& file,
                                                             std::string_view what = "file");

// As OutputTargetProblem, for a file whose folder the game makes when it is missing (the save, the
// analytics log): only what `file` itself is counts.
[[nodiscard]] std::optional<std::string> OutputKindProblem(const std::filesystem::path& file,
                                                           std::string_view what = "file");

// Why `file` cannot be read as the game reads its inputs, or nothing: it is a regular file
// (through links: reading never replaces anything), or nothing at all (the reader tells what a
// missing file means). With `pipesToo`, a pipe (a FIFO, /dev/stdin from a pipe) is taken as well.
[[nodiscard]] std::optional<std::string> InputFileProblem(const std::filesystem::path& file, bool pipesToo = false);

}  // namespace engine
