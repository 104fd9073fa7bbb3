// The save on a full disk (FullDisk: the write errors a disk without free blocks gives SQLite):
// full when the game starts, full at the writes of a flush, full at its COMMIT, full while the
// last-good copy is made. The store keeps the file, keeps every change, tries again at each flush
// and writes everything once the space is back; it tells a fault once, then once a minute.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "engine/store/full_disk.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

using test::RawDb;

class FullDiskTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return dir / "save.db"; }
    std::unique_ptr<SqliteStore> Open() { return SqliteStore::Open(File(), clock); }
    // A save from an earlier run: far in the game, with a key this run never writes.
    void MakeEarlierSave() {
        auto store = Open();
        store->SetInt("globalMaxStage", 1161);
        store->SetString("untouched", "kept");
        ASSERT_TRUE(store->Flush());
    }

    test::TempDir dir;
    FakeClock clock;
    test::LogCapture log;
};

// The disk is full as the game starts, for a new game and for a save of an earlier run: the run
// goes on with what the save held, every flush tries the file again, and the first flush after
// the space is back writes all of the run's changes over exactly what the run read.
TEST_F(FullDiskTest, AFullDiskAtTheStartIsTriedAtEveryFlushAndWrittenOnceSpaceIsBack) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "a save of an earlier run" : "a new game");
        test::RemoveSave(File());
        if (earlier) MakeEarlierSave();
        test::FullDisk disk;
        disk.Fill();
        auto store = Open();
        EXPECT_TRUE(store->Waiting()) << log.All();
        EXPECT_TRUE(store->CanSave()) << "the run's saves are tried, not given up";
        EXPECT_EQ(store->GetInt("globalMaxStage", 1), earlier ? 1161 : 1);
        EXPECT_FALSE(store->LastError().empty());

        for (int stage = 1162; stage <= 1338; ++stage) {
            store->SetInt("globalMaxStage", stage);
            store->SetString("time", "moment " + std::to_string(stage));
            EXPECT_FALSE(store->Flush());
        }
        EXPECT_TRUE(store->Waiting());
        EXPECT_GT(disk.Refused(), 0);

        disk.Free();
        ASSERT_TRUE(store->Flush()) << store->LastError() << log.All();
        EXPECT_FALSE(store->Waiting());
        EXPECT_EQ(store->LastError(), "");
        StoredValues expected{{"globalMaxStage", std::int64_t{1338}}, {"time", std::string("moment 1338")}};
        if (earlier) expected.emplace("untouched", std::string("kept"));
        EXPECT_EQ(RawDb(File()).ReadKv(), expected);
        store->SetInt("globalMaxStage", 1339);
        ASSERT_TRUE(store->Flush()) << "the reopened file takes the saves after it";
        store.reset();
        EXPECT_EQ(Open()->GetInt("globalMaxStage", 0), 1339);
    }
}

