// The saved analytics choice: what each stored value means, and that a value the game cannot use
// is refused (kept in the save) rather than overwritten unseen.

#include "engine/store/analytics_choice.h"

#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/store/memory_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

// Every row gets its own log capture and store, so a refusal counted for one value cannot come
// from the row before. Only the integer 0 and the text "0" switch collecting off. An absent key
// and the three unusable values all read as collecting, and the refused column is what tells those
// two apart.
TEST(AnalyticsChoiceTest, EachStoredValueReadsAsItsChoiceAndOnlyUnusableOnesAreRefused) {
    struct Case {
        const char* what;
        std::optional<StoredValue> stored;  // none: the key is absent
        bool collecting;
        bool refused;
    };
    const Case cases[] = {
        {"absent", std::nullopt, true, false},
        {"1", StoredValue{std::int64_t{1}}, true, false},
        {"0", StoredValue{std::int64_t{0}}, false, false},
        {"the text \"0\"", StoredValue{std::string("0")}, false, false},
        {"2", StoredValue{std::int64_t{2}}, true, true},
        {"-1", StoredValue{std::int64_t{-1}}, true, true},
        {"the text \"no\"", StoredValue{std::string("no")}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        MemoryStore store;
        // An absent key is planted as nothing at all, so the read has to supply the choice itself.
        if (c.stored) store.PutRaw(kAnalyticsChoiceKey, *c.stored);
        EXPECT_EQ(ReadAnalyticsChoice(store), c.collecting);
        // The flush comes first, so the checks below see what the save ends up with after the
        // read.
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.Refused().size(), c.refused ? 1u : 0u);
        if (c.stored) {
            EXPECT_EQ(store.Saved().at(std::string(kAnalyticsChoiceKey)), *c.stored) << "the row stays as it was";
        }
    }
}

TEST(AnalyticsChoiceTest, ASavedChoiceReadsBack) {
    for (const bool collecting : {false, true}) {
        MemoryStore store;
        SaveAnalyticsChoice(store, collecting);
        ASSERT_TRUE(store.Flush());
        // The key is spelled out here instead of using the constant, so changing the constant's
        // text would fail this test: choices already saved under the old key would no longer be
        // found.
        EXPECT_EQ(store.Saved().at("analytics"), StoredValue{std::int64_t{collecting ? 1 : 0}});
        EXPECT_EQ(ReadAnalyticsChoice(store), collecting);
    }
}

}  // namespace
}  // namespace engine
