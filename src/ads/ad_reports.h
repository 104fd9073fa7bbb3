#pragma once
// What the two ad controllers share: the parameters of their analytics reports, the connection
// test every report carries, and the wait between failed loads. Only the ad controllers use it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/analytics.h"

namespace engine {
struct Services;
}

namespace ads {

// The names of the three ad reports; none of them asks the service to send at once.
inline constexpr const char* kAvailable = "video_ads_available";  // a request found an ad ready or not
inline constexpr const char* kStarted = "video_ads_started";      // an ad went on screen or failed to
inline constexpr const char* kWatch = "video_ads_watch";          // a click, the end or the cancel of an ad

// Seconds to wait before loading again after `failures` failed loads in a row: 2^min(6, failures),
// so 2, 4, 8, 16, 32, 64, 64, ... s. Values below 1 count as 1.
[[nodiscard]] float LoadRetryDelay(std::int32_t failures);

// True unless the device reports that no network can be reached; a run without a reachability
// service counts as connected.
[[nodiscard]] bool HasConnection(const engine::Services& services);

// The four parameters of the short reports, in this order: "ad_type", "placement", "result",
// "connection".
[[nodiscard]] engine::AnalyticsParams ShortAdParams(std::string_view adType, std::string_view placement,
                                                    std::string_view result, bool connection);

// The full set of "video_ads_watch": the short four, then the fields of stage `stage`, in this
// order: "level_number", "level_name" ("7_stage"), "level_count", "level_diff" ("hard" above 20,
// else "easy"), "level_loop" (0), "level_random" (0), "level_type" ("normal").
[[nodiscard]] engine::AnalyticsParams FullAdParams(std::string_view adType, std::string_view placement,
                                                   std::string_view result, bool connection, int stage);

// The stage the reports name: Global's current stage, 1 while there is no Global.
[[nodiscard]] int ReportedStage();

// Hands `event` to the analytics service of `services`; does nothing in a run without one.
void Report(const engine::Services& services, std::string event, engine::AnalyticsParams params);

}  // namespace ads
