#include "engine/services/clock.h"

#include <chrono>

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

}  // namespace
}  // namespace engine
