// Replacing a whole save: the save as it was is copied beside it first, and a replacement that
// cannot be saved leaves the file and the store as they were, with nothing pending that a later
// save would write behind the player's back.

#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "engine/store/memory_store.h"
#include "engine/store/save_text.h"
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

// Every value a save text can carry either imports whole, written to the file and read back
// exactly, or is refused as the text is read, before anything is written: never a text that
// reads and then fails at the write.
TEST(SaveTransferTest, ATextReadsOnlyWhenEveryValueItCarriesCanBeSaved) {
    struct Case {
        const char* what;
        std::string key;
        StoredValue value;
        bool saved;  // false: refused as the text is read
    };
    const Case cases[] = {
        {"a NULL", "money", std::monostate{}, false},
        {"a NaN", "globalStage", std::numeric_limits<double>::quiet_NaN(), false},
        {"a NaN with its sign set", "globalStage", -std::numeric_limits<double>::quiet_NaN(), false},
        {"a signalling NaN", "globalStage", std::numeric_limits<double>::signaling_NaN(), false},
        {"a NULL under a key of raw bytes", std::string("\xFF\x00\n", 3), std::monostate{}, false},
        {"infinity", "globalStage", std::numeric_limits<double>::infinity(), true},
        {"minus infinity", "globalStage", -std::numeric_limits<double>::infinity(), true},
        {"the smallest real", "globalStage", std::numeric_limits<double>::denorm_min(), true},
        {"a blob where an int goes", "globalStage", Blob{{1, 2, 3}}, true},
        {"an empty blob", "money", Blob{}, true},
        {"an int where a text goes", "money", std::int64_t{-9'223'372'036'854'775'807 - 1}, true},
        {"a text that is not UTF-8", "activeLaser", std::string("\xC3\x28\xFF", 3), true},
        {"an empty key", "", std::string("x"), true},
        {"a key of raw bytes", std::string("\0\xFF\xFE", 3), std::int64_t{1}, true},
        {"a key of a megabyte", std::string(1 << 20, 'k'), std::int64_t{1}, true},
        {"a text of 16 megabytes", "money", std::string(16 << 20, '9'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StoredValues rows = {{"globalMaxStage", std::int64_t{7}}, {c.key, c.value}};
        auto decoded = DecodeSaveText(EncodeSaveText(rows));
        if (!c.saved) {
            const auto* problem = std::get_if<SaveTextProblem>(&decoded);
            ASSERT_NE(problem, nullptr);
            EXPECT_EQ(problem->kind, SaveTextProblem::Kind::Unsavable);
            EXPECT_NE(problem->message.find("a value no save can keep"), std::string::npos) << problem->message;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<StoredValues>(decoded)) << std::get<SaveTextProblem>(decoded).message;
        test::LogCapture log;
        test::TempDir dir;
        FakeClock clock;
        {
            auto store = SqliteStore::Open(dir.Path() / "save.db", clock);
            std::string error;
            ASSERT_TRUE(ReplaceSave(*store, std::get<StoredValues>(decoded), error)) << error;
        }
        EXPECT_EQ(SqliteStore::Open(dir.Path() / "save.db", clock)->Rows(), rows);
    }
}

}  // namespace
}  // namespace engine
