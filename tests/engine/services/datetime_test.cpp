/*
 * Checks how moments turn into text and back, and how they move and compare in time. A moment is a
 * count of Unix seconds plus the UTC offset its clock showed. LocalDateTimeAt takes that offset
 * from the TZ variable, so tests of local time set TZ through ScopedEnv first, while parsing takes
 * the offset from the text. Most tests are tables whose rows go through formatting, parsing or
 * both, and an ASSERT guards each parsed result before it is dereferenced. The later tests push
 * instants, offsets and malformed texts past the limits of the form.
 */
#include "engine/services/datetime.h"

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <limits>

#include "support/log_capture.h"
#include "support/scoped_env.h"

namespace engine {
namespace {

using test_support::ScopedEnv;

// One table row: the same instant as a number and as the text its zone gives, so a row can be
// checked in both directions.
struct ZonedInstant {
    const char* zone;
    std::int64_t unixSeconds;
    const char* text;  // what the zone's clocks showed then
};

// The DST rows sit one second either side of each change; the two Berlin autumn rows at 02:00
// show the same wall-clock hour twice, told apart only by the offset.
const ZonedInstant kInstants[] = {
    {"UTC", 0, "1970-01-01T00:00:00+00:00"},
    {"UTC", -1, "1969-12-31T23:59:59+00:00"},
    {"UTC", 951'782'400, "2000-02-29T00:00:00+00:00"},
    {"UTC", 1'709'164'800, "2024-02-29T00:00:00+00:00"},
    {"Europe/Berlin", -1'000'000'000, "1938-04-24T23:13:20+01:00"},
    {"Europe/Berlin", 1'774'745'999, "2026-03-29T01:59:59+01:00"},
    {"Europe/Berlin", 1'774'746'000, "2026-03-29T03:00:00+02:00"},
    {"Europe/Berlin", 1'792'886'400, "2026-10-25T02:00:00+02:00"},
    {"Europe/Berlin", 1'792'889'999, "2026-10-25T02:59:59+02:00"},
    {"Europe/Berlin", 1'792'890'000, "2026-10-25T02:00:00+01:00"},
    {"America/New_York", 1'772'953'199, "2026-03-08T01:59:59-05:00"},
    {"America/New_York", 1'772'953'200, "2026-03-08T03:00:00-04:00"},
    {"America/New_York", 1'793'512'799, "2026-11-01T01:59:59-04:00"},
    {"America/New_York", 1'793'512'800, "2026-11-01T01:00:00-05:00"},
    {"America/New_York", 1'800'000'000, "2027-01-15T03:00:00-05:00"},
    {"Asia/Kolkata", 1'782'000'000, "2026-06-21T05:30:00+05:30"},
    {"Asia/Kathmandu", 1'782'000'000, "2026-06-21T05:45:00+05:45"},
    {"America/St_Johns", 1'782'000'000, "2026-06-20T21:30:00-02:30"},
    {"Pacific/Kiritimati", 1'782'000'000, "2026-06-21T14:00:00+14:00"},
};

// Empty because a row needs no shared setup; it just hands the row to the test body through
// GetParam.
class ZonedInstantTest : public ::testing::TestWithParam<ZonedInstant> {};

// The zone must be in force before LocalDateTimeAt runs, since the offset is looked up there.
TEST_P(ZonedInstantTest, FormatsTheLocalClockAndParsesBackToTheSameMoment) {
    const ZonedInstant& row = GetParam();
    ScopedEnv zone("TZ", row.zone);
    const DateTime moment = LocalDateTimeAt(row.unixSeconds);

    EXPECT_EQ(FormatDateTime(moment), row.text);
    // Parses the table's text rather than the formatter's output, so a mistake in formatting can't
    // hide one in parsing.
    const std::optional<DateTime> parsed = ParseDateTime(row.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, moment);
}

// Makes one test per row, so a failing zone is reported by itself and the remaining rows still
// run.
INSTANTIATE_TEST_SUITE_P(Zones, ZonedInstantTest, ::testing::ValuesIn(kInstants));

TEST(DateTimeTest, TimeZoneDataIsInstalled) {
    // Without tzdata every zone silently reads as UTC and the DST rows above prove nothing.
    ScopedEnv zone("TZ", "Europe/Berlin");
    // The instant is midnight UTC on 21 June 2026, when Berlin keeps summer time: 2 x 3600 = 7200.
    // A fallback to UTC would give 0.
    EXPECT_EQ(LocalDateTimeAt(1'782'000'000).utcOffsetSeconds, 7200);
}

// The inner block ends Berlin's setting before New York's begins, so the text is read under a
// different zone from the one it was written in.
TEST(DateTimeTest, TextWrittenInOneZoneReadsAsTheSameInstantInAnother) {
    std::string berlinText;
    DateTime berlinMoment;
    {
        ScopedEnv zone("TZ", "Europe/Berlin");
        // The last second of Berlin's summer time, 02:59:59+02:00. The same clock reading comes
        // again an hour later at +01:00, so losing the offset would shift the instant by 3600.
        berlinMoment = LocalDateTimeAt(1'792'889'999);
        berlinText = FormatDateTime(berlinMoment);
    }
    ScopedEnv zone("TZ", "America/New_York");
    const std::optional<DateTime> parsed = ParseDateTime(berlinText);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->unixSeconds, berlinMoment.unixSeconds);
    EXPECT_EQ(parsed->utcOffsetSeconds, 7200) << "the written offset is kept, not the reader's zone";
    EXPECT_EQ(FormatDateTime(*parsed), berlinText);
    // 02:59:59+02:00 is 00:59:59 UTC, and four hours less gives 20:59:59 on the day before in New
    // York.
    EXPECT_EQ(FormatDateTime(LocalDateTimeAt(parsed->unixSeconds)), "2026-10-24T20:59:59-04:00");
    // The two values carry different offsets but the same instant, so the difference has to come
    // from the Unix seconds and not from the clock readings.
    EXPECT_EQ(LocalDateTimeAt(parsed->unixSeconds).SecondsSince(*parsed), 0);
}

TEST(DateTimeTest, SecondsSinceCountsRealTimeAcrossDaylightSavingChanges) {
    struct Span {
        const char* from;
        const char* to;
        std::int64_t seconds;
    };
    // No zone is set here because the offsets are in the texts. In the first row 01:30+01:00 is
    // 00:30 UTC and 03:30+02:00 is 01:30 UTC, so 3600 seconds pass although the clocks differ by
    // two hours.
    const Span spans[] = {
        {"2026-03-29T01:30:00+01:00", "2026-03-29T03:30:00+02:00", 3600},  // clocks jump 2h, 1h passes
        {"2026-10-25T02:30:00+02:00", "2026-10-25T02:30:00+01:00", 3600},  // same clock reading twice
        {"2026-11-01T01:59:59-04:00", "2026-11-01T01:00:00-05:00", 1},
        {"2026-10-25T12:00:00+01:00", "2026-10-25T06:00:00-05:00", 0},     // one moment, two zones
        {"2026-12-31T23:59:59+00:00", "2027-01-01T00:00:00+00:00", 1},
    };
    for (const Span& span : spans) {
        const auto from = ParseDateTime(span.from);
        const auto to = ParseDateTime(span.to);
        ASSERT_TRUE(from && to) << span.from << " / " << span.to;
        EXPECT_EQ(to->SecondsSince(*from), span.seconds) << span.from << " -> " << span.to;
        // Swapping the ends must just flip the sign, which also covers negative differences.
        EXPECT_EQ(from->SecondsSince(*to), -span.seconds) << span.to << " -> " << span.from;
    }
}

TEST(DateTimeTest, AddSecondsTakesTheOffsetInForceAtTheNewInstant) {
    ScopedEnv zone("TZ", "Europe/Berlin");
    // One second before Berlin's clocks jump. Keeping the old offset would turn the next second
    // into 02:00:00+01:00, a reading the local clocks skipped.
    const DateTime beforeSpring = LocalDateTimeAt(1'774'745'999);
    EXPECT_EQ(FormatDateTime(beforeSpring.AddSeconds(1)), "2026-03-29T03:00:00+02:00");
    EXPECT_EQ(FormatDateTime(beforeSpring.AddSeconds(1).AddSeconds(-1)), "2026-03-29T01:59:59+01:00");
    // Adding 86'400 moves by elapsed seconds, not by a calendar day: the local clock would then
    // read 02:59:59 on the 30th, an hour later than at the start.
    EXPECT_EQ(beforeSpring.AddSeconds(86'400).SecondsSince(beforeSpring), 86'400);
}

TEST(DateTimeTest, FormatsTheEdgesOfTheTextsRange) {
    struct Edge {
        DateTime moment;
        const char* text;
    };
    // The moments are built directly, so TZ plays no part. The first two are the first and last
    // second that four-digit years can hold. The -1800 row has an hour part of zero, so its minus
    // sign can't be taken from the hours and must still appear in -00:30.
    const Edge edges[] = {
        {{-62'167'219'200, 0}, "0000-01-01T00:00:00+00:00"},
        {{253'402'300'799, 0}, "9999-12-31T23:59:59+00:00"},
        {{0, 18 * 3600}, "1970-01-01T18:00:00+18:00"},
        {{0, -18 * 3600}, "1969-12-31T06:00:00-18:00"},
        {{0, -1800}, "1969-12-31T23:30:00-00:30"},
    };
    for (const Edge& edge : edges) {
        EXPECT_EQ(FormatDateTime(edge.moment), edge.text);
        const auto parsed = ParseDateTime(edge.text);
        ASSERT_TRUE(parsed.has_value()) << edge.text;
        EXPECT_EQ(*parsed, edge.moment) << edge.text;
    }
}

TEST(DateTimeTest, AnOffsetWithSecondsIsRoundedWithoutMovingTheInstant) {
    // Local mean time before 1893 was +00:53:28 in Berlin; the text only holds minutes.
    const DateTime moment{-2'500'000'000, 53 * 60 + 28};
    const std::string text = FormatDateTime(moment);
    // The clock reading has to be worked out with the shortened offset. The instant is 19:33:20
    // UTC, and 53 minutes more gives 20:26:20. Using the full 53:28 would write 20:26:48, which
    // parses back 28 seconds late.
    EXPECT_EQ(text, "1890-10-11T20:26:20+00:53");
    const auto parsed = ParseDateTime(text);
    ASSERT_TRUE(parsed.has_value());
    // Compared field by field because the offset does change on the way, from 3208 to 3180
    // seconds, while the instant must not.
    EXPECT_EQ(parsed->unixSeconds, moment.unixSeconds);
    EXPECT_EQ(parsed->utcOffsetSeconds, 53 * 60);
}

TEST(DateTimeTest, AcceptsEveryValidFieldAtItsLimits) {
    // Covers the ends of months of 29, 30 and 31 days, leap days in 2000 and year 0000 (both
    // divisible by 400), and both ends of the offset range. Writing the parsed value again must
    // give the same characters.
    const char* texts[] = {
        "2024-02-29T00:00:00+00:00", "2000-02-29T12:00:00+01:00", "2026-01-31T23:59:59-18:00",
        "2026-04-30T00:00:00+18:00", "2026-12-31T00:00:00+05:45", "0000-02-29T00:00:00+00:00",
    };
    for (const char* text : texts) {
        const auto parsed = ParseDateTime(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(FormatDateTime(*parsed), text);
    }
}

// glibc takes TZ offsets up to 24:59:59 either way; the text holds +-18:00. Beyond that the
// clock reads UTC, with a warning, so nothing writes a text the parser refuses.
TEST(DateTimeTest, AZoneBeyondEighteenHoursReadsAsUtc) {
    struct Case {
        const char* zone;  // POSIX TZ: the sign is west-positive
        std::int32_t offset;
        bool warned;
    };
    // XXX-18 means 18 hours east and so reads as +18:00. The limit itself is accepted, and a
    // single minute more, as in XXX-18:01, drops to UTC.
    const Case cases[] = {
        {"XXX-25", 0, true},
        {"XXX+24:59:59", 0, true},
        {"XXX-18:01", 0, true},
        {"XXX-18", 18 * 3600, false},
        {"XXX+18", -18 * 3600, false},
    };
    for (const Case& c : cases) {
        ScopedEnv zone("TZ", c.zone);
        // Must exist before LocalDateTimeAt runs, which is where the warning is raised. A new
        // capture in each pass means every zone beyond the limit has to warn for itself, not just
        // the first.
        test_support::LogCapture logs;
        const DateTime moment = LocalDateTimeAt(1'782'000'000);
        // Just the offset is replaced; the instant stays as asked for.
        EXPECT_EQ(moment.unixSeconds, 1'782'000'000) << c.zone;
        EXPECT_EQ(moment.utcOffsetSeconds, c.offset) << c.zone;
        EXPECT_EQ(logs.HasWarningWith("beyond the +-18:00"), c.warned) << c.zone << "\n" << logs.All();
        const auto parsed = ParseDateTime(FormatDateTime(moment));
        ASSERT_TRUE(parsed.has_value()) << c.zone << ": " << FormatDateTime(moment);
        EXPECT_EQ(parsed->unixSeconds, moment.unixSeconds) << c.zone;
    }
}

// FormatDateTime takes any moment, however it was made, and writes a text the parser reads: an
// offset beyond +-18:00 is written as UTC, an instant beyond the years 0000-9999 as the nearest
// one within them.
TEST(DateTimeTest, AnyMomentFormatsToATextThatParses) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        DateTime moment;
        const char* text;
    };
    // The smallest 32-bit offset can't be negated within its type, and adding an offset to kMin or
    // kMax can overflow, so limits must be checked before such sums. The last row is a valid
    // instant in UTC, but at +01:00 its clock would read 00:59:59 in year 10000; the bound
    // therefore applies to the local reading, and the offset is kept.
    const Case cases[] = {
        {{0, 25 * 3600}, "1970-01-01T00:00:00+00:00"},
        {{0, -(24 * 3600 + 59 * 60 + 59)}, "1970-01-01T00:00:00+00:00"},
        {{0, std::numeric_limits<std::int32_t>::min()}, "1970-01-01T00:00:00+00:00"},
        {{-62'167'219'201, 0}, "0000-01-01T00:00:00+00:00"},
        {{kMin, 0}, "0000-01-01T00:00:00+00:00"},
        {{kMin, -18 * 3600}, "0000-01-01T00:00:00-18:00"},
        {{253'402'300'800, 0}, "9999-12-31T23:59:59+00:00"},
        {{kMax, 18 * 3600}, "9999-12-31T23:59:59+18:00"},
        {{253'402'300'799, 3600}, "9999-12-31T23:59:59+01:00"},
    };
    for (const Case& c : cases) {
        const std::string text = FormatDateTime(c.moment);
        EXPECT_EQ(text, c.text) << c.moment.unixSeconds << " at " << c.moment.utcOffsetSeconds;
        EXPECT_TRUE(ParseDateTime(text).has_value()) << text;
    }
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((DateTime{kMax - 5, 0}.AddSeconds(10).unixSeconds), kMax) << "the sum stops at the end";
    EXPECT_EQ((DateTime{kMin + 5, 0}.AddSeconds(-10).unixSeconds), kMin);
}

TEST(DateTimeTest, RejectsEverythingButTheExactTextForm) {
    using namespace std::string_view_literals;
    // The sv suffix takes the length from the literal, so the row ending in \0 keeps that
    // character. As a plain C string it would end before it and be a valid text.
    const std::string_view texts[] = {
        ""sv,
        "garbage"sv,
        "2026-02-30T10:00:00+01:00"sv,   // no such day
        "2026-02-29T10:00:00+01:00"sv,   // not a leap year
        "1900-02-29T10:00:00+01:00"sv,   // centuries are not leap years unless divisible by 400
        "2026-04-31T10:00:00+01:00"sv,
        "2026-13-01T10:00:00+01:00"sv,
        "2026-00-10T10:00:00+01:00"sv,
        "2026-01-00T10:00:00+01:00"sv,
        "2026-01-01T24:00:00+01:00"sv,
        "2026-01-01T10:60:00+01:00"sv,
        "2026-01-01T10:00:60+01:00"sv,   // no leap seconds
        "2026-01-01T10:00:00"sv,         // missing offset
        "2026-01-01T10:00:00Z"sv,
        "2026-01-01T10:00:00+0100"sv,
        "2026-01-01T10:00:00+01:00 "sv,  // trailing space
        " 2026-01-01T10:00:00+01:00"sv,
        "2026-01-01T10:00:00+01:00\n"sv,
        "2026-01-01T10:00:00+01:00\0"sv,
        "2026-01-01 10:00:00+01:00"sv,
        "2026-01-01t10:00:00+01:00"sv,
        "2026-1-01T10:00:00+01:00"sv,
        "2026-01-01T10:00:00+18:01"sv,   // beyond +-18:00
        "2026-01-01T10:00:00-19:00"sv,
        "2026-01-01T10:00:00+01:60"sv,
        "2026-01-01T10:00:00-00:00"sv,   // we write UTC as +00:00
        "2026-01-01T10:00:00*01:00"sv,
        "+026-01-01T10:00:00+01:00"sv,
        "2026-01-01T1a:00:00+01:00"sv,
        "2026/01/01T10:00:00+01:00"sv,
        "2026-01-01T10:00:00.5+01:00"sv,
    };
    for (const std::string_view text : texts) {
        EXPECT_FALSE(ParseDateTime(text).has_value()) << "accepted \"" << text << "\"";
    }
}

}  // namespace
}  // namespace engine
