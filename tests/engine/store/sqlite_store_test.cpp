// The save file itself: its format, one transaction per flush, and what happens when the file is
// damaged or cannot be written. In every case the game keeps running and the player's data is
// never overwritten.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "engine/services/datetime.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

using test::LogCapture;
using test::RawDb;
using test::ReadBytes;
using test::WriteBytes;

// gtest builds a new fixture for each test, so no test sees another's folder, time or log lines. A
// store opened inside a test is gone before these members are, so it can still use the clock and
// the folder while it closes.
class SqliteStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "save.db"; }
    // Opening the same file again, after the earlier store is closed, is how the tests below tell
    // what reached the disk from what was held in memory.
    std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(File(), clock); }
    // Where a damaged save is moved, with `counter` for the second and later ones of a second.
    std::filesystem::path SetAsidePath(int counter = 1) const {
        // The name is built from the clock at the moment of the call. It matches the store's name
        // as long as the clock has not been moved since the damaged save was opened.
        std::string name = "save.db.corrupt-" + FormatDateTime(clock.Now());
        // The first save of a second has no number, the second ends in -2 and the third in -3.
        if (counter > 1) {
            name += "-" + std::to_string(counter);
        }
        return dir / name;
    }

    test::TempDir dir;
    FakeClock clock;
    LogCapture log;
};

// A save with enough rows to span several pages, closed cleanly (no -wal left).
void MakeBigSave(const std::filesystem::path& file) {
    RawDb raw(file);
    raw.Exec(test::kKvTable);
    // Counts i from 1 to 2000 and pads each value to 200 digits, at least 400,000 bytes in all.
    // Cutting the file in half or overwriting its fourth page therefore hits pages in use.
    raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
             "INSERT INTO kv SELECT 'key ' || i, printf('%0200d', i) FROM n");
}

// The seed fixes the bytes: std::mt19937 gives the same sequence on every platform, so a failing
// case fails again with the same damage.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 bits(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(bits() & 0xff);
    }
    return bytes;
}

TEST_F(SqliteStoreTest, FileHoldsIntsAsIntegerAndTextsAsTextInWalMode) {
    auto store = Open();
    store->SetInt("coins", -5);
    // Thirty digits do not fit in 64 bits, so a money value turned into a number would lose
    // digits.
    store->SetString("money", "123456789012345678901234567890");
    // A text that looks like a number must stay a text. The value column has no declared type, so
    // SQLite converts nothing on the way in; an INTEGER column would store the number 42.
    store->SetString("digits", "42");
    ASSERT_TRUE(store->Flush());

    RawDb raw(File());
    EXPECT_EQ(raw.Query("SELECT key, typeof(value), value FROM kv ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"coins", "integer", "-5"},
                                                     {"digits", "text", "42"},
                                                     {"money", "text", "123456789012345678901234567890"}}));
    // SQLite keeps the CREATE statement as it was written, so this fixes the table's exact wording
    // and not just its columns.
    EXPECT_EQ(raw.Query("SELECT sql FROM sqlite_schema WHERE name = 'kv'"),
              (std::vector<std::vector<std::string>>{
                  {"CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"}}));
    // WAL mode is recorded in the file itself, which is why a second connection can report it.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
}

TEST_F(SqliteStoreTest, AFailedFlushSavesNoneOfItsChangesAndRetriesThemAll) {
    auto store = Open();
    store->SetInt("a first", 1);
    ASSERT_TRUE(store->Flush());
    RawDb raw(File());
    // Refuses one row in the middle of the next flush, after "a first" has been written in it.
    raw.Exec("CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'm refused' "
             "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");

    // Five calls on three keys. Setting, deleting and setting \"a first\" again leaves its last
    // value, 4, as one pending change, so the count after the failed flush is 3.
    store->SetInt("a first", 2);
    store->SetInt("m refused", 3);
    store->SetString("z last", "x");
    store->DeleteKey("a first");
    store->SetInt("a first", 4);
    EXPECT_FALSE(store->Flush());
    // Read through the second connection: the old value 1 shows that the write made before the
    // refused row was rolled back with it.
    EXPECT_EQ(raw.ReadKv(), (StoredValues{{"a first", std::int64_t{1}}}));
    EXPECT_EQ(log.Count("error", {"refused by the test", File().string()}), 1) << log.All();
    EXPECT_NE(store->LastError().find("refused by the test"), std::string::npos) << store->LastError();
    EXPECT_EQ(store->PendingChanges(), 3u);
    // The game goes on with the values it set, saved or not.
    EXPECT_EQ(store->GetInt("m refused", 0), 3);

    // With the trigger gone the same pending changes go through without being set again, and the
    // success clears both the error and the count.
    raw.Exec("DROP TRIGGER refuse");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->LastError(), "");
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_EQ(raw.ReadKv(), (StoredValues{{"a first", std::int64_t{4}},
                                          {"m refused", std::int64_t{3}},
                                          {"z last", std::string("x")}}));
}

