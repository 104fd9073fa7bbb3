#include "engine/services/event_trace.h"

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

#include "engine/files/output_file.h"

namespace engine {

namespace {
nlohmann::ordered_json Line(double gameTime, const std::string& eventName,
                                      const nlohmann::ordered_json& payload, std::size_t listeners) {
    nlohmann::ordered_json line;
    line["t"] = gameTime;
    line["event"] = eventName;
    line["payload"] = payload;
    line["listeners"] = listeners;
    return line;
}
}  // namespace

std::unique_ptr<JsonLinesEventTrace> JsonLinesEventTrace::Open(const std::filesystem::path& file, std::string& error) {
    // Emptied where it stands, as the run goes: only a regular file or a new one, never a link,
    // a device or a pipe.
    std::string why;
    std::FILE* handle = OpenInPlace(file, InPlace::kTruncate, why);
    if (handle == nullptr) {
        error = "cannot write " + file.string() + ": " + why;
        return nullptr;
    }
    // A run raises thousands of events a minute: a large buffer keeps the disk out of the frame.
    std::setvbuf(handle, nullptr, _IOFBF, 1 << 16);
    return std::unique_ptr<JsonLinesEventTrace>(new JsonLinesEventTrace(handle));
}

JsonLinesEventTrace::~JsonLinesEventTrace() {
    if (std::fclose(file_) != 0) spdlog::warn("[trace] the event trace could not be written out: {}", std::strerror(errno));
}

void JsonLinesEventTrace::Record(double gameTime, const std::string& eventName, const nlohmann::ordered_json& payload,
                                 std::size_t listeners) {
    const std::string text =
        Line(gameTime, eventName, payload, listeners).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
}

void JsonLinesEventTrace::Flush() {
    if (std::fflush(file_) != 0) spdlog::warn("[trace] the event trace could not be written: {}", std::strerror(errno));
}

}  // namespace engine
