#pragma once
// In sanitizer builds, hides the allocations made inside one scope from the leak checker.
//
// The system's graphics drivers, loaded by SDL when a window and renderer are made, keep one-time
// allocations until the process ends and are unloaded before the leak check runs, so their
// reports cannot be suppressed by name. Only the window's set-up runs under this; our own
// allocations elsewhere stay checked.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class IgnoreLeaksInScope {
public:
#if defined(__SANITIZE_ADDRESS__)
    IgnoreLeaksInScope() { __lsan_disable(); }
    ~IgnoreLeaksInScope() { __lsan_enable(); }
#else
    IgnoreLeaksInScope() = default;
#endif
    IgnoreLeaksInScope(const IgnoreLeaksInScope&) = delete;
    IgnoreLeaksInScope& operator=(const IgnoreLeaksInScope&) = delete;
};

}  // namespace engine
