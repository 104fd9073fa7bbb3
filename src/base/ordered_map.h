#pragma once
// A small map that keeps its keys in insertion order (the game's per-kind tables are walked and
// saved in the order they were declared). Lookups are linear: the maps hold a handful of entries.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) : entries_(entries) {}

    // The value under `key`, added with V{} at the end when missing.
    V& operator[](const K& key) {
        if (V* value = Find(key)) return *value;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    // The value under `key`; a missing key is a programming error (throws std::out_of_range).
    V& at(const K& key) {
        if (V* value = Find(key)) return *value;
        throw std::out_of_range("OrderedMap: no entry under the key");
    }
    const V& at(const K& key) const { return const_cast<OrderedMap*>(this)->at(key); }
    [[nodiscard]] bool contains(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key) != nullptr; }
    // The value under `key`, or nullptr.
    V* Find(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    [[nodiscard]] const V* Find(const K& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    // The keys, in order, as a copy (safe to walk while changing values).
    [[nodiscard]] std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (const Entry& e : entries_) keys.push_back(e.first);
        return keys;
    }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    [[nodiscard]] auto begin() const { return entries_.begin(); }
    [[nodiscard]] auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};
