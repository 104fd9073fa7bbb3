// The reading and writing rules every store keeps, run against the test double and the real
// save file alike: whatever the game sees in its tests, it sees on a phone.

#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

using test::LogCapture;

// Open starts a save holding exactly `planted`; Reopen is the next run of the game; Saved is
// what that next run would read.
class MemoryBackend {
public:
    static constexpr bool kCanHoldNull = true;

    KeyValueStore& Open(const StoredValues& planted = {}) {
        store_ = std::make_unique<MemoryStore>();
        for (const auto& [key, value] : planted) {
            store_->PutRaw(key, value);
        }
        return *store_;
    }
    KeyValueStore& Reopen() { return Open(StoredValues(store_->Saved())); }
    StoredValues Saved() { return store_->Saved(); }

private:
    std::unique_ptr<MemoryStore> store_;
};

class SqliteBackend {
public:
    static constexpr bool kCanHoldNull = false;  // the kv table's NOT NULL keeps NULL out

    KeyValueStore& Open(const StoredValues& planted = {}) {
        store_.reset();
        test::RemoveSave(File());
        if (!planted.empty()) {
            test::RawDb raw(File());
            raw.Exec(test::kKvTable);
            for (const auto& [key, value] : planted) {
                raw.Put(key, value);
            }
        }
        return Reopen();
    }
    KeyValueStore& Reopen() {
        store_.reset();
        store_ = SqliteStore::Open(File(), clock_);
        EXPECT_TRUE(store_->CanSave());
        return *store_;
    }
    StoredValues Saved() { return test::RawDb(File()).ReadKv(); }

private:
    std::filesystem::path File() const { return dir_ / "save.db"; }

    test::TempDir dir_;
    FakeClock clock_;
    std::unique_ptr<SqliteStore> store_;
};

template <typename Backend>
class KeyValueStoreTest : public ::testing::Test {
protected:
    LogCapture log;
    Backend backend;
};

struct BackendNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
    }
};
using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(KeyValueStoreTest, Backends, BackendNames);

TYPED_TEST(KeyValueStoreTest, ValuesSurviveFlushAndReopen) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"one", 1}, {"minus one", -1}, {"int min", INT_MIN}, {"int max", INT_MAX}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"thirty digits", "123456789012345678901234567890"},
        {"looks like an int", "42"},
        {"utf-8", "h\xc3\xa9llo \xe2\x9c\x93"},
        {"inner nul", std::string("a\0b", 3)},
        {"long", std::string(100'000, 'x')},
    };
    KeyValueStore& fresh = this->backend.Open();
    EXPECT_EQ(fresh.GetInt("zero", 7), 7);
    EXPECT_EQ(fresh.GetString("empty", "default"), "default");
    for (const auto& [key, value] : ints) {
        fresh.SetInt(key, value);
    }
    for (const auto& [key, value] : texts) {
        fresh.SetString(key, value);
    }
    ASSERT_TRUE(fresh.Flush());

    KeyValueStore& store = this->backend.Reopen();
    for (const auto& [key, value] : ints) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, 7), value) << key;
    }
    for (const auto& [key, value] : texts) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetString(key, "default"), value) << key;
    }
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("absent", -3), -3);
    EXPECT_EQ(store.GetString("absent", "default"), "default");
    EXPECT_EQ(this->log.Count("warning"), 0) << this->log.All();
}

TYPED_TEST(KeyValueStoreTest, DeletesAndOverwritesAreSaved) {
    KeyValueStore& first = this->backend.Open();
    first.SetInt("kept", 1);
    first.SetInt("deleted", 2);
    first.SetString("retyped", "text");
    ASSERT_TRUE(first.Flush());

    first.SetInt("kept", 10);
    first.DeleteKey("deleted");
    first.SetInt("retyped", 5);
    first.SetInt("born and gone", 3);
    first.DeleteKey("born and gone");
    first.DeleteKey("never there");
    first.DeleteKey("reborn");
    first.SetString("reborn", "again");
    EXPECT_FALSE(first.HasKey("deleted"));
    EXPECT_FALSE(first.HasKey("born and gone"));
    ASSERT_TRUE(first.Flush());

    KeyValueStore& store = this->backend.Reopen();
    EXPECT_EQ(store.GetInt("kept", 0), 10);
    EXPECT_FALSE(store.HasKey("deleted"));
    EXPECT_EQ(store.GetInt("retyped", 0), 5);
    EXPECT_FALSE(store.HasKey("born and gone"));
    EXPECT_EQ(this->backend.Saved(),
              (StoredValues{{"kept", std::int64_t{10}}, {"reborn", std::string("again")}, {"retyped", std::int64_t{5}}}));
}

