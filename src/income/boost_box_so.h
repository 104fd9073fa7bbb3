#pragma once
// The authored record of one boost kind, and reading the records from data/boosts.json.
//
// The file is a JSON array of objects: {"type": "boost_x2", "duration": 300, "multiplier": 2,
// "title": "...", "text": "...", "subText": "..."}. A record that does not fit is skipped with a
// warning naming the file, the record and the field; the others load.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct BoostBoxSO {
    std::string title;    // display texts
    std::string text;
    std::string subText;
    std::string type;     // the boost's key, e.g. "boost_x2"
    int duration = 0;     // seconds a boost runs once started
    int multiplier = 1;   // the factor it applies
};

// The records in JSON `text`; `source` names it in warnings.
std::vector<BoostBoxSO> ParseBoostRecords(std::string_view text, const std::string& source);
// The records of the file at `path` (none, with a warning, when it cannot be read).
std::vector<BoostBoxSO> LoadBoostRecords(const std::filesystem::path& path);
