// The test double's own promises: game tests read its flush records to tell what a pause or quit
// step saved, and switch it unwritable to play a phone whose storage is gone.

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

using Changes = decltype(MemoryStore::FlushRecord::changes);

// Walks through three flushes: two sets, then a delete and a set, then nothing pending. Each must
// append one record that pairs the changes of that flush with the whole saved map after it.
TEST(MemoryStoreTest, EachFlushRecordsItsChangesAndTheSavedWhole) {
    test::LogCapture log;
    MemoryStore store;
    store.PutRaw("planted", Blob{{1, 2}});
    store.SetInt("coins", 5);
    store.SetString("money", "123456789012345678901234567890");
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("coins");
    store.SetInt("level", 2);
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(store.Flush());  // a pause with nothing new still counts

    ASSERT_EQ(store.FlushCount(), 3);
    const auto& flushes = store.Flushes();
    // "planted" is missing here because PutRaw writes to the saved values directly; it shows up
    // only in the saved whole.
    EXPECT_EQ(flushes[0].changes, (Changes{{"coins", std::int64_t{5}},
                                           {"money", std::string("123456789012345678901234567890")}}));
    // A deletion is recorded as nullopt, which tells it apart from a key that was not touched.
    EXPECT_EQ(flushes[1].changes, (Changes{{"coins", std::nullopt}, {"level", std::int64_t{2}}}));
    EXPECT_TRUE(flushes[2].changes.empty());
    const StoredValues last = {{"level", std::int64_t{2}},
                               {"money", std::string("123456789012345678901234567890")},
                               {"planted", Blob{{1, 2}}}};
    EXPECT_EQ(flushes[1].saved, last);
    EXPECT_EQ(flushes[2].saved, last);
    EXPECT_EQ(store.Saved(), last);
}

TEST(MemoryStoreTest, AnUnwritableStoreKeepsItsChangesForALaterFlush) {
    test::LogCapture log;
    MemoryStore store;
    store.SetCanSave(false);
    store.SetInt("coins", 5);
    EXPECT_FALSE(store.CanSave());
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count("error", {"cannot save"}), 1) << log.All();
    // A refused flush adds no record, so FlushCount counts successful saves alone, while the
    // change stays pending and GetInt still reads 5.
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_TRUE(store.Saved().empty());
    EXPECT_EQ(store.GetInt("coins", 0), 5);

    store.SetCanSave(true);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(store.Flushes().back().changes, (Changes{{"coins", std::int64_t{5}}}));
}

TEST(MemoryStoreTest, PlantingReplacesAPendingChangeAndIsNoChangeItself) {
    MemoryStore store;
    store.SetInt("coins", 5);
    // The pending 5 has to be dropped here; if it stayed, the flush would write it over the
    // planted text.
    store.PutRaw("coins", std::string("garbage"));
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.Flushes().back().changes.empty());
    EXPECT_EQ(store.Saved(), (StoredValues{{"coins", std::string("garbage")}}));
}

}  // namespace
}  // namespace engine
