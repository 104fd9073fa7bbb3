#include "engine/services/clock.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace engine {
namespace {

using test_support::ScopedEnv;

TEST(SystemClockTest, ReadsTheOperatingSystemsTimeInTheLocalZone) {
    ScopedEnv zone("TZ", "Asia/Kathmandu");
    const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    const DateTime now = SystemClock{}.Now();
    const auto after = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());

    EXPECT_GE(now.unixSeconds, before.count());
    EXPECT_LE(now.unixSeconds, after.count());
    EXPECT_EQ(now.utcOffsetSeconds, 5 * 3600 + 45 * 60);
}

TEST(FakeClockTest, AdvancingAcrossDaylightSavingFollowsTheLocalZone) {
    ScopedEnv zone("TZ", "America/New_York");
    FakeClock clock(LocalDateTimeAt(1'793'512'799));  // a second before clocks fall back
    clock.Advance(1);
    EXPECT_EQ(FormatDateTime(clock.Now()), "2026-11-01T01:00:00-05:00");
    clock.Advance(-2);
    EXPECT_EQ(FormatDateTime(clock.Now()), "2026-11-01T01:59:58-04:00");
    const auto written = ParseDateTime("2030-06-01T12:00:00+09:00");
    ASSERT_TRUE(written.has_value());
    clock.Set(*written);
    EXPECT_EQ(clock.Now(), *written) << "Set keeps the moment as given";
}

// A clock started from a moment written in another zone reads in the machine's zone (TZ) from
// the first moment on, and follows that zone's rules as it is played on and back.
TEST(GameClockTest, MovesWithTheSecondsPlayedInTheLocalZone) {
    ScopedEnv zone("TZ", "America/New_York");
    const auto start = ParseDateTime("2026-11-01T14:59:58+09:00");  // 01:59:58 in New York, before the fall back
    ASSERT_TRUE(start.has_value());
    GameClock clock(*start);
    EXPECT_EQ(FormatDateTime(clock.Now()), "2026-11-01T01:59:58-04:00") << "the same instant, in the local zone";
    EXPECT_EQ(clock.PlayedSeconds(), 0);

    const std::pair<std::int64_t, const char*> steps[] = {
        {1, "2026-11-01T01:59:59-04:00"},
        {2, "2026-11-01T01:00:00-05:00"},  // the second 01:00 of the night
        {2, "2026-11-01T01:00:00-05:00"},  // the same second again changes nothing
        {1, "2026-11-01T01:59:59-04:00"},  // set back, the earlier offset comes back with it
        {86'400 + 3'600, "2026-11-02T01:59:58-05:00"},
        {-5, "2026-11-01T01:59:58-04:00"},  // below 0 counts as nothing played
    };
    for (const auto& [played, expected] : steps) {
        clock.SetPlayedSeconds(played);
        EXPECT_EQ(FormatDateTime(clock.Now()), expected) << played;
        EXPECT_EQ(clock.Now().SecondsSince(*start), std::max<std::int64_t>(played, 0)) << played;
        EXPECT_EQ(clock.PlayedSeconds(), std::max<std::int64_t>(played, 0)) << played;
    }
}

}  // namespace
}  // namespace engine
