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

    // PutRaw takes values of any kind, including ones the game's own setters cannot write, such as
    // a real or a blob.
    KeyValueStore& Open(const StoredValues& planted = {}) {
        store_ = std::make_unique<MemoryStore>();
        for (const auto& [key, value] : planted) {
            store_->PutRaw(key, value);
        }
        return *store_;
    }
    // The saved values are copied before Open runs, because Open destroys the old store before it
    // reads what to plant. Changes that were never flushed are not in the copy, so they are lost
    // as they would be at the end of a run.
    KeyValueStore& Reopen() { return Open(StoredValues(store_->Saved())); }
    StoredValues Saved() { return store_->Saved(); }
    std::vector<std::pair<std::string, StoredValue>> Refused() {
        std::vector<std::pair<std::string, StoredValue>> kept;
        // Each refusal is cut down to its key and value, the same shape the SQLite backend
        // returns, so one expectation serves both.
        for (const Refusal& refusal : store_->Refused()) kept.emplace_back(refusal.key, refusal.value);
        return kept;
    }

private:
    std::unique_ptr<MemoryStore> store_;
};

// Plants and inspects rows through a raw connection of its own, so what a test expects of the file
// does not pass through the store being tested.
class SqliteBackend {
public:
    static constexpr bool kCanHoldNull = false;  // the kv table's NOT NULL keeps NULL out

    KeyValueStore& Open(const StoredValues& planted = {}) {
        // The store is closed before its files are removed; otherwise it would still hold the old
        // database open while a new one is made under the same name.
        store_.reset();
        test::RemoveSave(File());
        // With nothing planted no file is created, so the store starts from a missing save.
        // Otherwise the raw connection ends with this block, before Reopen opens the file.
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
        // Without this reset the assignment below would open the second store while the first was
        // still alive, since the old one is destroyed only once the new one exists.
        store_.reset();
        store_ = SqliteStore::Open(File(), clock_);
        EXPECT_TRUE(store_->CanSave());
        return *store_;
    }
    // A second connection sees only committed rows, so this can be called while the store is open
    // and still leaves out its pending changes.
    StoredValues Saved() { return test::RawDb(File()).ReadKv(); }
    std::vector<std::pair<std::string, StoredValue>> Refused() { return test::RawDb(File()).ReadRefused(); }

private:
    std::filesystem::path File() const { return dir_ / "save.db"; }

    // Members are destroyed in reverse order, so the store closes before the clock it was opened
    // with and the directory its file is in go away.
    test::TempDir dir_;
    FakeClock clock_;
    std::unique_ptr<SqliteStore> store_;
};

// Every test body runs once per backend, each time with a new fixture. The base class depends on
// the type parameter, so test bodies must reach these members through this->.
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

// The defaults passed to the reads, 7 and "default", are not among the stored values, so a lost
// key cannot pass for a saved one. The text "42" must come back as text and the one with an inner
// nul at its full length of 3.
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
    // Reading an absent key gives the default of that call and is no cause for a warning, which
    // the last line checks for the whole test.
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

// Rows reports the stored kind, not a converted one: the text "42" stays text although GetInt
// could read it as 42. A real and a blob that no setter wrote are listed as well, and a key
// deleted but not yet flushed is already missing.
TYPED_TEST(KeyValueStoreTest, RowsListEveryValueWithItsKindPendingChangesIncluded) {
    KeyValueStore& store = this->backend.Open({{"planted real", 2.5}, {"planted blob", Blob{{0, 1}}}, {"gone", std::int64_t{4}}});
    store.SetInt("int", INT_MIN);
    store.SetString("text that looks like an int", "42");
    store.SetString("empty", "");
    store.DeleteKey("gone");
    const StoredValues expected = {{"empty", std::string()},
                                   {"int", std::int64_t{INT_MIN}},
                                   {"planted blob", Blob{{0, 1}}},
                                   {"planted real", 2.5},
                                   {"text that looks like an int", std::string("42")}};
    EXPECT_EQ(store.Rows(), expected);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(this->backend.Reopen().Rows(), expected);
}

