#include "engine/services/analytics.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/files/output_file.h"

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
// old length, so keeping the events for the next send never duplicates lines. Only a regular
// file (or a new one) is appended to: never a link, a device or a pipe.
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
    std::string why;
    std::FILE* out = OpenInPlace(file, InPlace::kAppend, why);
    if (out == nullptr) {
        spdlog::warn("[analytics] cannot open {} for appending: {}; the events stay buffered", file.string(), why);
        return false;
    }
    struct stat before {};
    const bool sized = ::fstat(::fileno(out), &before) == 0;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    written = std::fflush(out) == 0 && written;
    if (!written) {
        spdlog::warn("[analytics] writing {} failed ({}); the events stay buffered", file.string(), std::strerror(errno));
        if (sized && ::ftruncate(::fileno(out), before.st_size) != 0)
            spdlog::warn("[analytics] cannot restore {} to {} bytes: {}", file.string(), before.st_size, std::strerror(errno));
    }
    std::fclose(out);
    return written;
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