// An open save fills its disk: a flush fails whether the disk refuses its rows (a flush larger
// than SQLite's page cache writes pages before its COMMIT) or its COMMIT. The file keeps the last
// flush that worked, the changes wait, and all of them land once the space is back.
TEST_F(FullDiskTest, AFlushThatFindsTheDiskFullKeepsEveryChangeForTheNextOne) {
    struct Case {
        const char* name;
        std::string money;  // the flush's big value
        bool atCommit;      // where the disk refuses it
    };
    const Case cases[] = {
        {"at the COMMIT", "12345", true},
        {"at the writes of its rows", std::string(6'000'000, '7'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RemoveSave(File());
        test::FullDisk disk;
        auto store = Open();
        store->SetInt("coins", 1);
        store->SetString("spent", "x");
        ASSERT_TRUE(store->Flush());

        disk.Fill();
        store->SetInt("coins", 2);
        store->SetString("money", c.money);
        store->DeleteKey("spent");
        EXPECT_FALSE(store->Flush());
        EXPECT_NE(store->LastError().find("database or disk is full"), std::string::npos) << store->LastError();
        EXPECT_EQ(store->LastError().rfind("COMMIT", 0) == 0, c.atCommit) << store->LastError();
        EXPECT_EQ(store->PendingChanges(), 3u);
        EXPECT_FALSE(store->Waiting()) << "the file stays open";
        store->SetInt("coins", 3);
        EXPECT_FALSE(store->Flush());

        disk.Free();
        ASSERT_TRUE(store->Flush()) << store->LastError();
        EXPECT_EQ(store->PendingChanges(), 0u);
        EXPECT_EQ(RawDb(File()).ReadKv(), (StoredValues{{"coins", std::int64_t{3}}, {"money", c.money}}));
        EXPECT_EQ(RawDb(File()).Query("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
    }
}

// A last-good copy the disk has no room for is given up whole: no half-written copy is left to
// hold the space the save needs, and the older copy stays in place.
TEST_F(FullDiskTest, ALastGoodCopyWithoutRoomLeavesNothingHalfWritten) {
    test::FullDisk disk;
    auto store = Open();
    for (int coins = 1; coins <= 20; ++coins) {
        store->SetString("coins " + std::to_string(coins), std::string(2000, 'c'));
        ASSERT_TRUE(store->Flush());
    }
    const StoredValues copied = RawDb(SqliteStore::LastGoodPath(File())).ReadKv();
    // The save's log starts over from its beginning: its next commit needs no new space.
    RawDb(File()).Exec("PRAGMA wal_checkpoint(RESTART)");
    disk.Fill();
    clock.Advance(SqliteStore::kLastGoodIntervalSeconds);
    store->SetInt("coins 1", 1);
    ASSERT_TRUE(store->Flush()) << store->LastError();
    EXPECT_EQ(log.Count("warning", {"cannot keep the last good copy"}), 1) << log.All();
    EXPECT_FALSE(std::filesystem::exists(SqliteStore::LastGoodPath(File()).string() + ".tmp"));
    disk.Free();  // a reader needs room for its -shm
    EXPECT_EQ(RawDb(SqliteStore::LastGoodPath(File())).ReadKv(), copied);
}

// A flush that fails the same way again and again (a full disk under an autosave every second) is
// told once, then once a minute of the machine's clock with the count of the flushes held back; a
// clock set back counts as a minute gone; another fault, or the same after a save that worked, is
// told at once.
TEST_F(FullDiskTest, AFailureThatRepeatsIsToldOnceThenOnceAMinute) {
    test::FullDisk disk;
    auto store = Open();
    store->SetInt("coins", 0);
    ASSERT_TRUE(store->Flush());
    disk.Fill();
    const auto failures = [&] { return log.Count("error", {"flush of " + File().string() + " failed"}); };
    int coins = 0;
    const auto flushes = [&](int count) {
        for (int i = 0; i < count; ++i) {
            store->SetInt("coins", ++coins);
            EXPECT_FALSE(store->Flush());
        }
    };
    flushes(500);
    EXPECT_EQ(failures(), 1) << log.All();
    clock.Advance(59);
    flushes(10);
    EXPECT_EQ(failures(), 1);
    clock.Advance(1);
    flushes(1);
    EXPECT_EQ(failures(), 2);
    EXPECT_EQ(log.Count("error", {"(509 more time(s) since the last line)"}), 1) << log.All();
    clock.Advance(-3600);
    flushes(1);
    EXPECT_EQ(failures(), 3) << "a clock set back counts as a minute gone";

    disk.Free();
    ASSERT_TRUE(store->Flush());
    disk.Fill();
    flushes(1);
    EXPECT_EQ(failures(), 4) << "a failure after a save that worked is new";
    disk.Free();
}

// Waiting for the disk, the store finds the file changed by someone else: it writes nothing over
// it and stops trying, and says so.
TEST_F(FullDiskTest, AFileThatChangedWhileTheDiskWasFullIsNeverWrittenOver) {
    MakeEarlierSave();
    test::FullDisk disk;
    disk.Fill();
    auto store = Open();
    ASSERT_TRUE(store->Waiting());
    store->SetInt("globalMaxStage", 1200);
    disk.Free();
    RawDb(File()).Exec("UPDATE kv SET value = 2000 WHERE key = 'globalMaxStage'");
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->CanSave());
    EXPECT_EQ(log.Count("error", {"cannot save: " + File().string(), "did not read"}), 1) << log.All();
    store.reset();
    EXPECT_EQ(RawDb(File()).ReadKv().at("globalMaxStage"), StoredValue{std::int64_t{2000}});
}

}  // namespace
}  // namespace engine
