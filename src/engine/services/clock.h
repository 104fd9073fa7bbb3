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

// The clock of a simulated run: it starts at a given moment and moves only as the run says how
// much time it has played, so a run faster (or slower) than real time keeps the time it plays.
// Its moments are in the process's local zone (TZ), as the system clock's are; the start names
// only the instant.
class GameClock final : public WallClock {
public:
    // Starts at the instant of `start` with nothing played.
    explicit GameClock(DateTime start);
    // The start plus the whole seconds played, with the local zone's offset at that instant.
    [[nodiscard]] DateTime Now() const override { return now_; }
    // Sets the time played since the start to `seconds` (0 or more; below 0 counts as 0).
    void SetPlayedSeconds(std::int64_t seconds);
    // The whole seconds played, as last set.
    [[nodiscard]] std::int64_t PlayedSeconds() const { return played_; }

private:
    std::int64_t startUnixSeconds_;
    std::int64_t played_ = 0;
    DateTime now_;  // kept, so a clock read many times a frame asks the zone rules once a second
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
