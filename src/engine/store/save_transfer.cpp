#include "engine/store/save_transfer.h"

namespace engine {

std::filesystem::path BeforeImportPath(const std::filesystem::path& save) {
    if (save.empty()) return "before-import";
    std::filesystem::path copy = save;
    copy += ".before-import";
    return copy;
}

std::filesystem::path ExportTextPath(const std::filesystem::path& save) {
    return save.empty() ? std::filesystem::path("save-export.txt") : save.parent_path() / "save-export.txt";
}

bool ReplaceSave(KeyValueStore& store, const StoredValues& rows, std::string& error) {
    if (!store.CanSave()) {
        error = "the save file cannot be written";
        return false;
    }
    // The copy is of the file, so what the game holds and has not saved yet goes into it first.
    if (!store.Flush()) {
        error = "the game could not be saved before the import";
        return false;
    }
    const StoredValues before = store.Rows();
    const std::filesystem::path copy = BeforeImportPath(store.Path());
    if (!store.CopySavedTo(copy, error)) {
        error = "the save could not be copied to " + copy.string() + " (" + error + ")";
        return false;
    }
    store.ReplaceAll(rows);
    if (!store.Flush()) {
        // The flush is one transaction: the file still holds the save as it was. The store is
        // put back to it so that nothing pending writes the import later behind the player's back.
        store.ReplaceAll(before);
        (void)store.Flush();
        error = "the imported rows could not be saved";
        return false;
    }
    return true;
}

}  // namespace engine
