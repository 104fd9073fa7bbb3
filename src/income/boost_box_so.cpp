/*
 * Turns the authored boost JSON into BoostBoxSO records: both entry points hand the same field
 * reader, ReadBoost, to the shared record parser, one for text in memory and one for a file.
 */
#include "income/boost_box_so.h"

#include <nlohmann/json.hpp>

#include "core/authored_records.h"
#include "core/record_fields.h"

namespace {

// 366 days is 31,622,400 seconds, which fits the record's int duration.
constexpr std::int64_t kMaxDurationSeconds = 366LL * 24 * 3600;
constexpr std::int64_t kMaxMultiplier = 1'000'000;

constexpr records::RecordKind kBoosts{"boost records", "no boosts"};

bool ReadBoost(const nlohmann::json& item, const std::string& where, const std::vector<BoostBoxSO>& /*kept*/,
               BoostBoxSO& record) {
    using records::ReadText;
    using records::ReadWhole;
    // The chain stops at the first field that fails, so the fields after it keep their defaults in
    // a record reported as false.
    return ReadText(item, "type", true, record.type, where) && ReadText(item, "title", false, record.title, where) &&
           ReadText(item, "text", false, record.text, where) && ReadText(item, "subText", false, record.subText, where) &&
           ReadWhole(item, "duration", true, 0, kMaxDurationSeconds, record.duration, where) &&
           ReadWhole(item, "multiplier", true, 1, kMaxMultiplier, record.multiplier, where);
}

}  // namespace

std::vector<BoostBoxSO> ParseBoostRecords(std::string_view text, const std::string& source) {
    return records::ParseRecords<BoostBoxSO>(text, source, kBoosts, ReadBoost);
}

std::vector<BoostBoxSO> LoadBoostRecords(const std::filesystem::path& path) {
    return records::LoadRecords<BoostBoxSO>(path, kBoosts, ReadBoost);
}
