#pragma once
// The player's save as the game sees it: ints and texts under fixed keys, read with a default,
// written in memory, and put on disk only by an explicit Flush. The app flushes once after every
// app-pause and app-quit step and every autosave, so all the writes of that step land together or
// not at all (docs/saving.md).
// Not thread-safe: use a store from the game thread only.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/stored_value.h"

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // The int under `key`; `defaultValue` when the key is absent. A value of another kind that
    // means exactly one int (a REAL that is a whole number, a text of decimal digits with an
    // optional minus, within 32 bits) reads as that int, with one warning naming the key (once per
    // key until it is written again). Anything else (an INTEGER outside 32 bits, other texts, a
    // REAL with a fraction, NULL, BLOB) gives `defaultValue`, warns the same way and is refused
    // (see Refuse); the stored value stays under the key until the game writes it.
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    // The text under `key`; `defaultValue` when the key is absent. An INTEGER reads as its decimal
    // digits and a REAL that is a whole number as its exact digits ("500" for 500.0), with the
    // warning of GetInt; anything else (a REAL with a fraction, NULL, BLOB) gives `defaultValue`,
    // warns and is refused, as GetInt does.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    // Sets `key` to the int `value` (replacing a value of any kind); held in memory until Flush.
    virtual void SetInt(std::string_view key, int value) = 0;
    // Sets `key` to the text `value` (any bytes; empty is fine); held in memory until Flush.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // True when `key` holds a value of any kind, pending writes and deletes included.
    virtual bool HasKey(std::string_view key) = 0;
    // Removes `key` (no-op when absent); held in memory until Flush.
    virtual void DeleteKey(std::string_view key) = 0;
    // Keeps the value stored under `key` in the save's table of refused values, with `reason`
    // ("outside 1..1000000"), so that the game may replace a value it cannot use without
    // destroying it; written with the next flush, in its transaction. Call it before writing the
    // key. No-op when the key is absent or its value is already kept (a file keeps each refused
    // value of a key once, however many runs refuse it).
    virtual void Refuse(std::string_view key, std::string_view reason) = 0;
    // Writes every change (and every refused value) since the last successful flush as one transaction. True when they are
    // saved (also when there was nothing to write); false, logged, when they could not be saved:
    // the changes then stay pending for the next flush.
    virtual bool Flush() = 0;
    // False when the store only lives in memory (its file could not be opened or written):
    // reads and writes still work, nothing reaches the disk.
    [[nodiscard]] virtual bool CanSave() const = 0;

    // Every row held now, pending writes and deletes applied, with its value as stored: an
    // INTEGER or a TEXT for every row the game writes, another storage class only where the file
    // held one. A copy; the store keeps its own.
    [[nodiscard]] virtual StoredValues Rows() const = 0;
    // Makes `rows` the whole content: every key that `rows` lacks is deleted and every row of it
    // written, value and kind exactly, all as pending changes that the next Flush writes in one
    // transaction. Refused values kept so far stay kept.
    virtual void ReplaceAll(const StoredValues& rows) = 0;
    // The save's file; empty for a store that has none.
    [[nodiscard]] virtual std::filesystem::path Path() const = 0;
    // Copies the save as of its last successful flush, whole, to `copy` (written under a
    // temporary name, made durable, then renamed over any older file there). True when the copy
    // is in place; false, with why in `error`, when it could not be made (the store cannot save,
    // the folder is not writable); nothing of the save changes either way.
    virtual bool CopySavedTo(const std::filesystem::path& copy, std::string& error) = 0;
};

}  // namespace engine
