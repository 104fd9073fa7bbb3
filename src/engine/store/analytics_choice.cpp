#include "engine/store/analytics_choice.h"

#include <spdlog/spdlog.h>

#include "engine/store/key_value_store.h"

namespace engine {

bool ReadAnalyticsChoice(KeyValueStore& store) {
    // A value that is no int at all is refused by the store itself and comes back as the default.
    const int value = store.GetInt(kAnalyticsChoiceKey, 1);
    if (value == 0 || value == 1) return value == 1;
    spdlog::warn("[save] key 'analytics' holds {}, neither 1 nor 0; analytics stay on", value);
    store.Refuse(kAnalyticsChoiceKey, "neither 1 nor 0");
    return true;
}

void SaveAnalyticsChoice(KeyValueStore& store, bool collecting) { store.SetInt(kAnalyticsChoiceKey, collecting ? 1 : 0); }

}  // namespace engine
