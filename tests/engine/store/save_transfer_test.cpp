// Replacing a whole save: the save as it was is copied beside it first, and a replacement that
// cannot be saved leaves the file and the store as they were, with nothing pending that a later
// save would write behind the player's back.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "engine/store/memory_store.h"
#include "engine/store/save_transfer.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

const StoredValues kImported = {{"globalMaxStage", std::int64_t{40}}, {"money", std::string("5000")}};

TEST(SaveTransferTest, TheSaveAsItWasIsCopiedBesideItUnsavedChangesIncluded) {
    test::LogCapture log;
    test::TempDir dir;
    FakeClock clock;
    auto store = SqliteStore::Open(dir.Path() / "save.db", clock);
    store->SetString("money", "1");
    ASSERT_TRUE(store->Flush());
    store->SetString("money", "2");  // the game's state of the moment: part of what is kept
    std::string error;
    ASSERT_TRUE(ReplaceSave(*store, kImported, error)) << error;
    EXPECT_EQ(store->Rows(), kImported);
    EXPECT_EQ(test::RawDb(dir.Path() / "save.db").ReadKv(), kImported);
    EXPECT_EQ(test::RawDb(dir.Path() / "save.db.before-import").ReadKv(), (StoredValues{{"money", std::string("2")}}));
    EXPECT_EQ(BeforeImportPath(dir.Path() / "save.db"), dir.Path() / "save.db.before-import");
    EXPECT_EQ(ExportTextPath(dir.Path() / "save.db"), dir.Path() / "save-export.txt");
}

TEST(SaveTransferTest, AReplacementThatCannotBeSavedChangesNothing) {
    test::LogCapture log;
    test::TempDir dir;
    FakeClock clock;
    auto store = SqliteStore::Open(dir.Path() / "save.db", clock);
    store->SetString("money", "1");
    ASSERT_TRUE(store->Flush());
    const StoredValues before = test::RawDb(dir.Path() / "save.db").ReadKv();
    {
        test::RawDb other(dir.Path() / "save.db");  // another program holds the save's write lock
        other.Exec("BEGIN IMMEDIATE");
        std::string error;
        EXPECT_FALSE(ReplaceSave(*store, kImported, error));
        EXPECT_EQ(error, "the imported rows could not be saved");
        other.Exec("ROLLBACK");
    }
    EXPECT_EQ(store->Rows(), before);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(test::RawDb(dir.Path() / "save.db").ReadKv(), before) << "nothing of the import was left pending";

    MemoryStore unwritable;
    unwritable.SetCanSave(false);
    std::string error;
    EXPECT_FALSE(ReplaceSave(unwritable, kImported, error));
    EXPECT_EQ(error, "the save file cannot be written");
    EXPECT_TRUE(unwritable.Rows().empty());
}

}  // namespace
}  // namespace engine