TEST_F(SqliteStoreTest, OpensMissingFoldersAndEmptyFilesAsAFreshSave) {
    const std::filesystem::path nested = dir / "a" / "b" / "save.db";
    // SQLite takes a file of zero bytes for a new, empty database. With no last-good copy beside
    // it, it is a fresh save and not a damaged one.
    WriteBytes(dir / "empty.db", "");
    for (const std::filesystem::path& file : {nested, dir / "empty.db"}) {
        SCOPED_TRACE(file.string());
        {
            auto store = SqliteStore::Open(file, clock);
            ASSERT_TRUE(store->CanSave());
            store->SetInt("coins", 9);
            ASSERT_TRUE(store->Flush());
        }
        EXPECT_EQ(SqliteStore::Open(file, clock)->GetInt("coins", 0), 9);
    }
    // Nothing set aside; each save has its last-good copy beside it.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"a", "empty.db", "empty.db.last-good"}));
    // Looked up on its own because Names() above shows the outer folder \"a\" and not what lies
    // inside it.
    EXPECT_TRUE(std::filesystem::exists(nested.string() + ".last-good"));
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0) << log.All();
}

struct UnwritableCase {
    const char* name;
    std::function<std::filesystem::path(const test::TempDir&)> make;  // returns the save path
};

TEST_F(SqliteStoreTest, AnUnwritablePlaceGivesAStoreInMemoryAndTouchesNothing) {
    // The cases under /proc fail even for root, whom plain permission bits would not stop.
    const UnwritableCase cases[] = {
        {"folder is a regular file",
         [](const test::TempDir& d) {
             // A regular file cannot have children, so the save's folder can be neither found nor
             // made.
             WriteBytes(d / "blocker", "not a folder");
             return d / "blocker" / "save.db";
         }},
        {"folder cannot be made", [](const test::TempDir&) { return "/proc/beamfall-store-test/save.db"; }},
        {"file cannot be made", [](const test::TempDir&) { return "/proc/beamfall-store-test.db"; }},
        {"file exists but takes no writes", [](const test::TempDir&) { return "/proc/version"; }},
        {"file is a folder",
         [](const test::TempDir& d) {
             std::filesystem::create_directory(d / "save.db");
             return d / "save.db";
         }},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for this case alone, listed after make has run, so the comparison at the end
        // shows what the store added and nothing else.
        test::TempDir place;
        const std::filesystem::path file = c.make(place);
        const std::vector<std::string> before = place.Names();
        LogCapture caseLog;

        auto store = SqliteStore::Open(file, clock);
        EXPECT_FALSE(store->CanSave());
        EXPECT_EQ(caseLog.Count("error", {"cannot save: " + file.string() + ": "}), 1) << caseLog.All();
        // Without a file the store still keeps values for the length of the run; what fails is the
        // flush.
        store->SetInt("coins", 3);
        EXPECT_EQ(store->GetInt("coins", 0), 3);
        EXPECT_FALSE(store->Flush());
        // The second failing flush is there for the count below: a game that flushes again and
        // again must not fill the log with the same error.
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(caseLog.Count("error"), 1) << "told once, at the open: " << caseLog.All();
        // Closed before the folder is compared, so that anything left behind by closing is seen
        // too.
        store.reset();

        EXPECT_EQ(place.Names(), before);
        EXPECT_EQ(caseLog.Count("warning", {"moved aside"}), 0) << caseLog.All();
    }
}

