#pragma once
// Two map operations the boosts use.

#include <string>

class DictUtil {
public:
    // Sets the value under `key`, adding the key when it is missing.
    template <class Map, class K, class V>
    static void AddOrUpdate(Map& map, const K& key, V&& value) {
        map[key] = std::forward<V>(value);
    }
    // The stored value under `key`, or false when the key is missing.
    template <class Map>
    static bool HasKey(const Map& map, const std::string& key) {
        const auto* value = map.Find(key);
        return value != nullptr && *value;
    }
};
