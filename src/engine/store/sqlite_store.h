#pragma once
// The player's save on disk: one SQLite file (docs/save-format.md, docs/saving.md). All rows are
// read into memory at open; reads are served from memory; writes wait in memory until Flush,
// which writes them in one transaction, so a crash at any moment leaves the last complete flush
// on disk.
//
// After a successful flush, at most once a minute, the store copies the save with SQLite's online
// backup to "<name>.last-good" beside it (written whole under a temporary name, then renamed).
//
// Open never fails the game. A save that cannot be created or written gives a store that lives
// in memory only: for the whole run (CanSave() false) when the place takes no writes, or until a
// flush finds the file writable again (Waiting()) when the disk is full or failing; every flush
// then tries the file again and, once it opens, writes everything the run changed. A file that
// holds anything but what the run read when it began is never written over. A damaged save (not a database, failing its check, or with
// tables of the wrong shape) is set aside as "<name>.corrupt-<date-time>" with its -wal, -shm and
// -journal companions, and the last-good copy, when it is sound, takes its place (else a fresh
// save begins); when it cannot be set aside, it is left exactly as it is and the store lives in
// memory only. A file with no kv table is new only when it never held a table; one whose table
// was dropped is damaged. A new game (a save without a row: the file missing, a new database)
// never replaces a last-good copy beside it: that copy, of an earlier game, is moved aside
// first. The player's file is never overwritten.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/clock.h"
#include "engine/store/fault_log.h"
#include "engine/store/key_value_store.h"
#include "engine/store/value_table.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // Seconds of `clock` between two last-good copies, at the least.
    static constexpr std::int64_t kLastGoodIntervalSeconds = 60;

    // Opens the save at `file`, creating it and its folder when missing. `clock` (which must
    // outlive the store) dates a damaged file's new name and the refused values, and spaces the
    // last-good copies. Logs what went wrong, if anything. Never returns null.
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
    void Refuse(std::string_view key, std::string_view reason) override;
    // One BEGIN IMMEDIATE ... COMMIT of the pending upserts, deletes and refused values, then the
    // last-good copy when a minute has passed since the previous one; while Waiting(), the file is
    // first opened again. On failure rolls back, keeps the changes pending, logs (a failure that
    // repeats once a minute at most, FaultLog) and returns false; always false, silently (the open
    // told it), when !CanSave().
    bool Flush() override;
    // False when the save cannot be written this run at all (a place that takes no writes, a
    // damaged save left as it is): it lives in memory only.
    [[nodiscard]] bool CanSave() const override { return db_ != nullptr || waiting_; }
    // True while the file could not be opened for writing because the disk is full or failing:
    // each flush tries it again. LastError() says why.
    [[nodiscard]] bool Waiting() const { return db_ == nullptr && waiting_; }
    [[nodiscard]] StoredValues Rows() const override { return table_.Values(); }
    void ReplaceAll(const StoredValues& rows) override { table_.ReplaceAll(rows); }
    // With SQLite's online backup, as the last-good copy is made; false when !CanSave().
    bool CopySavedTo(const std::filesystem::path& copy, std::string& error) override;

    // Why the last Flush failed (or, while Waiting(), why the file could not be opened); empty when
    // it succeeded (or none ran yet).
    [[nodiscard]] const std::string& LastError() const { return lastError_; }
    // How many flushes have committed something to the file since it was opened.
    [[nodiscard]] std::uint64_t Commits() const { return commits_; }
    // How many keys wait to be saved (written or deleted since the last successful flush).
    [[nodiscard]] std::size_t PendingChanges() const { return table_.Changed().size(); }
    // The save file this store was opened on.
    [[nodiscard]] std::filesystem::path Path() const override { return file_; }
    // Where the last-good copy of the save at `file` lives: "<file>.last-good".
    static std::filesystem::path LastGoodPath(const std::filesystem::path& file);

    // Releases SQLite handles; for the store's own smart pointers.
    struct Closer {
        void operator()(sqlite3* db) const;
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, Closer>;
    using Statement = std::unique_ptr<sqlite3_stmt, Closer>;

private:
    SqliteStore(std::filesystem::path file, const WallClock& clock, ValueTable table, Db db, Statement upsert,
                Statement erase);
    // The open found the disk full or failing: the store waits for it, with `reason`.
    void Wait(const std::string& reason, const std::string& readNote);
    // Opens the file again for a waiting store; false (the flush failed) while it cannot.
    bool Reopen();
    // A waiting store finds a file it must not write over: it stops waiting; false.
    bool GiveUp(const std::string& why);
    // The refused values into the open transaction; why not, when they could not be written.
    std::optional<std::string> WriteRefusals();
    // Ends a flush that failed for `reason`: rolls back, keeps the changes, tells; false.
    bool FailFlush(const std::string& reason);
    void KeepLastGood();

    std::filesystem::path file_;
    const WallClock& clock_;
    ValueTable table_;
    Db db_;  // null when the store lives in memory only
    Statement upsert_;
    Statement erase_;
    bool waiting_ = false;     // the disk was full or failing when the file was opened (Waiting)
    StoredValues openedRows_;  // while waiting: what the file held when the run read it
    FaultLog faults_;
    std::string lastError_;
    std::uint64_t commits_ = 0;
    std::optional<DateTime> lastGoodAt_;  // when this run last made the last-good copy
    bool mayCopy_ = true;  // false when an earlier game's last-good copy could not be moved out of the way
};

}  // namespace engine
