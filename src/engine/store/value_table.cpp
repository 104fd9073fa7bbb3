#include "engine/store/value_table.h"

#include <iterator>
#include <limits>
#include <utility>

#include <spdlog/spdlog.h>

namespace engine {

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
    const auto* number = std::get_if<std::int64_t>(&it->second);
    if (number != nullptr && *number >= std::numeric_limits<int>::min() &&
        *number <= std::numeric_limits<int>::max()) {
        return static_cast<int>(*number);
    }
    if (FirstWarning(key)) {
        if (number != nullptr) {
            spdlog::warn("[store] key '{}' holds INTEGER {}, outside 32 bits, where an int is asked; "
                         "reading the default, the stored value is kept", key, *number);
        } else {
            spdlog::warn("[store] key '{}' holds {} where an int is asked; reading the default, the "
                         "stored value is kept", key, StorageClassName(it->second));
        }
    }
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
    if (FirstWarning(key)) {
        spdlog::warn("[store] key '{}' holds {} where a text is asked; reading the default, the "
                     "stored value is kept", key, StorageClassName(it->second));
    }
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
    if (const auto warned = warned_.find(key); warned != warned_.end()) {
        warned_.erase(warned);
    }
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
    // A new value deserves its own report if it is wrong too.
    if (const auto warned = warned_.find(key); warned != warned_.end()) {
        warned_.erase(warned);
    }
}

bool ValueTable::FirstWarning(std::string_view key) {
    // Game code may read a key every frame; one line per bad key is enough to find it.
    return warned_.emplace(key).second;
}

}  // namespace engine
