#pragma once
// The interface as a list of its elements, for script authors and tools (--dump-interface).
//
// An interface element is an object with a RectTransform on a canvas (the canvas's object
// included when it has one). The list holds hidden elements too, so a script author sees the
// paths of popups and panels that are not open yet; objects being destroyed are left out, as
// Engine::Find leaves them out. The file form is JSON Lines, one element a line, keys in this
// order:
//   {"path":"Canvas/SafeArea/Strip/Next","rect":{"x":850.0,"y":35.0,"width":144.0,"height":144.0},
//    "shown":true,"interactable":true}
// "interactable" only for an element with a Button. docs/command-line.md tells the option.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/visual/rect.h"

namespace engine {

class Engine;
struct AppOptions;

// One interface element as the dump lists it.
struct InterfaceElement {
    std::string path;                  // the object's path from its root, as a script's `press PATH` takes it
    Rect rect;                         // its rectangle in screen pixels, placed as the pointer routing places it
    bool shown = false;                // it and all its parents are active
    std::optional<bool> interactable;  // with a Button: whether the button takes clicks; else nothing
};

// Every interface element of `engine` now, in tree order: roots in creation order, each followed
// by its subtree, a parent before its children and earlier siblings first. Read-only.
[[nodiscard]] std::vector<InterfaceElement> ListInterface(const Engine& engine);

// `element` as one line of JSON, without the line end (the form in the comment above). Lengths
// are written as the shortest decimals that read back as the same float.
[[nodiscard]] std::string InterfaceElementJson(const InterfaceElement& element);

// Writes ListInterface(engine) to `file` as JSON Lines, whole, replacing only a regular file or
// nothing (engine/files/output_file.h). Returns how many elements were written, or nothing, with
// `error` set to why, when the file cannot be written (it is then as it was).
std::optional<std::size_t> WriteInterfaceDump(const Engine& engine, const std::filesystem::path& file, std::string& error);

// What became of the interface dump of a run (--dump-interface).
struct InterfaceDump {
    std::optional<std::filesystem::path> file;  // none: not asked for
    std::size_t elements = 0;
    bool failed = false;

    // Words about the dump for the headless summary (empty when none was asked for).
    [[nodiscard]] std::string SummaryWords() const;
};

// Writes the dump `options` asks for (none: nothing), as the run ends, after the quit step, so
// that what the quit step did to the interface shows too. A file that cannot be written is told
// on stderr at once.
InterfaceDump DumpInterface(const Engine& engine, const AppOptions& options);

}  // namespace engine
