#pragma once
// The event trace: every raise of the game's event bus, written down as it happens, so one can
// follow what a single coin or purchase set in motion (`--trace-events FILE`, docs/events.md).
//
// The bus hands each raise to the service with its game time, its event name, its payload as
// JSON and how many handlers it reached. Recording only watches: it never changes play.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class EventTrace {
public:
    virtual ~EventTrace() = default;
    // Notes one raise: `gameTime` in seconds since the start, the event's raise name, its payload
    // (null for an event without one) and the number of entries in its list at the raise.
    virtual void Record(double gameTime, const std::string& eventName, const nlohmann::ordered_json& payload,
                        std::size_t listeners) = 0;
    // Hands everything noted so far to its destination (the file's disk); a no-op where nothing waits.
    virtual void Flush() {}
};

// The real service: one JSON object per line, appended through a buffered file and written out
// on Flush and when this goes:
//   {"t":12.34,"event":"CoinBanked","payload":false,"listeners":1}
// Texts with bytes that are not UTF-8 have them replaced by U+FFFD.
class JsonLinesEventTrace final : public EventTrace {
public:
    // Opens `file` for writing, emptied where it stands (only a regular file or a new one: never a
    // link, a device or a pipe, engine/files/output_file.h); nullptr and `error` set to why when it cannot be.
    static std::unique_ptr<JsonLinesEventTrace> Open(const std::filesystem::path& file, std::string& error);
    ~JsonLinesEventTrace() override;
    JsonLinesEventTrace(const JsonLinesEventTrace&) = delete;
    JsonLinesEventTrace& operator=(const JsonLinesEventTrace&) = delete;

    void Record(double gameTime, const std::string& eventName, const nlohmann::ordered_json& payload,
                std::size_t listeners) override;
    void Flush() override;

private:
    explicit JsonLinesEventTrace(std::FILE* file) : file_(file) {}
    std::FILE* file_;
};

// The test double: keeps every raise in memory, in order.
class RecordingEventTrace final : public EventTrace {
public:
    struct Entry {
        double gameTime = 0.0;
        std::string eventName;
        nlohmann::ordered_json payload;
        std::size_t listeners = 0;
    };
    void Record(double gameTime, const std::string& eventName, const nlohmann::ordered_json& payload,
                std::size_t listeners) override {
        entries.push_back({gameTime, eventName, payload, listeners});
    }
    std::vector<Entry> entries;
};

}  // namespace engine
