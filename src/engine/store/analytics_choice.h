#pragma once
// The player's analytics choice, kept in the save under "analytics": the int 1 (collect, the
// default when the key is absent) or 0 (collect nothing). The app reads it when the save opens,
// before anything can be reported, and sets the analytics service's switch from it.

#include <string_view>

namespace engine {

class KeyValueStore;

inline constexpr std::string_view kAnalyticsChoiceKey = "analytics";

// True when the save says to collect (1, or no key); false for 0. Any other value (an int other
// than 1 or 0, a text that is no int) is refused (kept in the save's refused values, with a
// warning) and reads as the default, true.
bool ReadAnalyticsChoice(KeyValueStore& store);
// Writes the choice (1 or 0) under the key; on disk with the store's next flush.
void SaveAnalyticsChoice(KeyValueStore& store, bool collecting);

}  // namespace engine
