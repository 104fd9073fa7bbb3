#pragma once
// Reading the fields of an authored record (data/boosts.json, data/bosses.json,
// data/sounds.json; authored_records.h reads the files): each reader stores the field and
// returns true, or warns, naming the record (`where`) and the field, and returns false, so that
// the caller skips the record. A field that is not `required` may be absent (`out` is kept).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace records {

// A whole number in [min, max].
inline bool ReadWhole(const nlohmann::json& record, const char* field, bool required, std::int64_t min,
                      std::int64_t max, std::int32_t& out, const std::string& where) {
    const auto it = record.find(field);
    if (it == record.end() && !required) return true;
    if (it == record.end() || !it->is_number_integer() || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max) {
        spdlog::warn("[data] {}: \"{}\" must be a whole number from {} to {}; record skipped", where, field, min, max);
        return false;
    }
    out = static_cast<std::int32_t>(it->get<std::int64_t>());
    return true;
}

// A number in [min, max] (a whole one too).
inline bool ReadNumber(const nlohmann::json& record, const char* field, bool required, float min, float max,
                       float& out, const std::string& where) {
    const auto it = record.find(field);
    if (it == record.end() && !required) return true;
    if (it == record.end() || !it->is_number() || !(it->get<double>() >= min) || !(it->get<double>() <= max)) {
        spdlog::warn("[data] {}: \"{}\" must be a number from {} to {}; record skipped", where, field, min, max);
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

// A text; a `required` one must be there and not empty.
inline bool ReadText(const nlohmann::json& record, const char* field, bool required, std::string& out,
                     const std::string& where) {
    const auto it = record.find(field);
    if (it == record.end() && !required) return true;
    if (it == record.end() || !it->is_string() || (required && it->get<std::string>().empty())) {
        spdlog::warn("[data] {}: \"{}\" must be a {}text; record skipped", where, field, required ? "non-empty " : "");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// true or false; absent keeps `out`.
inline bool ReadFlag(const nlohmann::json& record, const char* field, bool& out, const std::string& where) {
    const auto it = record.find(field);
    if (it == record.end()) return true;
    if (!it->is_boolean()) {
        spdlog::warn("[data] {}: \"{}\" must be true or false; record skipped", where, field);
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace records
