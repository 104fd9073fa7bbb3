#include "boss/boss_box_so.h"

#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "base/text_file.h"
#include "core/record_fields.h"

namespace {

// A cooldown longer than a year is a typing slip, not a design; a requirement or hit points past
// these would make a boss no player can reach or beat.
constexpr std::int64_t kMaxTimerSeconds = 366LL * 24 * 3600;
constexpr std::int64_t kMaxReqLevel = 1'000'000;
constexpr std::int64_t kMaxBaseHp = std::numeric_limits<std::int32_t>::max();

using records::ReadFlag;
using records::ReadWhole;

// Every text of a boss record must be there and not empty.
bool ReadText(const nlohmann::json& record, const char* field, std::string& out, const std::string& where) {
    return records::ReadText(record, field, true, out, where);
}

}  // namespace

std::vector<BossBoxSO> ParseBossRecords(std::string_view text, const std::string& source) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_array()) {
        spdlog::warn("[data] {}: not a JSON array of boss records; no bosses", source);
        return {};
    }
    std::vector<BossBoxSO> records;
    std::set<std::string> names;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string where = source + ": record " + std::to_string(i + 1);
        const nlohmann::json& item = root[i];
        if (!item.is_object()) {
            spdlog::warn("[data] {}: not an object; record skipped", where);
            continue;
        }
        BossBoxSO record;
        if (!(ReadText(item, "name", record.name, where) && ReadText(item, "image", record.image, where) &&
              ReadWhole(item, "timer", 0, kMaxTimerSeconds, record.timer, where) &&
              ReadWhole(item, "reqLevel", 1, kMaxReqLevel, record.reqLevel, where) &&
              ReadWhole(item, "baseHp", 1, kMaxBaseHp, record.baseHp, where) &&
              ReadFlag(item, "enabled", record.enabled, where))) {
            continue;
        }
        // The name keys the save, the fight and the card's path: a slash would split the path,
        // and a second record of a name could never be reached (the first of a name wins).
        if (record.name.find('/') != std::string::npos) {
            spdlog::warn("[data] {}: \"name\" {} must not hold a '/'; record skipped", where, record.name);
            continue;
        }
        if (!names.insert(record.name).second) {
            spdlog::warn("[data] {}: \"name\" {} is taken by an earlier record; record skipped", where, record.name);
            continue;
        }
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<BossBoxSO> LoadBossRecords(const std::filesystem::path& path) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        spdlog::warn("[data] cannot read {}; no bosses", path.string());
        return {};
    }
    return ParseBossRecords(*text, path.string());
}
