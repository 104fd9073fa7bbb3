#pragma once
// Test helpers that change process-wide state and put it back: an environment variable (and the
// C library's time zone, which follows TZ), and the default spdlog logger.

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace services_test {

// Sets `name` to `value` for the life of the object; TZ changes also re-read the time zone.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* old = getenv(name_.c_str())) {
            old_ = old;
        }
        setenv(name_.c_str(), value.c_str(), 1);
        tzset();
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
        tzset();
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Routes spdlog's default logger into memory for the life of the object.
class ScopedLogCapture {
public:
    ScopedLogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)), old_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::trace);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~ScopedLogCapture() { spdlog::set_default_logger(old_); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    // Every line logged so far, formatted as "<level> <message>".
    [[nodiscard]] std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    // True when some warning contains `text`.
    [[nodiscard]] bool HasWarningWith(const std::string& text) const {
        for (const std::string& line : Lines()) {
            if (line.rfind("warning ", 0) == 0 && line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> old_;
};

}  // namespace services_test
