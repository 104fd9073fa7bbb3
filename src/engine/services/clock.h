#pragma once
// The wall clock: the only way game code learns the local date and time.

#include <cstdint>

#include "engine/services/datetime.h"

namespace engine {

class WallClock {
public:
    virtual ~WallClock() = default;
    // The current local moment, to the second.
    [[nodiscard]] virtual DateTime Now() const = 0;
};

// The operating system's clock and local time zone.
class SystemClock final : public WallClock {
public:
    [[nodiscard]] DateTime Now() const override;
};

// Test double: a clock that stands still until told otherwise.
class FakeClock final : public WallClock {
public:
    explicit FakeClock(DateTime start = LocalDateTimeAt(1'800'000'000)) : now_(start) {}
    [[nodiscard]] DateTime Now() const override { return now_; }
    // Jumps to `moment`.
    void Set(DateTime moment) { now_ = moment; }
    // Moves the clock by `seconds` (backwards when negative), keeping the local zone rules.
    void Advance(std::int64_t seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
};

}  // namespace engine
