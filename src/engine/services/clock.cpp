#include "engine/services/clock.h"

#include <chrono>

namespace engine {

DateTime SystemClock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    return LocalDateTimeAt(static_cast<std::int64_t>(seconds));
}

}  // namespace engine
