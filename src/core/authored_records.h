#pragma once
// Reading a file of authored records (data/boosts.json, data/bosses.json, data/sounds.json): a
// JSON array of objects, one record each, read by the caller's reader with the field readers of
// record_fields.h.
//
// Bad data never stops the game: a file that cannot be read or is not a JSON array gives no
// records, with a warning that says what the game does without them; an element that is not an
// object, or that its reader refuses (the reader warns, naming the field), is skipped and the
// others load. Every warning is tagged "[data]" and names the file and the record ("record 3",
// counted from 1).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "base/text_file.h"

namespace records {

// What a file holds, for its warnings: "boss records", and what the game has without them,
// "no bosses".
struct RecordKind {
    const char* records;
    const char* without;
};

// The records of JSON `text` (`source` names it in warnings). `read(item, where, kept, out)` reads
// the object `item` into `out`, a default record, and returns true to keep it; false skips it (the
// reader has warned). `where` names the record ("<source>: record 3"), `kept` holds the records
// kept so far, in file order.
template <class Record, class Reader>
std::vector<Record> ParseRecords(std::string_view text, const std::string& source, const RecordKind& kind,
                                 Reader&& read) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_array()) {
        spdlog::warn("[data] {}: not a JSON array of {}; {}", source, kind.records, kind.without);
        return {};
    }
    std::vector<Record> kept;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string where = source + ": record " + std::to_string(i + 1);
        const nlohmann::json& item = root[i];
        if (!item.is_object()) {
            spdlog::warn("[data] {}: not an object; record skipped", where);
            continue;
        }
        Record record;
        if (read(item, where, static_cast<const std::vector<Record>&>(kept), record)) kept.push_back(std::move(record));
    }
    return kept;
}

// The records of the file at `path`, as ParseRecords; none, with a warning, when it cannot be read.
template <class Record, class Reader>
std::vector<Record> LoadRecords(const std::filesystem::path& path, const RecordKind& kind, Reader&& read) {
    const std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        spdlog::warn("[data] cannot read {}; {}", path.string(), kind.without);
        return {};
    }
    return ParseRecords<Record>(*text, path.string(), kind, std::forward<Reader>(read));
}

// True when no record of `kept` has the name `name`; else warns that an earlier record took it
// (the first of a name wins) and returns false.
template <class Record>
bool NameIsFree(const std::vector<Record>& kept, const std::string& name, const std::string& where) {
    for (const Record& record : kept) {
        if (record.name == name) {
            spdlog::warn("[data] {}: \"name\" \"{}\" is taken by an earlier record; record skipped", where, name);
            return false;
        }
    }
    return true;
}

}  // namespace records
