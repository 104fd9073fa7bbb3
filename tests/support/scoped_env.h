#pragma once
// Test helper that changes process-wide state and puts it back: an environment variable (and the
// C library's time zone, which follows TZ).

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "support/log_capture.h"

namespace test_support {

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

using ScopedLogCapture = LogCapture;

}  // namespace test_support
