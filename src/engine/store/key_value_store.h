#pragma once
// The player's save as the game sees it: ints and texts under fixed keys, read with a default,
// written in memory, and put on disk only by an explicit Flush. The engine flushes once after
// every app-pause and app-quit step, so all the writes of that step land together or not at all.
// Not thread-safe: use a store from the game thread only.

#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The int under `key`; `defaultValue` when the key is absent. A key holding another kind of
    // value (text, an INTEGER outside 32 bits, REAL, NULL, BLOB) also gives `defaultValue` and
    // logs one warning naming the key (once per key until it is written again); the stored
    // value is left untouched.
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    // The text under `key`; `defaultValue` when the key is absent. An int is not a text: any
    // value other than TEXT gives `defaultValue`, with the same one warning as GetInt.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    // Sets `key` to the int `value` (replacing a value of any kind); held in memory until Flush.
    virtual void SetInt(std::string_view key, int value) = 0;
    // Sets `key` to the text `value` (any bytes; empty is fine); held in memory until Flush.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // True when `key` holds a value of any kind, pending writes and deletes included.
    virtual bool HasKey(std::string_view key) = 0;
    // Removes `key` (no-op when absent); held in memory until Flush.
    virtual void DeleteKey(std::string_view key) = 0;
    // Writes every change since the last successful flush as one transaction. True when they are
    // saved (also when there was nothing to write); false, logged, when they could not be saved:
    // the changes then stay pending for the next flush.
    virtual bool Flush() = 0;
    // False when the store only lives in memory (its file could not be opened or written):
    // reads and writes still work, nothing reaches the disk.
    [[nodiscard]] virtual bool CanSave() const = 0;
};

}  // namespace engine
