#pragma once
// Local wall-clock moments and their one text form, "YYYY-MM-DDTHH:MM:SS+HH:MM": local date and
// time to the second with the UTC offset in force then, so differences stay right across
// daylight-saving and time-zone changes. FormatDateTime writes it; ParseDateTime reads it back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    std::int64_t unixSeconds = 0;      // the instant, seconds since 1970-01-01T00:00:00Z
    std::int32_t utcOffsetSeconds = 0;  // local time minus UTC at that instant (east positive)

    // The moment `seconds` later (earlier when negative), with the local zone's offset at that
    // new instant. A sum beyond the range of the instant stops at its end.
    [[nodiscard]] DateTime AddSeconds(std::int64_t seconds) const;
    // Whole seconds from `earlier` to this moment (negative when this one is earlier).
    [[nodiscard]] std::int64_t SecondsSince(const DateTime& earlier) const;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The moment `unixSeconds` with the offset of the process's local zone (TZ) at that instant. A
// zone more than 18:00 from UTC (glibc takes TZ offsets up to 24:59:59) gives the offset 0, with
// a warning when the clock comes to read such an offset: the instant stays exact, and the text
// can write it.
DateTime LocalDateTimeAt(std::int64_t unixSeconds);

// The one text form of a moment, e.g. "2026-03-29T03:00:05+02:00". Valid for any moment, and
// ParseDateTime always reads the text back: a moment whose offset lies beyond +-18:00 is written
// in UTC (the same instant), and an instant whose local date falls outside the years 0000 to
// 9999 is written, with a warning, as the nearest moment within them.
std::string FormatDateTime(const DateTime& moment);

// Reads FormatDateTime's text back exactly. Anything else (empty, malformed, out-of-range
// fields, trailing characters) gives std::nullopt; the caller decides what a missing moment means.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace engine
