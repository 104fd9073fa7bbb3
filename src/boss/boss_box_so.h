#pragma once
// The authored record of one boss of the roster, and reading the roster from data/bosses.json.
//
// The file is a JSON array of objects in display order: {"name": "Orange", "image": "boss_orange",
// "timer": 600, "reqLevel": 5, "baseHp": 500, "enabled": true}. "name" and "image" are non-empty
// texts (a name holds no '/', and a name already taken by an earlier record is refused), "timer"
// a whole number of seconds from 0 to a year, "reqLevel" a whole number from 1 to 1,000,000,
// "baseHp" one from 1 to 2,147,483,647, "enabled" true or false (true when absent). A record that
// does not fit is skipped with a warning naming the file, the record and the field; the others
// load.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct BossBoxSO {
    std::string name;          // the key of all per-boss state; also its fight's pattern template's name
    std::string image;         // the card picture (a look's name)
    std::int32_t timer = 0;    // cooldown in seconds, from the start of a fight
    std::int32_t reqLevel = 1; // highest stage needed to fight; also a factor of the hit points
    std::int32_t baseHp = 0;   // base hit points
    bool enabled = true;       // false: the card shows "coming soon"
};

// The records in JSON `text`; `source` names it in warnings.
std::vector<BossBoxSO> ParseBossRecords(std::string_view text, const std::string& source);
// The records of the file at `path` (none, with a warning, when it cannot be read).
std::vector<BossBoxSO> LoadBossRecords(const std::filesystem::path& path);