TEST_F(SqliteStoreTest, ASaveInAReadOnlyPlaceIsReadButNeverWritten) {
    const std::filesystem::path folder = dir / "read-only";
    const std::filesystem::path file = folder / "save.db";
    struct Case {
        const char* name;
        bool folderReadOnly;
        bool fileReadOnly;
    };
    // The folder and the file are marked apart because they stop different things: a read-only
    // folder takes no new -wal or -shm beside the save, a read-only file takes no change to its
    // own bytes.
    for (const Case& c : {Case{"folder", true, false}, Case{"file", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        // Starts each case from nothing. It relies on the marks of the case before having been
        // lifted at the end of the inner block, since an immutable folder could not be removed.
        std::filesystem::remove_all(folder);
        {
            auto store = SqliteStore::Open(file, clock);
            store->SetInt("coins", 42);
            store->SetString("money", "123456789012345678901234567890");
            ASSERT_TRUE(store->Flush());
        }
        // Taken once the writing store is closed, so the bytes are those of a finished save and
        // the names hold no working files of an open one.
        const std::string bytes = ReadBytes(file);
        const std::vector<std::string> names = test::TempDir::NamesIn(folder);
        LogCapture caseLog;
        {
            std::vector<std::filesystem::path> marked;
            if (c.folderReadOnly) {
                marked.push_back(folder);
            }
            if (c.fileReadOnly) {
                marked.push_back(file);
            }
            // Declared before the store, so it is destroyed after it: the store also closes while
            // the marks are in place, and the marks are lifted before the checks below open the
            // save again.
            test::Immutable readOnly(marked);
            if (!readOnly.Applied()) {
                // Leaves the whole test and not just this case, as GTEST_SKIP returns from the
                // function.
                GTEST_SKIP() << "this file system or process cannot mark files immutable";
            }
            auto store = SqliteStore::Open(file, clock);
            EXPECT_FALSE(store->CanSave());
            // The error must also say how many values were read, here coins and money, so the
            // player's save is not taken for lost.
            EXPECT_EQ(caseLog.Count("error", {"cannot save: " + file.string(), "2 saved value(s) are read"}), 1)
                << caseLog.All();
            EXPECT_EQ(store->GetInt("coins", 0), 42);
            EXPECT_EQ(store->GetString("money", ""), "123456789012345678901234567890");
            // Changes the value in memory alone; the last check of the loop still finds 42 in the
            // file.
            store->SetInt("coins", 43);
            EXPECT_FALSE(store->Flush());
        }
        EXPECT_EQ(ReadBytes(file), bytes);
        EXPECT_EQ(test::TempDir::NamesIn(folder), names) << "no empty -wal or -shm is left behind";
        EXPECT_EQ(SqliteStore::Open(file, clock)->GetInt("coins", 0), 42);
    }
}

// A run killed with its log not yet copied into the file leaves a -wal; a read-only save still
// shows the player what it holds, and leaves the folder as it found it.
TEST_F(SqliteStoreTest, AReadOnlySaveWithALogIsReadWholeAndLeavesNothingBehind) {
    {
        auto store = Open();
        store->SetInt("coins", 1);
        ASSERT_TRUE(store->Flush());
    }
    {
        // Closing without a checkpoint leaves the 2 in the -wal while the main file still says 1,
        // which is how the test tells whether the log was read.
        RawDb raw(File(), /*checkpointOnClose=*/false);
        raw.Exec("UPDATE kv SET value = 2 WHERE key = 'coins'");
    }
    // The -shm is an index that SQLite can build again from the -wal, so removing it loses no
    // data, but a reader can no longer count on finding it.
    std::filesystem::remove(File().string() + "-shm");  // as a reboot would
    // Without a log that holds something the checks below would pass or fail for another reason,
    // so the test stops here.
    ASSERT_GT(std::filesystem::file_size(File().string() + "-wal"), 0u);
    const std::vector<std::string> names = dir.Names();
    // The folder stays writable, so the store could create files beside the save; the list of
    // names at the end has to show that none remain.
    test::Immutable readOnly({File()});
    if (!readOnly.Applied()) {
        GTEST_SKIP() << "this file system or process cannot mark files immutable";
    }
    auto store = Open();
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(store->GetInt("coins", 0), 2) << "the log's change is read";
    // The names are compared after the close, as files made for reading may stay until then.
    store.reset();
    EXPECT_EQ(dir.Names(), names);
}

struct DamageCase {
    const char* name;
    // Gets the path of the save. What it finds there depends on the test:
    // ADamagedSaveIsSetAsideWhole calls it with no file in place,
    // ADamagedSaveGivesWayToItsLastGoodCopy with a save already played and closed.
    std::function<void(const std::filesystem::path&)> make;
};

TEST_F(SqliteStoreTest, ADamagedSaveIsSetAsideWhole) {
    const DamageCase cases[] = {
        {"random bytes", [](const std::filesystem::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
        {"a few bytes of text", [](const std::filesystem::path& f) { WriteBytes(f, "coins=5\n"); }},
        {"truncated database",
         [](const std::filesystem::path& f) {
             MakeBigSave(f);
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
        {"overwritten page",
         [](const std::filesystem::path& f) {
             MakeBigSave(f);
             std::string bytes = ReadBytes(f);
             // Replaces the bytes from 12288 up to 16384, the fourth page of 4096 bytes. The
             // file's header and its first page stay sound, so looking at the start of the file is
             // not enough to find the damage.
             bytes.replace(4096 * 3, 4096, RandomBytes(4096, 2));
             WriteBytes(f, bytes);
         }},
        {"another game's table, with a -wal",
         [](const std::filesystem::path& f) {
             // Closed without a checkpoint, so the foreign table's rows may be in the -wal alone
             // and that file has to move with the save.
             RawDb raw(f, /*checkpointOnClose=*/false);
             raw.Exec("PRAGMA journal_mode=WAL");
             raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER)");
             raw.Exec("INSERT INTO scores VALUES('ada', 100)");
         }},
        {"kv with a typed value column",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             // The declared type would turn a text such as 42 into a number at the write, and it
             // would not come back as it was saved.
             raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
             raw.Exec("INSERT INTO kv VALUES('coins', 5)");
         }},
        {"kv that allows NULL",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             // SQLite allows NULL in a primary key that is not an INTEGER one unless NOT NULL is
             // spelled out, so this table admits NULL both as a key and as a value.
             raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY, value)");
             raw.Exec("INSERT INTO kv VALUES('coins', NULL)");
         }},
        {"a refused table of another shape",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             raw.Exec(test::kKvTable);
             raw.Exec("INSERT INTO kv VALUES('coins', 5)");
             raw.Exec("CREATE TABLE refused(what TEXT)");
         }},
        // What looks like the store's tables to their columns, and takes none of its writes.
        {"its kv table dropped, nothing left",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             raw.Exec(test::kKvTable);
             raw.Exec("INSERT INTO kv VALUES('coins', 5)");
             raw.Exec("DROP TABLE kv");
         }},
        {"a refused view with the right columns",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             raw.Exec(test::kKvTable);
             raw.Exec("INSERT INTO kv VALUES('coins', 5)");
             // The column names are those a refused row needs, but SQLite takes no INSERT into a
             // view that has no INSTEAD OF trigger.
             raw.Exec("CREATE VIEW refused AS SELECT key, value, 'r' AS reason, 'a' AS at FROM kv");
         }},
        {"kv with a generated column",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             // json() raises an error for text that is not JSON, and a STORED column is worked out
             // at the write. The 5 below goes in, while a text such as hello would fail.
             raw.Exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, "
                      "checked AS (json(value)) STORED)");
             raw.Exec("INSERT INTO kv(key, value) VALUES('coins', 5)");
         }},
        {"a trigger that refuses every write to kv",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             raw.Exec(test::kKvTable);
             raw.Exec("INSERT INTO kv VALUES('coins', 5)");
             // Reading works and so does inserting a new key; what fails is changing a key that is
             // already there, such as coins.
             raw.Exec("CREATE TRIGGER no_writes BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, 'read only'); END");
         }},
        {"a refused table whose values must be unique",
         [](const std::filesystem::path& f) {
             RawDb raw(f);
             raw.Exec(test::kKvTable);
             raw.Exec("INSERT INTO kv VALUES('coins', 5)");
             raw.Exec("CREATE TABLE refused(key TEXT NOT NULL, value, reason TEXT NOT NULL, at TEXT NOT NULL)");
             // Two values refused for the same reason, such as \"not an int\", could not both be
             // recorded: the second row would break the index.
             raw.Exec("CREATE UNIQUE INDEX one_reason ON refused(reason)");
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still here, so the cases share one set-aside name. A file left from the
        // case before would push this one to the name ending in -2.
        test::RemoveSave(SetAsidePath());
        test::RemoveSave(File());
        c.make(File());
        // The bytes, and those of the -wal if there is one, are read before the store opens, as
        // they are what the set-aside files must match to the byte.
        const std::string bytes = ReadBytes(File());
        const bool hadWal = std::filesystem::exists(File().string() + "-wal");
        const std::string walBytes = ReadBytes(File().string() + "-wal");
        LogCapture caseLog;

        {
            auto store = Open();
            ASSERT_TRUE(store->CanSave()) << caseLog.All();
            // The damaged file is not mined for rows: even where coins could still be read, the
            // new save starts without it.
            EXPECT_FALSE(store->HasKey("coins"));
            store->SetInt("fresh", 1);
            ASSERT_TRUE(store->Flush());
        }
        EXPECT_EQ(ReadBytes(SetAsidePath()), bytes);
        // The main file, its -wal and its -shm move as a set, and a case that had no log must not
        // gain one.
        EXPECT_EQ(std::filesystem::exists(SetAsidePath().string() + "-wal"), hadWal);
        EXPECT_EQ(std::filesystem::exists(SetAsidePath().string() + "-shm"), hadWal);
        EXPECT_EQ(ReadBytes(SetAsidePath().string() + "-wal"), walBytes);
        EXPECT_EQ(caseLog.Count("warning", {File().string(), SetAsidePath().string()}), 1) << caseLog.All();
        EXPECT_EQ(Open()->GetInt("fresh", 0), 1);
        // The opening on the line before must add no second warning, which shows that the new file
        // passes the store's own checks.
        EXPECT_EQ(caseLog.Count("warning", {"moved aside"}), 1) << caseLog.All();
    }
}