TYPED_TEST(KeyValueStoreTest, ChangesReachTheSaveOnlyThroughFlush) {
    KeyValueStore& store = this->backend.Open({{"level", std::int64_t{3}}, {"name", std::string("Ada")}});
    store.SetInt("level", 4);
    store.SetInt("coins", 50);
    store.DeleteKey("name");
    EXPECT_EQ(store.GetInt("level", 0), 4);  // reads see the pending writes at once
    EXPECT_EQ(store.GetInt("coins", 0), 50);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(this->backend.Saved(), (StoredValues{{"level", std::int64_t{3}}, {"name", std::string("Ada")}}));

    KeyValueStore& next = this->backend.Reopen();  // the run ended without a flush
    EXPECT_EQ(next.GetInt("level", 0), 3);
    EXPECT_FALSE(next.HasKey("coins"));
    EXPECT_EQ(next.GetString("name", ""), "Ada");
}

// What a damaged or foreign save may hold under a key the game reads, and what each read gives
// (nullopt: the default).
struct KindCase {
    const char* name;
    StoredValue stored;
    std::optional<int> asInt;
    std::optional<std::string> asText;
};

const KindCase kKindCases[] = {
    {"digits as text", std::string("12"), std::nullopt, "12"},
    {"empty text", std::string(""), std::nullopt, ""},
    {"int under a text key", std::int64_t{7}, 7, std::nullopt},
    {"int max", std::int64_t{INT_MAX}, INT_MAX, std::nullopt},
    {"int min", std::int64_t{INT_MIN}, INT_MIN, std::nullopt},
    {"one past int max", std::int64_t{INT_MAX} + 1, std::nullopt, std::nullopt},
    {"one before int min", std::int64_t{INT_MIN} - 1, std::nullopt, std::nullopt},
    {"64-bit extreme", std::int64_t{INT64_MIN}, std::nullopt, std::nullopt},
    {"real", 3.0, std::nullopt, std::nullopt},
    {"null", std::monostate{}, std::nullopt, std::nullopt},
    {"blob", Blob{{0x00, 0xff, 0x10}}, std::nullopt, std::nullopt},
    {"blob of text bytes", Blob{{'1', '2'}}, std::nullopt, std::nullopt},
};

TYPED_TEST(KeyValueStoreTest, WrongKindReadsTheDefaultAndKeepsTheValue) {
    for (const KindCase& c : kKindCases) {
        if (std::holds_alternative<std::monostate>(c.stored) && !TypeParam::kCanHoldNull) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const StoredValues planted = {
            {"bad", c.stored}, {"int neighbour", std::int64_t{11}}, {"text neighbour", std::string("eleven")}};
        KeyValueStore& store = this->backend.Open(planted);
        LogCapture log;

        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(store.GetInt("bad", -7), c.asInt.value_or(-7));
            EXPECT_EQ(store.GetString("bad", "default"), c.asText.value_or("default"));
        }
        EXPECT_TRUE(store.HasKey("bad"));
        EXPECT_EQ(log.Count("warning", {"'bad'"}), 1) << log.All();
        EXPECT_EQ(store.GetInt("int neighbour", 0), 11);
        EXPECT_EQ(store.GetString("text neighbour", ""), "eleven");

        store.SetInt("int neighbour", 12);
        ASSERT_TRUE(store.Flush());
        StoredValues expected = planted;
        expected["int neighbour"] = std::int64_t{12};
        EXPECT_EQ(this->backend.Saved(), expected);
    }
}

}  // namespace
}  // namespace engine
