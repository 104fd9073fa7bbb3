#include "engine/services/analytics.h"

#include <fstream>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

std::string ToJsonLine(const AnalyticsEvent& event) {
    // ordered_json, because the parameters' order is part of what the log says.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParam& param : event.params) {
        std::visit([&](const auto& value) { params[param.name] = value; }, param.value);
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = event.name;
    line["params"] = std::move(params);
    line["at"] = FormatDateTime(event.at);
    // dump() throws on invalid UTF-8 by default; a stray byte in a name must not cost the log.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Appends `text` to `file` whole or not at all: on a failed write the file is cut back to its
// old length, so keeping the events for the next send never duplicates lines.
bool AppendWhole(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            spdlog::warn("[analytics] cannot create folder {}: {}", folder.string(), error.message());
            return false;
        }
    }
    // Only a regular file can be cut back; a pipe or device (--analytics /dev/stdout) is
    // written as it is.
    const bool regular = std::filesystem::is_regular_file(file, error);
    error.clear();  // a file that does not exist yet is no error
    const std::uintmax_t oldSize = regular ? std::filesystem::file_size(file, error) : 0;
    if (error) {
        spdlog::warn("[analytics] cannot read the size of {}: {}", file.string(), error.message());
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) {
        spdlog::warn("[analytics] cannot open {} for appending", file.string());
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
    if (written && !out.fail()) {
        return true;
    }
    spdlog::warn("[analytics] writing {} failed; the events stay buffered", file.string());
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    std::filesystem::resize_file(file, oldSize, error);
    if (error) {
        spdlog::warn("[analytics] cannot restore {} to {} bytes: {}", file.string(), oldSize, error.message());
    }
    return false;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path logFile, const WallClock& clock)
    : logFile_(std::move(logFile)), clock_(clock) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (!pending_.empty()) {
        spdlog::warn("[analytics] dropping {} unsent event(s) for {}", pending_.size(), logFile_.string());
    }
}

void JsonLinesAnalytics::Record(std::string name, AnalyticsParams params) {
    pending_.push_back({std::move(name), std::move(params), clock_.Now()});
}

void JsonLinesAnalytics::DropBuffered() {
    if (!pending_.empty()) spdlog::info("[analytics] analytics turned off: {} unsent event(s) dropped", pending_.size());
    pending_.clear();
}

void JsonLinesAnalytics::SendNow() {
    if (pending_.empty()) {
        return;
    }
    std::string text;
    for (const AnalyticsEvent& event : pending_) {
        text += ToJsonLine(event);
        text += '\n';
    }
    if (AppendWhole(logFile_, text)) {
        pending_.clear();
    }
}

RecordingAnalytics::RecordingAnalytics() : clock_(ownClock_) {}

RecordingAnalytics::RecordingAnalytics(const WallClock& clock) : clock_(clock) {}

void RecordingAnalytics::Record(std::string name, AnalyticsParams params) {
    events_.push_back({std::move(name), std::move(params), clock_.Now()});
}

void RecordingAnalytics::DropBuffered() { events_.resize(sentCount_); }

void RecordingAnalytics::SendNow() {
    ++sendCount_;
    sentCount_ = events_.size();
}

std::span<const AnalyticsEvent> RecordingAnalytics::SentEvents() const {
    return std::span<const AnalyticsEvent>(events_).first(sentCount_);
}

std::span<const AnalyticsEvent> RecordingAnalytics::PendingEvents() const {
    return std::span<const AnalyticsEvent>(events_).subspan(sentCount_);
}

}  // namespace engine
