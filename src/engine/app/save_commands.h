#pragma once
// `--export-save FILE` and `--import-save FILE`: the save as one line of text, written to a file
// or read from one into the save (docs/command-line.md, "Moving a save"). RunSaveCommand opens
// the save as a run opens it and hands the store to ExportSave or ImportSave; nothing else of a
// run is made.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include "engine/store/key_value_store.h"
#include "engine/store/stored_value.h"

namespace engine {

struct GameHooks;
struct RunPlan;

// Words about what a save holds, from the game ("highest stage 12, money $1.23K"); may be empty.
using DescribeSaveFn = std::function<std::string(const StoredValues&)>;

// The rows of the save text in `file`, or the message that refuses it (the file cannot be read,
// is larger than any save text, or its text is damaged, from a newer game or not a save), which
// begins with the file's name.
std::variant<StoredValues, std::string> ReadSaveTextFile(const std::filesystem::path& file);

// Writes the text of every row of `store` (the save at `savePath`) to `file` with a newline
// after it (replacing only a regular file or nothing, engine/files/output_file.h), and reports it
// on `out`. The exit code: 0; 2 with the reason on `err` when the store holds no row (no game to
// export: a damaged save without a last-good copy); 1 when the file cannot be written. `file` is
// left as it was but for 0.
int ExportSave(KeyValueStore& store, const std::string& savePath, const std::filesystem::path& file,
               const DescribeSaveFn& describe, std::FILE* out, std::FILE* err);

// Replaces the save at `savePath` with `rows` (read from `file`), keeping the save as it was
// beside it (ReplaceSave), and reports what it loaded on `out`. The exit code: 0, or 1 with the
// reason on `err` when the save could not be replaced (it is then as it was).
int ImportSave(KeyValueStore& store, const std::string& savePath, const std::filesystem::path& file,
               const StoredValues& rows, const DescribeSaveFn& describe, std::FILE* out, std::FILE* err);

// --export-save or --import-save instead of a run (plan.MovesSave()): the save is opened as a
// run opens it (its lock first), and nothing else is. A text to import is read and checked
// before the save is even opened, so a refused one changes nothing. The exit code: 0; 2 for a
// text that cannot be imported or no save to export; 4 when another copy of the game has the
// save; 1 (or 2) from ExportSave, 1 from ImportSave.
int RunSaveCommand(const RunPlan& plan, const GameHooks& game);

}  // namespace engine
