#include "engine/store/stop_point.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

namespace engine {

void StopPoint(std::string_view name) {
    // Read at every pass, so a test process that forks its children may give each its own point.
    const char* value = std::getenv("BEAMFALL_STOP_AT");
    if (value == nullptr) return;
    static std::string wanted;
    static long passed = 0;
    if (wanted != value) {
        wanted = value;
        passed = 0;
    }
    const std::size_t colon = wanted.rfind(':');
    if (std::string_view(wanted).substr(0, colon) != name) return;
    const long count = colon == std::string::npos ? 1 : std::max(1L, std::strtol(wanted.c_str() + colon + 1, nullptr, 10));
    if (++passed == count) std::raise(SIGSTOP);
}

}  // namespace engine
