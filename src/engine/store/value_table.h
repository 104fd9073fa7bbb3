#pragma once
// The in-memory half of every store: the current values (pending changes applied), the keys
// changed since the last save, the values refused since then, and the reading rules of
// KeyValueStore. MemoryStore and SqliteStore serve all their reads from one of these, so both
// follow exactly the same rules.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/stored_value.h"

namespace engine {

// A value the game could not use, kept for the save's table of refused values.
struct Refusal {
    std::string key;
    StoredValue value;   // exactly as it was stored
    std::string reason;  // why it was refused, for whoever reads the table
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

class ValueTable {
public:
    // KeyValueStore::GetInt's rules: the int, a value of another kind that means one int (warning
    // once), or `defaultValue` for anything else (warning once, the value refused).
    int GetInt(std::string_view key, int defaultValue);
    // KeyValueStore::GetString's rules, the same way round for texts.
    std::string GetString(std::string_view key, std::string_view defaultValue);
    // True when `key` holds a value of any kind.
    [[nodiscard]] bool Has(std::string_view key) const;
    // Sets `key` to `value` and marks it changed.
    void Write(std::string_view key, StoredValue value);
    // Removes `key` and marks it changed; no-op when absent.
    void Erase(std::string_view key);
    // Makes `rows` the whole content: erases every key that `rows` lacks, writes every row.
    void ReplaceAll(const StoredValues& rows);
    // Puts `value` under `key` as already saved (read from a file, planted by a test): not a change.
    void Load(std::string_view key, StoredValue value);
    // KeyValueStore::Refuse: queues the value under `key` for the table of refused values, once
    // per value; no-op when the key is absent.
    void Refuse(std::string_view key, std::string_view reason);

    // Every value held now.
    [[nodiscard]] const StoredValues& Values() const { return values_; }
    // The keys written or erased since the last MarkSaved; a key absent from Values() was erased.
    [[nodiscard]] const std::set<std::string, std::less<>>& Changed() const { return changed_; }
    // The values refused since the last MarkSaved, oldest first.
    [[nodiscard]] const std::vector<Refusal>& Refusals() const { return refusals_; }
    // True when a flush has anything to write.
    [[nodiscard]] bool HasPending() const { return !changed_.empty() || !refusals_.empty(); }
    // Forgets the changed keys and the refusals, once they are saved.
    void MarkSaved() {
        changed_.clear();
        refusals_.clear();
    }

private:
    // True the first time `key`'s value is reported since it was last written.
    bool FirstWarning(std::string_view key);
    // Forgets what was reported and refused of `key`'s old value.
    void Forget(std::string_view key);

    StoredValues values_;
    std::set<std::string, std::less<>> changed_;
    std::set<std::string, std::less<>> warned_;   // keys whose value was already reported
    std::set<std::string, std::less<>> refused_;  // keys whose value is already queued or saved as refused
    std::vector<Refusal> refusals_;
};

}  // namespace engine
