#pragma once
// Routes spdlog's default logger into memory while alive, as "<level> <message>" lines, so tests
// can check the warnings the code gives.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace test_support {

class LogCapture {
public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(4096)), previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_pattern("%l %v");
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line logged so far.
    [[nodiscard]] std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    // The lines at `level` ("warning", "error") that contain every one of `needles`.
    [[nodiscard]] int Count(std::string_view level, std::initializer_list<std::string_view> needles = {}) const {
        int count = 0;
        for (const std::string& line : Lines()) {
            bool match = line.rfind(std::string(level) + " ", 0) == 0;
            for (std::string_view needle : needles) match = match && line.find(needle) != std::string::npos;
            count += match ? 1 : 0;
        }
        return count;
    }
    // True when some warning contains `text`.
    [[nodiscard]] bool HasWarningWith(std::string_view text) const { return Count("warning", {text}) > 0; }
    // Everything logged, one line each, for failure messages.
    [[nodiscard]] std::string All() const {
        std::string all;
        for (const std::string& line : Lines()) all += line + "\n";
        return all;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace test_support
