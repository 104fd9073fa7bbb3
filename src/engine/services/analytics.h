#pragma once
// Game analytics: named events with ordered, typed parameters. Events are buffered in memory and
// handed to the service only on SendNow (the engine also sends on app pause and app quit), so a
// report during play never touches the disk.
//
// The player may say no: every service has the same switch (SetCollecting). While it is off a
// report is dropped before it reaches the service, and turning it off drops what is buffered, so
// nothing of that time is ever written. The callers report as always and never ask.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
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
    // Buffers one event stamped with the current moment while collecting; drops it otherwise.
    // Never blocks, never fails.
    void Report(std::string name, AnalyticsParams params) {
        if (collecting_) Record(std::move(name), std::move(params));
    }
    // Hands every buffered event to the service now; events it could not take stay buffered.
    virtual void SendNow() = 0;

    // The player's choice: true (the default) records events; false drops every buffered event
    // at once and every later report until it is turned on again.
    void SetCollecting(bool collecting) {
        collecting_ = collecting;
        if (!collecting) DropBuffered();
    }
    // True while reports are recorded.
    [[nodiscard]] bool IsCollecting() const { return collecting_; }

protected:
    // Buffers one event (only called while collecting).
    virtual void Record(std::string name, AnalyticsParams params) = 0;
    // Forgets every event not yet handed over, without writing it.
    virtual void DropBuffered() = 0;

private:
    bool collecting_ = true;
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

    // Appends the buffer to the file and clears it. When the folder or file cannot be created,
    // opened or written, logs a warning naming the path, leaves the file as it was and keeps
    // the buffer for the next call.
    void SendNow() override;

    // Events reported and not yet written.
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }
    // The file SendNow appends to.
    [[nodiscard]] const std::filesystem::path& LogFile() const { return logFile_; }

protected:
    void Record(std::string name, AnalyticsParams params) override;
    void DropBuffered() override;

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

    void SendNow() override;

    // Every event reported so far and not dropped by the switch, oldest first.
    [[nodiscard]] const std::vector<AnalyticsEvent>& Events() const { return events_; }
    // The events handed over by SendNow so far (a prefix of Events()).
    [[nodiscard]] std::span<const AnalyticsEvent> SentEvents() const;
    // The events reported since the last SendNow (the rest of Events()).
    [[nodiscard]] std::span<const AnalyticsEvent> PendingEvents() const;
    // How many times SendNow was called.
    [[nodiscard]] int SendCount() const { return sendCount_; }

protected:
    void Record(std::string name, AnalyticsParams params) override;
    // Forgets the pending events (the sent ones stay in Events()).
    void DropBuffered() override;

private:
    FakeClock ownClock_;
    const WallClock& clock_;
    std::vector<AnalyticsEvent> events_;
    std::size_t sentCount_ = 0;
    int sendCount_ = 0;
};

}  // namespace engine
