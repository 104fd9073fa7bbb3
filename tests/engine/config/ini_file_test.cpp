/*
 * Runs ParseIni on short texts and compares either the entries it returns or the text of its
 * error. Two helpers unwrap the result variant, one for texts that should parse and one for texts
 * that should not, and both pass "f.ini" as the name that error messages carry. The tables then
 * pin down trimming, section prefixes, line numbers and duplicates. A last test holds that a long
 * word on a line without "=" is left out of the message.
 */
#include "engine/config/ini_file.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Mirrors the parser's entry with equality and a stream operator, so whole lists compare in one
// check and a mismatch prints as key=value@line.
struct Entry {
    std::string key;
    std::string value;
    int line;
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
        return out << e.key << "=" << e.value << "@" << e.line;
    }
};

std::vector<Entry> EntriesOf(std::string_view text) {
    auto parsed = ParseIni(text, "f.ini");
    if (const auto* error = std::get_if<ConfigError>(&parsed)) {
        // Records the failure and carries on. The empty list returned next cannot hide an error in
        // a case that expects no entries, because the test has already failed.
        ADD_FAILURE() << "unexpected error: " << error->Text();
        return {};
    }
    std::vector<Entry> entries;
    for (const IniEntry& e : std::get<std::vector<IniEntry>>(parsed)) {
        entries.push_back({e.key, e.value, e.line});
    }
    return entries;
}

std::string ErrorOf(std::string_view text) {
    auto parsed = ParseIni(text, "f.ini");
    const auto* error = std::get_if<ConfigError>(&parsed);
    return error ? error->Text() : "(no error)";
}

TEST(ParseIni, GoodTexts) {
    struct Case {
        const char* text;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"", {}},
        {"a = 1", {{"a", "1", 1}}},
        {"  a=1  \n", {{"a", "1", 1}}},
        {"\ta\t=\t1\t", {{"a", "1", 1}}},
        {"a =", {{"a", "", 1}}},
        {"a = x = y", {{"a", "x = y", 1}}},
        {"# comment\n\n   # indented comment\nb = c # stays in the value", {{"b", "c # stays in the value", 4}}},
        {"[ads]\nsdk_key = k\n\n[paths]\nsave = /tmp/s.db", {{"ads.sdk_key", "k", 2}, {"paths.save", "/tmp/s.db", 5}}},
        {"[ ads ]\nfill_rate = 1", {{"ads.fill_rate", "1", 2}}},
        {"ads.fill_rate = 1\n[paths]\nanalytics = a", {{"ads.fill_rate", "1", 1}, {"paths.analytics", "a", 3}}},
        {"\xEF\xBB\xBF" "a = 1\r\nb = 2\r\n", {{"a", "1", 1}, {"b", "2", 2}}},
        {"[ads]\nx = 1\n[paths]\nx = 1", {{"ads.x", "1", 2}, {"paths.x", "1", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EntriesOf(c.text), c.entries);
    }
}

TEST(ParseIni, BadTextsNameFileLineAndSetting) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Duplicates are judged by the full name, so reopening [ads] or writing ads.x before the
    // section both clash with x inside it.
    const Case cases[] = {
        {"[ads]\nfill_rate 0.5", "f.ini:2: ads.fill_rate: missing \"=\": write settings as \"key = value\""},
        {"a = 1\n\njust words", "f.ini:3: just: missing \"=\": write settings as \"key = value\""},
        {"[ads", "f.ini:1: malformed section header: write it as \"[name]\""},
        {"[]", "f.ini:1: malformed section header: write it as \"[name]\""},
        {"[a b]", "f.ini:1: malformed section header: write it as \"[name]\""},
        {"= 5", "f.ini:1: malformed key before \"=\": use letters, digits, \"_\" and \".\""},
        {"bad key = 1", "f.ini:1: malformed key before \"=\": use letters, digits, \"_\" and \".\""},
        {".a = 1", "f.ini:1: malformed key before \"=\": use letters, digits, \"_\" and \".\""},
        {"a = 1\r\na = 2", "f.ini:2: a: set twice (first on line 1)"},
        {"[ads]\nx = 1\n# later\n[ads]\nx = 2", "f.ini:5: ads.x: set twice (first on line 2)"},
        {"ads.x = 1\n[ads]\nx = 2", "f.ini:3: ads.x: set twice (first on line 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ErrorOf(c.text), c.error);
    }
}

TEST(ParseIni, ALineWithoutEqualsNeverEchoesAPastedKey) {
    // The word is 86 characters long, as a key would be. Unlike "just words" above, where the
    // first word is named, the message must drop it.
    const std::string key(86, 'Q');
    const std::string error = ErrorOf("[ads]\n" + key);
    EXPECT_EQ(error, "f.ini:2: missing \"=\": write settings as \"key = value\"");
    EXPECT_EQ(error.find("QQQQ"), std::string::npos);
}

}  // namespace
}  // namespace engine
