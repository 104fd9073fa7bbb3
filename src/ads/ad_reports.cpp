/*
 * Builds the parameter lists of the ad reports and hands them to analytics. The functions keep no
 * state: they work from their arguments and, for the stage, from Global at the time of the call.
 * The full list is built on top of the short one, so a change to the short list alters both kinds
 * of report.
 */
#include "ads/ad_reports.h"

#include <algorithm>

#include "core/global.h"
#include "engine/core/services.h"
#include "engine/services/network.h"

namespace ads {

float LoadRetryDelay(std::int32_t failures) {
    // The clamp keeps the shift between 1 and 6: 0 failures give 1 << 1 = 2 s, and 9 failures give
    // 1 << 6 = 64 s. Without the upper bound a long run of failures would shift past the width of
    // an int.
    const int exponent = std::clamp<std::int32_t>(failures, 1, 6);
    return static_cast<float>(1 << exponent);
}

bool HasConnection(const engine::Services& services) {
    return services.network == nullptr || services.network->IsReachable();
}

engine::AnalyticsParams ShortAdParams(std::string_view adType, std::string_view placement, std::string_view result,
                                      bool connection) {
    return {
        {"ad_type", std::string(adType)},
        {"placement", std::string(placement)},
        {"result", std::string(result)},
        {"connection", connection},
    };
}

engine::AnalyticsParams FullAdParams(std::string_view adType, std::string_view placement, std::string_view result,
                                     bool connection, int stage) {
    engine::AnalyticsParams params = ShortAdParams(adType, placement, result, connection);
    // Number and count carry the same value: stage 20 gives 20, "20_stage", 20 and "easy", while
    // stage 21 is the first "hard" one.
    const auto level = static_cast<std::int32_t>(stage);
    params.push_back({"level_number", level});
    params.push_back({"level_name", std::to_string(stage) + "_stage"});
    params.push_back({"level_count", level});
    params.push_back({"level_diff", std::string(stage > 20 ? "hard" : "easy")});
    params.push_back({"level_loop", std::int32_t{0}});
    params.push_back({"level_random", std::int32_t{0}});
    params.push_back({"level_type", std::string("normal")});
    return params;
}

int ReportedStage() { return Global::instance != nullptr ? Global::instance->globalStage : 1; }

void Report(const engine::Services& services, std::string event, engine::AnalyticsParams params) {
    if (services.analytics != nullptr) services.analytics->Report(std::move(event), std::move(params));
}

}  // namespace ads
