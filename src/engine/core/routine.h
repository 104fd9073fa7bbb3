#pragma once
// Resumable routines: C++20 coroutines that wait in game time.
//
//   engine::Routine Blinker::Blink(int times, std::string label) {
//       ...                                   // runs inside StartRoutine
//       co_await engine::WaitSeconds{0.1};    // resumes 0.1 s of game time later
//       ...
//   }
//   StartRoutine(Blink(3, "ready"));
//
// A routine belongs to the component that started it: it is stopped (its frame destroyed, never
// resumed again) when that component is destroyed or calls StopRoutine / StopAllRoutines. Waits
// count game time, so they stand still at time scale 0. Take coroutine parameters by value: a
// reference parameter would outlive what it refers to.

#include <coroutine>
#include <cstdint>

namespace engine {

class Engine;

using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        RoutineId id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        [[noreturn]] void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives up ownership of the coroutine frame (the engine takes it in StartRoutine).
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Awaitable: suspends the routine for `seconds` of game time (at least until the next frame).
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Awaitable: suspends the routine until the next frame, whatever the time scale.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// What StartRoutine returns: names one running routine for StopRoutine.
struct RoutineHandle {
    RoutineId id = 0;
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace engine
