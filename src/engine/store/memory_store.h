#pragma once
// The store's test double: the same reading rules as the real save, no file. It records every
// flush, so a test can tell what a pause or quit step saved, and it takes planted values of any
// storage class, so a test can hand the game the garbage a damaged file could hold.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/key_value_store.h"
#include "engine/store/stored_value.h"
#include "engine/store/value_table.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    // What one successful Flush committed.
    struct FlushRecord {
        // Each key the flush wrote, with its new value; std::nullopt for a deleted key.
        std::map<std::string, std::optional<StoredValue>, std::less<>> changes;
        // The whole saved content right after the flush.
        StoredValues saved;
        // The values the flush kept as refused, oldest first.
        std::vector<Refusal> refused;
    };

    // KeyValueStore, with the rules and timing it gives.
    int GetInt(std::string_view key, int defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    void Refuse(std::string_view key, std::string_view reason) override;
    // Commits the pending changes to Saved() (and the refused values to Refused()) and appends a
    // FlushRecord (an empty one when nothing changed); returns true. When SetCanSave(false) is in force: returns false, logs, keeps them.
    bool Flush() override;
    [[nodiscard]] bool CanSave() const override { return canSave_; }
    [[nodiscard]] StoredValues Rows() const override { return table_.Values(); }
    void ReplaceAll(const StoredValues& rows) override { table_.ReplaceAll(rows); }
    // The path given with SetPath; empty by default.
    [[nodiscard]] std::filesystem::path Path() const override { return path_; }
    // Keeps a copy of Saved() under `copy` (see Copies); false, with `error`, while
    // SetCanSave(false) is in force.
    bool CopySavedTo(const std::filesystem::path& copy, std::string& error) override;

    // Plants `value` (any storage class) under `key` as if it had been read from the save file:
    // saved at once, not a pending change. Valid at any time; replaces a pending change of `key`.
    void PutRaw(std::string_view key, StoredValue value);
    // Makes the store act like one whose file cannot be written (false) or a healthy one (true,
    // the default). Pending changes are kept either way.
    void SetCanSave(bool canSave) { canSave_ = canSave; }
    // Gives the store a file name, as if its save lived at `path` (nothing is written there).
    void SetPath(std::filesystem::path path) { path_ = std::move(path); }
    // Every copy made by CopySavedTo: its path to the saved content it was given, the latest per path.
    [[nodiscard]] const std::map<std::filesystem::path, StoredValues>& Copies() const { return copies_; }
    // Number of successful Flush calls.
    [[nodiscard]] int FlushCount() const { return static_cast<int>(flushes_.size()); }
    // Every successful flush, oldest first.
    [[nodiscard]] const std::vector<FlushRecord>& Flushes() const { return flushes_; }
    // The saved content: what reopening the save would read (planted values included).
    [[nodiscard]] const StoredValues& Saved() const { return saved_; }
    // Every value saved as refused, oldest first: the save's table of refused values.
    [[nodiscard]] const std::vector<Refusal>& Refused() const { return refused_; }

private:
    ValueTable table_;
    StoredValues saved_;
    std::vector<Refusal> refused_;
    std::vector<FlushRecord> flushes_;
    std::map<std::filesystem::path, StoredValues> copies_;
    std::filesystem::path path_;
    bool canSave_ = true;
};

}  // namespace engine
