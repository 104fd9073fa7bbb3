/*
 * Turns a JSON array into boost records, dropping unfit ones one by one, while an unreadable file
 * or a root that is not an array gives an empty list. LoadBoostRecords only fetches the text and
 * passes the path on as the name used in warnings.
 */
#include "income/boost_box_so.h"

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "base/text_file.h"
#include "core/record_fields.h"

namespace {

// 366 days is 31,622,400 seconds, which fits the int that holds a duration.
constexpr std::int64_t kMaxDurationSeconds = 366LL * 24 * 3600;
constexpr std::int64_t kMaxMultiplier = 1'000'000;

using records::ReadText;
using records::ReadWhole;

}  // namespace

std::vector<BoostBoxSO> ParseBoostRecords(std::string_view text, const std::string& source) {
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // treats like a wrong root type.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_array()) {
        spdlog::warn("[data] {}: not a JSON array of boost records; no boosts", source);
        return {};
    }
    std::vector<BoostBoxSO> records;
    for (std::size_t i = 0; i < root.size(); ++i) {
        // Records are numbered from 1 in warnings, so index 0 reads as "record 1".
        const std::string where = source + ": record " + std::to_string(i + 1);
        const nlohmann::json& item = root[i];
        if (!item.is_object()) {
            spdlog::warn("[data] {}: not an object; record skipped", where);
            continue;
        }
        BoostBoxSO record;
        // The chain stops at the first field that fails, leaving the local record half filled; it
        // is appended only when all six reads succeed.
        if (ReadText(item, "type", true, record.type, where) && ReadText(item, "title", false, record.title, where) &&
            ReadText(item, "text", false, record.text, where) && ReadText(item, "subText", false, record.subText, where) &&
            ReadWhole(item, "duration", 0, kMaxDurationSeconds, record.duration, where) &&
            ReadWhole(item, "multiplier", 1, kMaxMultiplier, record.multiplier, where)) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

std::vector<BoostBoxSO> LoadBoostRecords(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        spdlog::warn("[data] cannot read {}; no boosts", path.string());
        return {};
    }
    return ParseBoostRecords(*text, path.string());
}