TYPED_TEST(KeyValueStoreTest, ReplaceAllLeavesExactlyTheGivenRowsAfterOneFlush) {
    KeyValueStore& store = this->backend.Open({{"only before", std::int64_t{1}}, {"both", std::string("old")}});
    // "both" changes from text to integer, so the kind must be replaced along with the value. The
    // length of 4 takes in the literal's closing nul, giving a text with one nul inside and one at
    // its end.
    const StoredValues rows = {{"both", std::int64_t{7}},
                               {"only after", std::string("x\0y", 4)},
                               {"money", std::string(5000, '9')}};
    store.ReplaceAll(rows);
    EXPECT_EQ(store.Rows(), rows);
    EXPECT_EQ(this->backend.Saved(), (StoredValues{{"both", std::string("old")}, {"only before", std::int64_t{1}}}))
        << "nothing reaches the save before the flush";
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(this->backend.Saved(), rows);
    EXPECT_EQ(this->backend.Reopen().Rows(), rows);
}

TYPED_TEST(KeyValueStoreTest, DeletesAndOverwritesAreSaved) {
    KeyValueStore& first = this->backend.Open();
    first.SetInt("kept", 1);
    first.SetInt("deleted", 2);
    first.SetString("retyped", "text");
    ASSERT_TRUE(first.Flush());

    // From here each key takes a different path through one flush: overwritten, deleted, given
    // another kind, set then deleted, deleted without ever existing, and deleted then set. The
    // last change to a key is the one that counts.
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
    // Comparing the whole save also catches a stray row, such as one left behind for "never there"
    // or "born and gone".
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

    // The old store is destroyed here with changes still pending, so closing a store must not
    // write them.
    KeyValueStore& next = this->backend.Reopen();  // the run ended without a flush
    EXPECT_EQ(next.GetInt("level", 0), 3);
    EXPECT_FALSE(next.HasKey("coins"));
    EXPECT_EQ(next.GetString("name", ""), "Ada");
}

// What a damaged or foreign save may hold under a key the game reads, and what each read gives
// (nullopt: the default, and the value is refused: kept in the table of refused values).
struct KindCase {
    // The two reads are judged separately. The text "+5" has no meaning as an int but is a plain
    // text, so asInt is empty while asText holds "+5".
    const char* name;
    StoredValue stored;
    std::optional<int> asInt;
    std::optional<std::string> asText;
};

// Text counts as an int only when it is digits with an optional minus and fits in 32 bits: "007"
// gives 7, while "2147483648" is one too many. A real needs a whole value, so 3.0 gives 3 and "3",
// but 2.5 gives neither. A blob is never read as text, even when its bytes spell "12".
const KindCase kKindCases[] = {
    {"digits as text", std::string("12"), 12, "12"},
    {"negative digits as text", std::string("-12"), -12, "-12"},
    {"leading zeros", std::string("007"), 7, "007"},
    {"empty text", std::string(""), std::nullopt, ""},
    {"digits with a blank inside", std::string("12 34"), std::nullopt, "12 34"},
    {"digits after a blank", std::string(" 9"), std::nullopt, " 9"},
    {"plus sign", std::string("+5"), std::nullopt, "+5"},
    {"decimal point", std::string("5.0"), std::nullopt, "5.0"},
    {"exponent", std::string("1e3"), std::nullopt, "1e3"},
    {"hexadecimal", std::string("0x10"), std::nullopt, "0x10"},
    {"digits past 32 bits", std::string("2147483648"), std::nullopt, "2147483648"},
    {"int under a text key", std::int64_t{7}, 7, "7"},
    {"int max", std::int64_t{INT_MAX}, INT_MAX, "2147483647"},
    {"int min", std::int64_t{INT_MIN}, INT_MIN, "-2147483648"},
    {"one past int max", std::int64_t{INT_MAX} + 1, std::nullopt, "2147483648"},
    {"one before int min", std::int64_t{INT_MIN} - 1, std::nullopt, "-2147483649"},
    {"64-bit extreme", std::int64_t{INT64_MIN}, std::nullopt, "-9223372036854775808"},
    {"whole real", 3.0, 3, "3"},
    {"negative zero", -0.0, 0, "0"},
    {"real with a fraction", 2.5, std::nullopt, std::nullopt},
    {"whole real past 32 bits", 1e10, std::nullopt, "10000000000"},
    {"whole real of 301 digits", 1e300, std::nullopt,
     "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832"
     "8838781769425232353604305756447921847867069828483872009265758037378302337947880900593689532349707999450811190389"
     "67640880074652742780142494579258788820056842838115669472196386865459400540160"},
    {"null", std::monostate{}, std::nullopt, std::nullopt},
    {"blob", Blob{{0x00, 0xff, 0x10}}, std::nullopt, std::nullopt},
    {"blob of text bytes", Blob{{'1', '2'}}, std::nullopt, std::nullopt},
};

