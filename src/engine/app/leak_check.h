#pragma once
// In sanitizer builds, hides the allocations made inside one scope from the leak checker.
//
// The system's graphics drivers, loaded by SDL when a window and renderer are made, keep one-time
// allocations until the process ends and are unloaded before the leak check runs, so their
// reports cannot be suppressed by name. Only the window's set-up and, since the driver allocates
// lazily, the making of the window's frame drawer and its first drawn and presented frame run
// under this; our own allocations elsewhere (every later frame included) stay checked.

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
