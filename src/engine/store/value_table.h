#pragma once
// The in-memory half of every store: the current values (pending changes applied), the keys
// changed since the last save, and the reading rules of KeyValueStore. MemoryStore and
// SqliteStore serve all their reads from one of these, so both follow exactly the same rules.

#include <set>
#include <string>
#include <string_view>

#include "engine/store/stored_value.h"

namespace engine {

class ValueTable {
public:
    // KeyValueStore::GetInt's rules: the int, or `defaultValue` (warning once) for other kinds.
    int GetInt(std::string_view key, int defaultValue);
    // KeyValueStore::GetString's rules: the text, or `defaultValue` (warning once) otherwise.
    std::string GetString(std::string_view key, std::string_view defaultValue);
    // True when `key` holds a value of any kind.
    [[nodiscard]] bool Has(std::string_view key) const;
    // Sets `key` to `value` and marks it changed.
    void Write(std::string_view key, StoredValue value);
    // Removes `key` and marks it changed; no-op when absent.
    void Erase(std::string_view key);
    // Puts `value` under `key` as already saved (read from a file, planted by a test): not a change.
    void Load(std::string_view key, StoredValue value);

    // Every value held now.
    [[nodiscard]] const StoredValues& Values() const { return values_; }
    // The keys written or erased since the last MarkSaved; a key absent from Values() was erased.
    [[nodiscard]] const std::set<std::string, std::less<>>& Changed() const { return changed_; }
    // Forgets the changed keys, once they are saved.
    void MarkSaved() { changed_.clear(); }

private:
    // True the first time `key`'s wrong kind is reported since it was last written.
    bool FirstWarning(std::string_view key);

    StoredValues values_;
    std::set<std::string, std::less<>> changed_;
    std::set<std::string, std::less<>> warned_;  // keys whose wrong kind was already reported
};

}  // namespace engine