TEST_F(SqliteStoreTest, ASetAsideSaveKeepsTheChangesItsWalHeld) {
    {
        RawDb raw(File(), /*checkpointOnClose=*/false);
        raw.Exec("PRAGMA journal_mode=WAL");
        raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER)");
        raw.Exec("INSERT INTO scores VALUES('ada', 100)");
    }
    ASSERT_TRUE(Open()->CanSave());
    // SQLite looks for a log under the database's own name with -wal added. Had the log stayed
    // behind or been given another name, this query would not find the row.
    EXPECT_EQ(RawDb(SetAsidePath()).Query("SELECT name, points FROM scores"),
              (std::vector<std::vector<std::string>>{{"ada", "100"}}));
}

TEST_F(SqliteStoreTest, DamagedSavesInTheSameSecondEachGetTheirOwnName) {
    for (int round = 1; round <= 3; ++round) {
        // Overwrites the fresh save the last round left. Nothing was flushed in that round, so
        // there is no last-good copy to restore and the store begins anew each time.
        WriteBytes(File(), "damaged save number " + std::to_string(round));
        ASSERT_TRUE(Open()->CanSave()) << log.All();
    }
    for (int round = 1; round <= 3; ++round) {
        // The round's number in the bytes shows which save went where, and that a later one did
        // not replace an earlier one.
        EXPECT_EQ(ReadBytes(SetAsidePath(round)), "damaged save number " + std::to_string(round));
    }
    EXPECT_EQ(log.Count("warning", {"moved aside"}), 3) << log.All();
}

