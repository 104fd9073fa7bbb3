#include "boss/boss_box_so.h"

#include <limits>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "core/authored_records.h"
#include "core/record_fields.h"

namespace {

// A cooldown longer than a year is a typing slip, not a design; a requirement or hit points past
// these would make a boss no player can reach or beat.
constexpr std::int64_t kMaxTimerSeconds = 366LL * 24 * 3600;
constexpr std::int64_t kMaxReqLevel = 1'000'000;
constexpr std::int64_t kMaxBaseHp = std::numeric_limits<std::int32_t>::max();

constexpr records::RecordKind kBosses{"boss records", "no bosses"};

bool ReadBoss(const nlohmann::json& item, const std::string& where, const std::vector<BossBoxSO>& kept,
              BossBoxSO& record) {
    using records::ReadFlag;
    using records::ReadText;
    using records::ReadWhole;
    // Every text of a boss record must be there and not empty.
    if (!(ReadText(item, "name", true, record.name, where) && ReadText(item, "image", true, record.image, where) &&
          ReadWhole(item, "timer", true, 0, kMaxTimerSeconds, record.timer, where) &&
          ReadWhole(item, "reqLevel", true, 1, kMaxReqLevel, record.reqLevel, where) &&
          ReadWhole(item, "baseHp", true, 1, kMaxBaseHp, record.baseHp, where) &&
          ReadFlag(item, "enabled", record.enabled, where))) {
        return false;
    }
    // The name keys the save, the fight and the card's path: a slash would split the path,
    // and a second record of a name could never be reached (the first of a name wins).
    if (record.name.find('/') != std::string::npos) {
        spdlog::warn("[data] {}: \"name\" {} must not hold a '/'; record skipped", where, record.name);
        return false;
    }
    return records::NameIsFree(kept, record.name, where);
}

}  // namespace

std::vector<BossBoxSO> ParseBossRecords(std::string_view text, const std::string& source) {
    return records::ParseRecords<BossBoxSO>(text, source, kBosses, ReadBoss);
}

std::vector<BossBoxSO> LoadBossRecords(const std::filesystem::path& path) {
    return records::LoadRecords<BossBoxSO>(path, kBosses, ReadBoss);
}
