#include "engine/store/value_table.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

constexpr double kIntMin = std::numeric_limits<int>::min();
constexpr double kIntMax = std::numeric_limits<int>::max();

// A stored value for a log line: short, and never raw bytes (a damaged file may hold anything).
std::string Shown(const StoredValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                return "INTEGER " + std::to_string(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return fmt::format("REAL {}", v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                constexpr std::size_t kMax = 40;
                std::string text = "TEXT \"";
                for (std::size_t i = 0; i < v.size() && i < kMax; ++i) {
                    const auto byte = static_cast<unsigned char>(v[i]);
                    text += byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\' ? std::string(1, v[i])
                                                                                        : fmt::format("\\x{:02x}", byte);
                }
                text += v.size() > kMax ? fmt::format("\"... ({} bytes)", v.size()) : std::string("\"");
                return text;
            } else if constexpr (std::is_same_v<T, Blob>) {
                return fmt::format("BLOB of {} byte(s)", v.bytes.size());
            } else {
                return "NULL";
            }
        },
        value);
}

bool IsWhole(double number) { return std::isfinite(number) && std::trunc(number) == number; }

// The one int a stored value means, if it means exactly one: an INTEGER within 32 bits, a REAL
// that is a whole number within 32 bits, or a text of decimal digits with an optional minus
// (nothing else: no blanks, plus sign, point or exponent) within 32 bits.
std::optional<int> AsInt(const StoredValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        if (*number >= kIntMin && *number <= kIntMax) return static_cast<int>(*number);
    } else if (const auto* real = std::get_if<double>(&value)) {
        if (IsWhole(*real) && *real >= kIntMin && *real <= kIntMax) return static_cast<int>(*real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        const bool digits = !text->empty() && text->find_first_not_of("-0123456789") == std::string::npos &&
                            text->find('-', 1) == std::string::npos;
        int parsed = 0;
        const char* end = text->data() + text->size();
        if (digits) {
            const auto [at, ec] = std::from_chars(text->data(), end, parsed);
            if (ec == std::errc() && at == end) return parsed;
        }
    }
    return std::nullopt;
}

// The one text a stored value means: a TEXT as it is, an INTEGER as its decimal digits, a REAL
// that is a whole number as its exact decimal digits ("500" for 500.0).
std::optional<std::string> AsText(const StoredValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value); real != nullptr && IsWhole(*real)) {
        // Fixed notation writes a whole double's exact value, however many digits it has.
        const std::string digits = fmt::format("{:.0f}", *real);
        return digits == "-0" ? std::string("0") : digits;
    }
    return std::nullopt;
}

}  // namespace

const char* StorageClassName(const StoredValue& value) {
    static constexpr const char* kNames[] = {"NULL", "INTEGER", "REAL", "TEXT", "BLOB"};
    static_assert(std::size(kNames) == std::variant_size_v<StoredValue>);
    return kNames[value.index()];
}

int ValueTable::GetInt(std::string_view key, int defaultValue) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return defaultValue;
    }
    const std::optional<int> number = AsInt(it->second);
    if (number && std::holds_alternative<std::int64_t>(it->second)) {
        return *number;
    }
    if (number) {
        if (FirstWarning(key)) {
            spdlog::warn("[store] key '{}' holds {} where an int is asked; reading it as {}", key, Shown(it->second),
                         *number);
        }
        return *number;
    }
    if (FirstWarning(key)) {
        spdlog::warn("[store] key '{}' holds {} where an int is asked; reading the default, the stored value is kept "
                     "in the table of refused values",
                     key, Shown(it->second));
    }
    Refuse(key, "not an int");
    return defaultValue;
}

std::string ValueTable::GetString(std::string_view key, std::string_view defaultValue) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(defaultValue);
    }
    if (const auto* text = std::get_if<std::string>(&it->second)) {
        return *text;
    }
    if (std::optional<std::string> text = AsText(it->second)) {
        if (FirstWarning(key)) {
            spdlog::warn("[store] key '{}' holds {} where a text is asked; reading it as \"{}\"", key, Shown(it->second),
                         text->size() > 40 ? text->substr(0, 40) + "..." : *text);
        }
        return std::move(*text);
    }
    if (FirstWarning(key)) {
        spdlog::warn("[store] key '{}' holds {} where a text is asked; reading the default, the stored value is kept "
                     "in the table of refused values",
                     key, Shown(it->second));
    }
    Refuse(key, "not a text");
    return std::string(defaultValue);
}

bool ValueTable::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void ValueTable::Write(std::string_view key, StoredValue value) {
    Load(key, std::move(value));
    changed_.emplace(key);
}

void ValueTable::Erase(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    changed_.emplace(key);
    Forget(key);
}

void ValueTable::ReplaceAll(const StoredValues& rows) {
    std::vector<std::string> gone;
    for (const auto& [key, value] : values_)
        if (rows.find(key) == rows.end()) gone.push_back(key);
    for (const std::string& key : gone) Erase(key);
    for (const auto& [key, value] : rows) Write(key, value);
}

void ValueTable::Load(std::string_view key, StoredValue value) {
    if (const auto it = values_.find(key); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    if (const auto changed = changed_.find(key); changed != changed_.end()) {
        changed_.erase(changed);
    }
    // A new value deserves its own report, and its own refusal, if it is wrong too.
    Forget(key);
}

void ValueTable::Refuse(std::string_view key, std::string_view reason) {
    const auto it = values_.find(key);
    if (it == values_.end() || !refused_.emplace(key).second) {
        return;
    }
    refusals_.push_back(Refusal{std::string(key), it->second, std::string(reason)});
}

bool ValueTable::FirstWarning(std::string_view key) {
    // Game code may read a key every frame; one line per bad key is enough to find it.
    return warned_.emplace(key).second;
}

void ValueTable::Forget(std::string_view key) {
    if (const auto warned = warned_.find(key); warned != warned_.end()) {
        warned_.erase(warned);
    }
    if (const auto refused = refused_.find(key); refused != refused_.end()) {
        refused_.erase(refused);
    }
}

}  // namespace engine
