/*
 * Edits wait in table_ while saved_ holds what a reopened save would read. Flush carries each
 * changed key from the first to the second, records what it committed, then marks the table as
 * saved. Reads go to the table and so see writes no flush has committed yet, while CopySavedTo
 * takes saved_ and leaves those out.
 */
#include "engine/store/memory_store.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace engine {

int MemoryStore::GetInt(std::string_view key, int defaultValue) {
    return table_.GetInt(key, defaultValue);
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    return table_.GetString(key, defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
    table_.Write(key, std::int64_t{value});
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    table_.Write(key, std::string(value));
}

bool MemoryStore::HasKey(std::string_view key) { return table_.Has(key); }

void MemoryStore::DeleteKey(std::string_view key) { table_.Erase(key); }

void MemoryStore::Refuse(std::string_view key, std::string_view reason) { table_.Refuse(key, reason); }

bool MemoryStore::Flush() {
    if (!canSave_) {
        spdlog::error("[store] cannot save: memory store set unwritable; {} change(s) kept in memory",
                     table_.Changed().size());
        return false;
    }
    FlushRecord record;
    // A changed key still in the table was written; one that is gone was deleted, and its nullopt
    // tells it apart from an untouched key.
    for (const std::string& key : table_.Changed()) {
        const auto it = table_.Values().find(key);
        if (it != table_.Values().end()) {
            record.changes.emplace(key, it->second);
            saved_.insert_or_assign(key, it->second);
        } else {
            record.changes.emplace(key, std::nullopt);
            saved_.erase(key);
        }
    }
    record.refused = table_.Refusals();
    refused_.insert(refused_.end(), record.refused.begin(), record.refused.end());
    // Comes after Changed() and Refusals() have been read, since it ends the pending state they
    // describe.
    table_.MarkSaved();
    record.saved = saved_;
    flushes_.push_back(std::move(record));
    return true;
}

bool MemoryStore::CopySavedTo(const std::filesystem::path& copy, std::string& error) {
    if (!canSave_) {
        error = "the memory store is set unwritable";
        return false;
    }
    copies_.insert_or_assign(copy, saved_);
    return true;
}

void MemoryStore::PutRaw(std::string_view key, StoredValue value) {
    // Copied here before the move below empties the value.
    saved_.insert_or_assign(std::string(key), value);
    table_.Load(key, std::move(value));
}

}  // namespace engine
