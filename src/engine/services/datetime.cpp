#include "engine/services/datetime.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <limits>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86'400;
// The widest offset the text form accepts: every zone in use lies within +-14:00; ISO 8601 and
// RFC 3339 readers agree on +-18:00 as the outer bound.
constexpr std::int32_t kMaxOffsetSeconds = 18 * 3600;

struct CivilDate {
    std::int64_t year;
    int month;  // 1-12
    int day;    // 1-31
};

// Proleptic Gregorian calendar counted in 400-year eras (146097 days each), with years starting
// on 1 March so the leap day falls at the end; this keeps the arithmetic free of tables and of
// the C library's time-zone state.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;                                   // [0, 399]
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;              // [0, 11]
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;            // [0, 365]
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;  // 719468 days from 0000-03-01 to 1970-01-01
}

CivilDate CivilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;                                  // [0, 146096]
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;     // [0, 399]
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                        // [0, 11]
    const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// Floor division, so instants before 1970 land on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The earliest and latest instants whose local reading at `offsetSeconds` still falls within the
// years 0000 to 9999, the years the text form has digits for.
std::int64_t EarliestWritable(std::int32_t offsetSeconds) {
    return DaysFromCivil(0, 1, 1) * kSecondsPerDay - offsetSeconds;
}
std::int64_t LatestWritable(std::int32_t offsetSeconds) {
    return DaysFromCivil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1 - offsetSeconds;
}

// A zone beyond +-18:00 is told when the clock first reads it, not on every reading: the offset
// of the last reading is kept, and a change to one the text cannot hold warns.
std::atomic<std::int32_t> lastOffsetRead{0};

void NoteOffsetRead(std::int32_t offsetSeconds) {
    if (lastOffsetRead.exchange(offsetSeconds) == offsetSeconds) return;
    if (offsetSeconds >= -kMaxOffsetSeconds && offsetSeconds <= kMaxOffsetSeconds) return;
    const std::int32_t magnitude = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    spdlog::warn("[datetime] the local zone is {}{:02}:{:02} from UTC, beyond the +-18:00 the date-time text holds; "
                 "moments are kept in UTC",
                 offsetSeconds < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
}

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads `count` ASCII digits at `pos`; a plain range check stays independent of the C locale.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    std::int64_t later = 0;
    if (__builtin_add_overflow(unixSeconds, seconds, &later))
        later = seconds < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return LocalDateTimeAt(later);
}

std::int64_t DateTime::SecondsSince(const DateTime& earlier) const {
    return unixSeconds - earlier.unixSeconds;
}

DateTime LocalDateTimeAt(std::int64_t unixSeconds) {
    const std::time_t instant = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) {
        // Only instants far outside any calendar the C library handles get here; UTC keeps the
        // moment exact even though its local reading is lost.
        spdlog::warn("[datetime] no local time for instant {}; using UTC", unixSeconds);
        return {unixSeconds, 0};
    }
    const auto offset = static_cast<std::int32_t>(local.tm_gmtoff);
    NoteOffsetRead(offset);
    // glibc takes TZ offsets up to 24:59:59, which no real zone uses and the text cannot write;
    // the instant stays exact in UTC.
    if (offset < -kMaxOffsetSeconds || offset > kMaxOffsetSeconds) return {unixSeconds, 0};
    return {unixSeconds, offset};
}

std::string FormatDateTime(const DateTime& moment) {
    // Whatever the moment holds, the text must be one ParseDateTime reads back: a moment read from
    // a zone the text cannot hold is written in UTC, and an instant outside the years the text
    // has digits for is written as the nearest one within them.
    const std::int32_t offsetSeconds =
        moment.utcOffsetSeconds < -kMaxOffsetSeconds || moment.utcOffsetSeconds > kMaxOffsetSeconds
            ? 0
            : moment.utcOffsetSeconds;
    // The text carries the offset in whole minutes. Historical zone offsets with seconds (local
    // mean time before 1900) are rounded, and the local fields are computed from the rounded
    // offset, so the text still names exactly the same instant.
    const std::int32_t offsetMinutes = static_cast<std::int32_t>(FloorDiv(offsetSeconds + 30, 60));
    const std::int64_t instant =
        std::clamp(moment.unixSeconds, EarliestWritable(offsetMinutes * 60), LatestWritable(offsetMinutes * 60));
    if (instant != moment.unixSeconds)
        spdlog::warn("[datetime] instant {} lies outside the years 0000 to 9999; written as the nearest moment within "
                     "them",
                     moment.unixSeconds);
    const std::int64_t localSeconds = instant + std::int64_t{offsetMinutes} * 60;
    const std::int64_t days = FloorDiv(localSeconds, kSecondsPerDay);
    const std::int64_t secondOfDay = localSeconds - days * kSecondsPerDay;
    const CivilDate date = CivilFromDays(days);

    const char sign = offsetMinutes < 0 ? '-' : '+';
    const std::int32_t absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buffer[80];  // 26 in practice; sized for any field value so nothing is ever cut
    std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02dT%02d:%02d:%02d%c%02d:%02d",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60), sign, absMinutes / 60, absMinutes % 60);
    return buffer;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SS+HH:MM"
    //  0123456789012345678901234
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[22] != ':' || (text[19] != '+' && text[19] != '-')) {
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (!ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) || !ReadDigits(text, 8, 2, day) ||
        !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) ||
        !ReadDigits(text, 17, 2, second) || !ReadDigits(text, 20, 2, offsetHours) ||
        !ReadDigits(text, 23, 2, offsetMinutes)) {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59 || offsetMinutes > 59) {
        return std::nullopt;
    }
    const std::int32_t offsetMagnitude = offsetHours * 3600 + offsetMinutes * 60;
    if (offsetMagnitude > kMaxOffsetSeconds) {
        return std::nullopt;
    }
    // FormatDateTime writes UTC as "+00:00"; "-00:00" (an unknown offset in RFC 3339) is not ours.
    const bool negative = text[19] == '-';
    if (negative && offsetMagnitude == 0) {
        return std::nullopt;
    }
    const std::int32_t offset = negative ? -offsetMagnitude : offsetMagnitude;
    const std::int64_t localSeconds =
        DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
    return DateTime{localSeconds - offset, offset};
}

}  // namespace engine
