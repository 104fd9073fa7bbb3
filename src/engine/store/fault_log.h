#pragma once
// How the store tells a fault that repeats (a full disk fails every save): the first time at
// once, then at most once a minute, each later line counting the times held back since the one
// before. A fault is known by its reason text; a new reason is told at once. The minute is the
// machine's (the clock the store is given), not the game's: a headless run plays thousands of game
// seconds a real second, and the log is read by people. A clock set back counts as a minute gone.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/datetime.h"

namespace engine {

class FaultLog {
public:
    // Seconds between two lines of the same fault, at the least.
    static constexpr std::int64_t kIntervalSeconds = 60;

    // The fault `reason` happened at `now`: the number of times it was held back since it was last
    // told (0 the first time) when it is to be told now; nothing while it is held back.
    std::optional<int> Tell(std::string_view reason, const DateTime& now);
    // Saving works again: every fault is forgotten, so the next one is told at once.
    void Clear() { faults_.clear(); }

private:
    struct Seen {
        DateTime toldAt;
        int heldBack = 0;
    };
    std::map<std::string, Seen, std::less<>> faults_;
};

// " (N more time(s) since the last line)" for a line told after `heldBack` silent repeats; ""
// for none.
std::string RepeatWords(int heldBack);

}  // namespace engine
