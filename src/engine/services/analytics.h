#pragma once
// Game analytics: named events with ordered, typed parameters. Events are buffered in memory and
// handed to the service only on SendNow (the engine also sends on app pause and app quit), so a
// report during play never touches the disk.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/services/clock.h"
#include "engine/services/datetime.h"

namespace engine {

using AnalyticsValue = std::variant<std::string, std::int32_t, bool>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
    friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

using AnalyticsParams = std::vector<AnalyticsParam>;  // order matters and is kept

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
    DateTime at;  // the moment of Report
    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    // Buffers one event stamped with the current moment; never blocks, never fails.
    virtual void Report(std::string name, AnalyticsParams params) = 0;
    // Hands every buffered event to the service now; events it could not take stay buffered.
    virtual void SendNow() = 0;
};

// The real service: SendNow appends the buffer to a JSON Lines file, one object per event:
// {"event":"level_start","params":{"level_number":1,"level_name":"1_stage"},"at":"2026-12-23T10:00:00+01:00"}
// Parameters keep their order; ints are JSON numbers, bools true/false, texts strings (invalid
// UTF-8 is replaced by U+FFFD); "at" is FormatDateTime's text.
class JsonLinesAnalytics final : public Analytics {
public:
    // Writes to `logFile` (its folder is created on the first send); stamps events with `clock`,
    // which must outlive this object.
    JsonLinesAnalytics(std::filesystem::path logFile, const WallClock& clock);
    // Events still buffered (the file stayed unwritable) are dropped with a warning.
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void Report(std::string name, AnalyticsParams params) override;
    // Appends the buffer to the file and clears it. When the folder or file cannot be created,
    // opened or written, logs a warning naming the path, leaves the file as it was and keeps
    // the buffer for the next call.
    void SendNow() override;

    // Events reported and not yet written.
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }
    // The file SendNow appends to.
    [[nodiscard]] const std::filesystem::path& LogFile() const { return logFile_; }

private:
    std::filesystem::path logFile_;
    const WallClock& clock_;
    std::vector<AnalyticsEvent> pending_;
};

// Test double: keeps every reported event and remembers which of them SendNow handed over.
class RecordingAnalytics final : public Analytics {
public:
    // Stamps events with a FakeClock standing at its default moment.
    RecordingAnalytics();
    // Stamps events with `clock`, which must outlive this object.
    explicit RecordingAnalytics(const WallClock& clock);
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    void Report(std::string name, AnalyticsParams params) override;
    void SendNow() override;

    // Every event reported so far, oldest first.
    [[nodiscard]] const std::vector<AnalyticsEvent>& Events() const { return events_; }
    // The events handed over by SendNow so far (a prefix of Events()).
    [[nodiscard]] std::span<const AnalyticsEvent> SentEvents() const;
    // The events reported since the last SendNow (the rest of Events()).
    [[nodiscard]] std::span<const AnalyticsEvent> PendingEvents() const;
    // How many times SendNow was called.
    [[nodiscard]] int SendCount() const { return sendCount_; }

private:
    FakeClock ownClock_;
    const WallClock& clock_;
    std::vector<AnalyticsEvent> events_;
    std::size_t sentCount_ = 0;
    int sendCount_ = 0;
};

}  // namespace engine
