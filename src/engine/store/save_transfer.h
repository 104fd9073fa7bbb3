#pragma once
// Moving a whole save in and out of a store: the steps an import takes, the same from the
// command line and from the game, so that both keep the save as it was before they replace it.

#include <filesystem>
#include <string>

#include "engine/store/key_value_store.h"
#include "engine/store/stored_value.h"

namespace engine {

// Where an import keeps the save as it was: "<save>.before-import" beside it ("before-import"
// for a store without a file).
std::filesystem::path BeforeImportPath(const std::filesystem::path& save);

// Where the game writes the save's text when it exports it: "save-export.txt" beside the save
// ("save-export.txt" for a store without a file).
std::filesystem::path ExportTextPath(const std::filesystem::path& save);

// Makes `rows` the whole save of `store`: flushes what is pending, copies the save as it then is
// to BeforeImportPath(store.Path()), then writes `rows` (every key they lack deleted) in one
// flush. True when the save holds exactly `rows`; false, with why in `error`, when a step failed:
// the file then holds the save as it was and the store reads it so again.
bool ReplaceSave(KeyValueStore& store, const StoredValues& rows, std::string& error);

}  // namespace engine
