#pragma once
// The player's save on disk: one SQLite file (docs/save-format.md). All rows are read into
// memory at open; reads are served from memory; writes wait in memory until Flush, which writes
// them in one transaction, so a crash at any moment leaves the last complete flush on disk.
//
// Open never fails the game. A save that cannot be created or written gives a store that lives
// in memory only (CanSave() false). A damaged save (not a database, failing its check, or with a
// kv table of the wrong shape) is moved aside as "<name>.corrupt-<date-time>" with its -wal,
// -shm and -journal companions, and a fresh save begins; when it cannot be moved, it is left
// exactly as it is and the store lives in memory only. The player's file is never overwritten.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/clock.h"
#include "engine/store/key_value_store.h"
#include "engine/store/value_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Opens the save at `file`, creating it and its folder when missing; `clock` dates the name
    // of a damaged file moved aside. Logs what went wrong, if anything. Never returns null.
    static std::unique_ptr<SqliteStore> Open(std::filesystem::path file, const WallClock& clock);
    // Closes the file. Changes not flushed are dropped (and logged): only Flush saves.
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // KeyValueStore, with the rules and timing it gives.
    int GetInt(std::string_view key, int defaultValue) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    // One BEGIN IMMEDIATE ... COMMIT of the pending upserts and deletes. On failure rolls back,
    // keeps the changes pending, logs and returns false; always false when !CanSave().
    bool Flush() override;
    [[nodiscard]] bool CanSave() const override { return db_ != nullptr; }

    // The save file this store was opened on.
    [[nodiscard]] const std::filesystem::path& Path() const { return file_; }

    // Releases SQLite handles; for the store's own smart pointers.
    struct Closer {
        void operator()(sqlite3* db) const;
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, Closer>;
    using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

private:
    SqliteStore(std::filesystem::path file, ValueTable table, Db db, Statement upsert,
                Statement erase);
    void AbandonFlush(const std::string& reason);

    std::filesystem::path file_;
    ValueTable table_;
    Db db_;  // null when the store lives in memory only
    Statement upsert_;
    Statement erase_;
};

}  // namespace engine
