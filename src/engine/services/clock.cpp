/*
 * Builds local moments with LocalDateTimeAt, either from the system clock or from a fixed start
 * plus the seconds played.
 */
#include "engine/services/clock.h"

#include <algorithm>
#include <chrono>

namespace engine {

DateTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    // Floor rather than truncation, so before 1970 -0.5 s gives -1, not 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    return LocalDateTimeAt(static_cast<std::int64_t>(seconds));
}

GameClock::GameClock(DateTime start)
    : startUnixSeconds_(start.unixSeconds), now_(LocalDateTimeAt(start.unixSeconds)) {}

void GameClock::SetPlayedSeconds(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    // now_ already matches, even for a first call with 0, since the constructor computed it.
    if (seconds == played_) return;
    played_ = seconds;
    now_ = LocalDateTimeAt(startUnixSeconds_ + played_);
}

}  // namespace engine