// The name has 230 + 3 = 233 characters, which fits the usual limit of 255. Adding \".corrupt-\"
// makes 242 before the time is added, and that is what takes it past the limit.
TEST_F(SqliteStoreTest, ADamagedSaveThatCannotBeMovedIsLeftAsItIs) {
    // Its set-aside name would be longer than a file name may be.
    const std::filesystem::path file = dir / (std::string(230, 's') + ".db");
    const std::string bytes = RandomBytes(4096, 3);
    WriteBytes(file, bytes);

    auto store = SqliteStore::Open(file, clock);
    // The store gives up saving rather than write over bytes it could not keep elsewhere.
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(log.Count("error", {"cannot save: " + file.string(), "could not be moved aside"}), 1) << log.All();
    store->SetInt("coins", 3);
    EXPECT_EQ(store->GetInt("coins", 0), 3);
    EXPECT_FALSE(store->Flush());
    store.reset();

    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{file.filename().string()}));
}

TEST_F(SqliteStoreTest, TheLastGoodCopyFollowsTheSaveAtMostOnceAMinute) {
    const std::filesystem::path copy = SqliteStore::LastGoodPath(File());
    EXPECT_EQ(copy, dir / "save.db.last-good");
    // Opens the file anew for each call, so it reads what is on disk at that moment. A missing
    // coins row makes at() throw, which fails the test.
    const auto coinsIn = [](const std::filesystem::path& file) { return RawDb(file).ReadKv().at("coins"); };
    auto store = Open();
    EXPECT_FALSE(std::filesystem::exists(copy)) << "only a successful save is copied";
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(coinsIn(copy), StoredValue{std::int64_t{1}});

    // One second short of the minute since the first copy. The 2 is saved but skipped by the copy,
    // which goes from 1 straight to 3 when the next second completes the minute.
    clock.Advance(59);
    store->SetInt("coins", 2);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(coinsIn(copy), StoredValue{std::int64_t{1}}) << "within the minute the copy waits";
    clock.Advance(1);
    store->SetInt("coins", 3);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(coinsIn(copy), StoredValue{std::int64_t{3}});
    // The time since the last copy is now -3600 seconds. A plain test for 60 seconds passed would
    // hold back the copies for more than an hour.
    clock.Advance(-3600);  // the clock set back: the copies go on
    store->SetInt("coins", 4);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(coinsIn(copy), StoredValue{std::int64_t{4}});

    EXPECT_EQ(RawDb(copy).Query("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    // The store is still open, so its own -wal and -shm are present. The copy has neither beside
    // it and is complete as a single file.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"save.db", "save.db-shm", "save.db-wal", "save.db.last-good"}))
        << "the copy is written under another name and renamed whole";
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0) << log.All();
}

TEST_F(SqliteStoreTest, ACopyOfTheSaveHoldsWhatWasFlushedAndReplacesAnOlderCopy) {
    const std::filesystem::path copy = dir / "save.db.before-import";
    auto store = Open();
    store->SetString("money", "100");
    ASSERT_TRUE(store->Flush());
    std::string error;
    ASSERT_TRUE(store->CopySavedTo(copy, error)) << error;
    store->SetString("money", "200");
    ASSERT_TRUE(store->Flush());
    store->SetString("money", "300");  // not flushed: not part of the save
    // The second call writes to a path that is already taken and must replace that copy. A caller
    // who wants pending changes in the copy has to flush first.
    ASSERT_TRUE(store->CopySavedTo(copy, error)) << error;
    EXPECT_EQ(RawDb(copy).ReadKv(), (StoredValues{{"money", std::string("200")}}));
    EXPECT_EQ(RawDb(copy).Query("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db.before-import.tmp"));

    // The missing folder is not created for the copy: the call fails and puts the reason in
    // `error`.
    EXPECT_FALSE(store->CopySavedTo(dir / "no such folder" / "copy", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(RawDb(File()).ReadKv(), (StoredValues{{"money", std::string("200")}})) << "the save is untouched";
}

// Whatever damaged the save, the last-good copy takes its place and the damaged set is kept
// aside whole, its log with it; the warning names the save, where it went and the copy.
TEST_F(SqliteStoreTest, ADamagedSaveGivesWayToItsLastGoodCopy) {
    const DamageCase cases[] = {
        {"random bytes", [](const std::filesystem::path& f) { WriteBytes(f, RandomBytes(8192, 4)); }},
        {"pages overwritten after the header",
         [](const std::filesystem::path& f) {
             std::string bytes = ReadBytes(f);
             // Keeps the first 100 bytes, the length of SQLite's database header, so the file
             // still looks like a database until its pages are read.
             bytes.replace(100, bytes.size() - 100, RandomBytes(bytes.size() - 100, 5));
             WriteBytes(f, bytes);
         }},
        {"emptied to zero bytes, as a power cut may leave a file", [](const std::filesystem::path& f) { WriteBytes(f, ""); }},
        {"a damaged file with a log beside it",
         [](const std::filesystem::path& f) {
             WriteBytes(f, RandomBytes(4096, 6));
             WriteBytes(f.string() + "-wal", RandomBytes(4152, 7));
         }},
        {"its kv table dropped", [](const std::filesystem::path& f) { RawDb(f).Exec("DROP TABLE kv"); }},
        {"its refused table made a view",
         [](const std::filesystem::path& f) {
             // The kv rows are intact here, yet the save as a whole cannot take the store's
             // writes, so the copy is used for this case too.
             RawDb(f).Exec("CREATE VIEW refused AS SELECT key, value, 'r' AS reason, 'a' AS at FROM kv");
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The set-aside name is the same for each case, and the save must be gone so that the
        // store below starts a new one with a new first copy.
        test::RemoveSave(SetAsidePath());
        test::RemoveSave(File());
        {
            auto store = Open();
            store->SetInt("coins", 7);
            store->SetString("money", "123456789012345678901234567890");
            ASSERT_TRUE(store->Flush());
            store->SetInt("coins", 8);  // within the minute: the copy keeps 7
            ASSERT_TRUE(store->Flush());
        }
        c.make(File());
        const std::string bytes = ReadBytes(File());
        const bool hadWal = std::filesystem::exists(File().string() + "-wal");
        const std::string walBytes = ReadBytes(File().string() + "-wal");
        LogCapture caseLog;

        auto store = Open();
        ASSERT_TRUE(store->CanSave()) << caseLog.All();
        // The file last held 8 and the copy 7, so a 7 shows where the value came from. It is also
        // the price of a restore: what was saved since the last copy is missing.
        EXPECT_EQ(store->GetInt("coins", 0), 7);
        EXPECT_EQ(store->GetString("money", ""), "123456789012345678901234567890");
        // One warning has to hold all four parts, so that a reader of the log can find both files
        // from that line.
        EXPECT_EQ(caseLog.Count("warning", {File().string(), SetAsidePath().string(),
                                            SqliteStore::LastGoodPath(File()).string(), "restored"}),
                  1)
            << caseLog.All();
        EXPECT_EQ(ReadBytes(SetAsidePath()), bytes);
        // Checked just for the cases that had a log.
        if (hadWal) {
            EXPECT_EQ(ReadBytes(SetAsidePath().string() + "-wal"), walBytes);
        }
        EXPECT_FALSE(std::filesystem::exists(File().string() + ".restoring"));
        // A restored save has to be a working one: it takes a new value, and a second opening
        // reads that value back.
        store->SetInt("coins", 9);
        ASSERT_TRUE(store->Flush());
        store.reset();
        EXPECT_EQ(Open()->GetInt("coins", 0), 9);
    }
}

// A new game begins beside the last-good copy of an earlier one (its save deleted, replaced by a
// new database or by a new game that never saved, or damaged along with its copy): the copy is
// moved aside whole before the new game's first copy could replace it, and the new game keeps
// copies of its own from then on.
TEST_F(SqliteStoreTest, ANewGameNeverReplacesTheLastGoodCopyOfAnEarlierOne) {
    const std::filesystem::path lastGood = SqliteStore::LastGoodPath(File());
    // The time is read at each call, so the path changes when the clock is moved. The end of the
    // loop turns the clock back before asking for it again.
    const auto kept = [&](const char* why) {
        return dir / ("save.db.last-good." + std::string(why) + "-" + FormatDateTime(clock.Now()));
    };
    const auto makeEarlierGame = [&] {
        auto store = Open();
        store->SetInt("coins", 5);
        ASSERT_TRUE(store->Flush());
    };
    struct Case {
        const char* name;
        std::function<void()> make;  // from the earlier game and its copy
        const char* why;             // the copy's new name: "kept" when sound, "corrupt" when not
        const char* warns;           // what the warnings must say
    };
    const Case cases[] = {
        {"the save deleted", [&] { std::filesystem::remove(File()); }, "kept", "a new game begins"},
        {"the save replaced by a new database",
         [&] {
             // Removes the save and leaves its copy. RawDb then makes a database that holds a
             // version number and no tables, which counts as a new game and not as a damaged save.
             std::filesystem::remove(File());
             RawDb(File()).Exec("PRAGMA user_version = 3");
         },
         "kept", "a new game begins"},
        {"the save replaced by a new game killed before its first save",
         [&] {
             std::filesystem::remove(File());
             // A kv table without rows: what a run leaves that created the file and ended before
             // it saved.
             RawDb(File()).Exec(test::kKvTable);
         },
         "kept", "a new game begins"},
        {"the save and its copy damaged",
         [&] {
             // With both files unusable, the save goes to its usual set-aside name and the copy to
             // one marked corrupt.
             WriteBytes(File(), "damaged save");
             WriteBytes(lastGood, "damaged copy");
         },
         "corrupt", "cannot be used either"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is back at the same moment for each case, so the three names come up again and
        // must be free.
        for (const std::filesystem::path& old : {kept("kept"), kept("corrupt"), SetAsidePath()}) test::RemoveSave(old);
        test::RemoveSave(File());
        makeEarlierGame();
        c.make();
        // Read after make, because the last case changes the copy itself.
        const std::string copyBytes = ReadBytes(lastGood);
        LogCapture caseLog;
        {
            auto store = Open();
            ASSERT_TRUE(store->CanSave()) << caseLog.All();
            // The earlier game must not come back by itself: in the first three cases its copy is
            // sound and would give coins = 5 if it were restored.
            EXPECT_FALSE(store->HasKey("coins"));
            store->SetInt("new game", 1);
            ASSERT_TRUE(store->Flush());
        }
        EXPECT_EQ(ReadBytes(kept(c.why)), copyBytes) << "the earlier game's copy is kept whole";
        EXPECT_EQ(caseLog.Count("warning", {kept(c.why).string()}), 1) << caseLog.All();
        EXPECT_TRUE(caseLog.HasWarningWith(c.warns)) << caseLog.All();
        // The first flush makes a copy of the new game at once, and none of the earlier game's
        // rows are in it.
        EXPECT_EQ(RawDb(lastGood).ReadKv(), (StoredValues{{"new game", std::int64_t{1}}})) << "the new game's own copy";
        // A later run of the new game copies as usual and leaves the kept copy alone.
        clock.Advance(SqliteStore::kLastGoodIntervalSeconds);
        {
            auto store = Open();
            store->SetInt("new game", 2);
            ASSERT_TRUE(store->Flush());
        }
        EXPECT_EQ(RawDb(lastGood).ReadKv(), (StoredValues{{"new game", std::int64_t{2}}}));
        // Undoes the step above, so that kept() gives the earlier path again and the next case
        // starts at the same moment.
        clock.Advance(-SqliteStore::kLastGoodIntervalSeconds);
        EXPECT_EQ(ReadBytes(kept(c.why)), copyBytes);
    }
}

// A value that stays in place (no one writes its key) is refused again by every run that reads
// it; the file keeps it once, with the moment of the first refusal.
TEST_F(SqliteStoreTest, AValueRefusedByEveryRunIsKeptOnce) {
    {
        RawDb raw(File());
        raw.Exec(test::kKvTable);
        // Written past the store, as it puts a blob where the game will ask for an int.
        raw.Put("flag", Blob{{1, 2}});
    }
    for (int run = 0; run < 3; ++run) {
        auto store = Open();
        EXPECT_EQ(store->GetInt("flag", 5), 5);
        // Another key gives the flush something to save; flag itself is not written, or the
        // refused value would be replaced.
        store->SetInt("runs", run);
        ASSERT_TRUE(store->Flush());
        clock.Advance(3600);
    }
    RawDb raw(File());
    // The loop moved the clock on by an hour three times, so three hours back is the first run.
    // One row after three runs, with that time, shows that later refusals neither add to it nor
    // change it.
    EXPECT_EQ(raw.Query("SELECT key, typeof(value), reason, at FROM refused"),
              (std::vector<std::vector<std::string>>{
                  {"flag", "blob", "not an int", FormatDateTime(clock.Now().AddSeconds(-3 * 3600))}}));
    EXPECT_EQ(raw.ReadKv().at("flag"), (StoredValue{Blob{{1, 2}}})) << "the row itself stays as it was";
}

TEST_F(SqliteStoreTest, RowsWithANonTextKeyAreSkippedAndKept) {
    {
        RawDb raw(File());
        raw.Exec(test::kKvTable);
        // To SQLite the blob and the text with the same five bytes are different keys, and a TEXT
        // column does not convert blobs, so both rows fit under the primary key.
        raw.Exec("INSERT INTO kv VALUES(CAST('coins' AS BLOB), 1), ('coins', 2)");
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins", 0), 2);
    EXPECT_EQ(log.Count("warning", {"BLOB"}), 1) << log.All();
    store->SetInt("coins", 3);
    ASSERT_TRUE(store->Flush());
    // The new value went to the text row alone, and the blob row still holds its 1. Sorting by
    // type puts blob before text.
    EXPECT_EQ(RawDb(File()).Query("SELECT typeof(key), value FROM kv ORDER BY typeof(key)"),
              (std::vector<std::vector<std::string>>{{"blob", "1"}, {"text", "3"}}));
}

}  // namespace
}  // namespace engine
