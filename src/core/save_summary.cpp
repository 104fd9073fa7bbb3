/*
 * Condenses the rows of a save into a highest stage and a balance without touching the running
 * game. The rows go into a temporary in-memory store, the needed keys are read back through it,
 * and DescribeSave words the result.
 */
#include "core/save_summary.h"

#include <algorithm>
#include <optional>

#include "base/big_integer_formatter.h"
#include "core/global.h"
#include "engine/store/memory_store.h"

namespace {

constexpr std::size_t kMaxMoneyDigits = 1'000'000;

// An absent stage, or one outside 1 to kMaxStage, counts as stage 1.
int StageIn(engine::KeyValueStore& store, const char* key) {
    const int stage = store.GetInt(key, 1);
    return stage >= 1 && stage <= Global::kMaxStage ? stage : 1;
}

}  // namespace

SaveSummary SummarizeSave(const engine::StoredValues& rows) {
    // The store's own reading rules, so a value of another kind means here what it means to Global.
    engine::MemoryStore store;
    for (const auto& [key, value] : rows) store.PutRaw(key, value);
    SaveSummary summary;
    summary.highestStage = std::max(StageIn(store, "globalStage"), StageIn(store, "globalMaxStage"));
    const std::string money = store.GetString("money", "");
    // The length limit is tested before parsing, so an enormous text is never converted. A sign,
    // space or decimal point also leaves the money at 0.
    if (!money.empty() && money.size() <= kMaxMoneyDigits &&
        money.find_first_not_of("0123456789") == std::string::npos)
        if (const std::optional<BigInteger> parsed = ParseDecimal(money)) summary.money = *parsed;
    return summary;
}

std::string DescribeSave(const engine::StoredValues& rows) {
    const SaveSummary summary = SummarizeSave(rows);
    return "highest stage " + std::to_string(summary.highestStage) + ", money $" +
           BigIntegerFormatter::FormatWithSuffix(summary.money, false);
}
