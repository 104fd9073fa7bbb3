#pragma once
// A value as it sits in a save, in one of SQLite's five storage classes. The game only ever
// writes INTEGER and TEXT; the others can only come from a damaged or foreign file (or a test
// that plants them), and every store must survive them.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The bytes of a BLOB, kept apart from TEXT so the two never mix.
struct Blob {
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const Blob&, const Blob&) = default;
};

// NULL (std::monostate), INTEGER, REAL, TEXT or BLOB.
using StoredValue = std::variant<std::monostate, std::int64_t, double, std::string, Blob>;

// A whole save: key to value, ordered by key, searchable with a std::string_view.
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// The storage class's SQL name ("NULL", "INTEGER", "REAL", "TEXT", "BLOB"), for log lines.
const char* StorageClassName(const StoredValue& value);

}  // namespace engine