// Each read gives the one value the stored one means, with one warning; a value that means none
// gives the default and is kept as refused, while the file's row stays as it was.
TYPED_TEST(KeyValueStoreTest, OtherKindsReadAsTheirMeaningOrAreRefusedAndKept) {
    for (const KindCase& c : kKindCases) {
        // The SQLite table cannot hold a null, so planting one there would fail before the store
        // was tested.
        if (std::holds_alternative<std::monostate>(c.stored) && !TypeParam::kCanHoldNull) {
            continue;
        }
        SCOPED_TRACE(c.name);
        // The neighbours show that a bad value does not disturb the rows beside it.
        const StoredValues planted = {
            {"bad", c.stored}, {"int neighbour", std::int64_t{11}}, {"text neighbour", std::string("eleven")}};
        KeyValueStore& store = this->backend.Open(planted);
        // This capture starts after Open, so the count below covers the reads of this one value
        // and not what opening or earlier cases logged.
        LogCapture log;

        // Two rounds of both reads make four in all, yet one warning is expected, whether the
        // value was converted or refused. The default -7 is no case's meaning, so it can only come
        // from the fallback.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(store.GetInt("bad", -7), c.asInt.value_or(-7));
            EXPECT_EQ(store.GetString("bad", "default"), c.asText.value_or("default"));
        }
        // A refused value still counts as present: the reads give the default, but the key has not
        // been dropped.
        EXPECT_TRUE(store.HasKey("bad"));
        EXPECT_EQ(log.Count("warning", {"'bad'"}), 1) << log.All();
        EXPECT_EQ(store.GetInt("int neighbour", 0), 11);
        EXPECT_EQ(store.GetString("text neighbour", ""), "eleven");

        store.SetInt("int neighbour", 12);
        ASSERT_TRUE(store.Flush());
        // Starting from the planted rows means "bad" must still have its first value and kind;
        // reading 3.0 as 3 must not rewrite it as an integer.
        StoredValues expected = planted;
        expected["int neighbour"] = std::int64_t{12};
        EXPECT_EQ(this->backend.Saved(), expected);
        using Kept = std::vector<std::pair<std::string, StoredValue>>;
        // One read without a meaning is enough for the value to be kept. "12" serves both reads,
        // so nothing is kept; "1e3" fails as an int, so it is kept once, although it was read
        // twice.
        EXPECT_EQ(this->backend.Refused(), (c.asInt && c.asText ? Kept{} : Kept{{"bad", c.stored}}));
    }
}

// The game refuses what it cannot use (a level out of range) before it writes its own value over
// it: the old value is kept, once, in the same flush that replaces it, and a failed flush keeps
// both waiting.
TYPED_TEST(KeyValueStoreTest, ARefusedValueOutlivesTheValueThatReplacesIt) {
    KeyValueStore& store = this->backend.Open({{"level", std::int64_t{-40}}, {"name", std::string("Ada")}});
    // Refuse acts on the value held at the time of the call, so it has to come before SetInt;
    // afterwards it would keep the 0 and lose the -40.
    store.Refuse("level", "outside 0..1000000");
    // The same value refused again adds no second entry, even with another reason, and an absent
    // key adds none at all.
    store.Refuse("level", "asked twice");
    store.Refuse("absent", "nothing to keep");
    store.SetInt("level", 0);
    ASSERT_TRUE(store.Flush());
    using Kept = std::vector<std::pair<std::string, StoredValue>>;
    EXPECT_EQ(this->backend.Refused(), (Kept{{"level", std::int64_t{-40}}}));
    EXPECT_EQ(this->backend.Saved(), (StoredValues{{"level", std::int64_t{0}}, {"name", std::string("Ada")}}));

    // The game's own value is a new one: refusing it keeps it too.
    store.SetInt("level", -3);
    // At this point -3 is only a pending write, so Refuse must look at what the game would read
    // now and not at the saved 0.
    store.Refuse("level", "outside 0..1000000");
    ASSERT_TRUE(store.Flush());
    // Kept values add up across flushes, oldest first: the second refusal under the same key does
    // not push out the first.
    EXPECT_EQ(this->backend.Refused(), (Kept{{"level", std::int64_t{-40}}, {"level", std::int64_t{-3}}}));
}

}  // namespace
}  // namespace engine
