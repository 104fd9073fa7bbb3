/*
 * Tell keeps the last telling time and a count of silent repeats per reason text; RepeatWords
 * turns such a count into a log suffix.
 */
#include "engine/store/fault_log.h"

#include <fmt/format.h>

namespace engine {

std::optional<int> FaultLog::Tell(std::string_view reason, const DateTime& now) {
    const auto found = faults_.find(reason);
    if (found == faults_.end()) {
        faults_.emplace(std::string(reason), Seen{now, 0});
        return 0;
    }
    Seen& seen = found->second;
    const std::int64_t since = now.SecondsSince(seen.toldAt);
    // A gap of exactly 60 is already told.
    if (since >= 0 && since < kIntervalSeconds) {
        ++seen.heldBack;
        return std::nullopt;
    }
    // Copied before the reset clears it: after a telling at 0 s, repeats at 10 s and 30 s make the
    // one at 60 s return 2.
    const int heldBack = seen.heldBack;
    seen = Seen{now, 0};
    return heldBack;
}

std::string RepeatWords(int heldBack) {
    return heldBack > 0 ? fmt::format(" ({} more time(s) since the last line)", heldBack) : std::string();
}

}  // namespace engine
