// The reader of authored record files (core/authored_records.h), with a record of its own: the
// boosts, bosses and sounds each read their files through it, so what a bad file does is the
// same everywhere.
#include "core/authored_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record_fields.h"
#include "support/log_capture.h"

namespace {

// Feeds ParseRecords and LoadRecords a small record whose reader, ReadTag, asks for a required
// unique name and an optional number, so one bad input at a time can be tried. Each test opens a
// LogCapture before it reads, because the returned vector alone cannot tell why records are
// missing. The vector and the exact number of warnings are therefore checked side by side.
struct Tag {
    std::string name;
    std::int32_t weight = 1;
};

constexpr records::RecordKind kTags{"tag records", "no tags"};

// The && chain stops at the first field that fails, which keeps a bad record to one warning. The
// name has to be read before NameIsFree, which compares tag.name with the records in kept. For
// {"name": "b", "weight": 10} both name checks pass and the range 1 to 9 refuses the record.
bool ReadTag(const nlohmann::json& item, const std::string& where, const std::vector<Tag>& kept, Tag& tag) {
    return records::ReadText(item, "name", true, tag.name, where) && records::NameIsFree(kept, tag.name, where) &&
           records::ReadWhole(item, "weight", false, 1, 9, tag.weight, where);
}

std::vector<Tag> Parse(const std::string& text) { return records::ParseRecords<Tag>(text, "tags.json", kTags, ReadTag); }

TEST(AuthoredRecords, AFileThatIsNoArrayGivesNoRecordsAndSaysWhatTheGameLacks) {
    // The first two texts are not valid JSON, the other three are valid but no array; all five
    // must end in the same single warning.
    for (const char* text : {"", "[{", "{\"name\": \"a\"}", "3", "null"}) {
        test_support::LogCapture logs;
        EXPECT_TRUE(Parse(text).empty()) << text;
        EXPECT_EQ(logs.Count("warning", {"[data] tags.json: not a JSON array of tag records; no tags"}), 1) << text;
    }
}

TEST(AuthoredRecords, ABadRecordIsSkippedByNumberAndTheOthersLoadInOrder) {
    struct Case {
        const char* bad;
        const char* warning;
    };
    const Case cases[] = {
        {"7", "tags.json: record 2: not an object; record skipped"},
        {"[]", "tags.json: record 2: not an object; record skipped"},
        {R"({"weight": 2})", "tags.json: record 2: \"name\" must be a non-empty text; record skipped"},
        {R"({"name": "b", "weight": 10})", "tags.json: record 2: \"weight\" must be a whole number from 1 to 9"},
        {R"({"name": "a"})", "tags.json: record 2: \"name\" \"a\" is taken by an earlier record; record skipped"},
    };
    for (const Case& c : cases) {
        test_support::LogCapture logs;
        const std::vector<Tag> tags = Parse(std::string(R"([{"name": "a", "weight": 3}, )") + c.bad + R"(, {"name": "c"}])");
        // An ASSERT, since the lines below index tags[0] and tags[1].
        ASSERT_EQ(tags.size(), 2u) << c.bad << "\n" << logs.All();
        EXPECT_EQ(tags[0].name, "a");
        EXPECT_EQ(tags[0].weight, 3);
        EXPECT_EQ(tags[1].name, "c") << "the records after a bad one still load";
        EXPECT_EQ(tags[1].weight, 1) << "an absent optional field keeps the record's default";
        EXPECT_EQ(logs.Count("warning", {c.warning}), 1) << c.bad << "\n" << logs.All();
        EXPECT_EQ(logs.Count("warning"), 1) << "one warning per bad record\n" << logs.All();
    }
}

TEST(AuthoredRecords, AFileThatCannotBeReadGivesNoRecordsWithAWarning) {
    test_support::LogCapture logs;
    EXPECT_TRUE(records::LoadRecords<Tag>("/no/such/tags.json", kTags, ReadTag).empty());
    EXPECT_EQ(logs.Count("warning", {"[data] cannot read /no/such/tags.json; no tags"}), 1) << logs.All();
}

}  // namespace
