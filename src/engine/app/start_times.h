#pragma once
// How long the steps before a run's first frame took, for the log line the first frame writes.

#include <chrono>

namespace engine {

using SteadyClock = std::chrono::steady_clock;

// Real seconds from `from` to now.
inline double SecondsSince(SteadyClock::time_point from) {
    return std::chrono::duration<double>(SteadyClock::now() - from).count();
}

// Seconds each step took; the way of running fills in its own (a window's, its fonts', its pictures').
struct StartTimes {
    SteadyClock::time_point began;  // RunApp started
    double scene = 0, window = 0, fonts = 0, pictures = 0;
};

}  // namespace engine
