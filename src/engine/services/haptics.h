#pragma once
// Haptic feedback: short transient pulses (a hit, a purchase). Devices without a motor ignore them.

#include <atomic>
#include <cstddef>
#include <vector>

struct _SDL_GameController;
union SDL_Event;

namespace engine {

class Haptics {
public:
    virtual ~Haptics() = default;
    // Plays one short pulse; `intensity` (strength) and `sharpness` (crisp vs. dull) in [0, 1],
    // values outside are clamped. Never blocks.
    virtual void Pulse(float intensity, float sharpness) = 0;
};

// Rumble of the first SDL game controller found: the low-frequency motor runs at `intensity`,
// the high-frequency one at `sharpness * intensity`, for about 40 ms. Takes its own reference on
// SDL's game-controller subsystem (never the video one); when that subsystem or a controller is
// missing, pulses quietly do nothing. A controller plugged in later is picked up on the next pulse.
class SdlRumbleHaptics final : public Haptics {
public:
    SdlRumbleHaptics();
    ~SdlRumbleHaptics() override;
    SdlRumbleHaptics(const SdlRumbleHaptics&) = delete;
    SdlRumbleHaptics& operator=(const SdlRumbleHaptics&) = delete;

    void Pulse(float intensity, float sharpness) override;
    // True when a controller is open (after the last pulse's check).
    [[nodiscard]] bool HasController() const { return controller_ != nullptr; }

    static constexpr unsigned kPulseMilliseconds = 40;

private:
    static int WatchEvents(void* self, SDL_Event* event);
    void OpenFirstController();
    void CloseController();

    bool subsystemReady_ = false;
    _SDL_GameController* controller_ = nullptr;
    // Set by SDL's event watch, which may run on whichever thread pushes device events.
    std::atomic<bool> devicesChanged_{true};
};

// Headless runs and tests: keeps the pulses in order instead of rumbling anything.
class RecordingHaptics final : public Haptics {
public:
    struct PulseRecord {
        float intensity;
        float sharpness;
        friend bool operator==(const PulseRecord&, const PulseRecord&) = default;
    };

    // Keeps every pulse (tests), or with `keepAtMost` > 0 at least the newest `keepAtMost` and
    // never more than twice that (a long headless run pulses without end).
    explicit RecordingHaptics(std::size_t keepAtMost = 0) : keepAtMost_(keepAtMost) {}

    // Records the pulse as given (not clamped), so tests see exactly what the game asked for.
    void Pulse(float intensity, float sharpness) override {
        ++count_;
        pulses_.push_back({intensity, sharpness});
        if (keepAtMost_ > 0 && pulses_.size() >= 2 * keepAtMost_)
            pulses_.erase(pulses_.begin(), pulses_.begin() + static_cast<std::ptrdiff_t>(keepAtMost_));
    }
    // The pulses kept, oldest first (every pulse so far when nothing is dropped).
    [[nodiscard]] const std::vector<PulseRecord>& Pulses() const { return pulses_; }
    // How many pulses were asked for in all.
    [[nodiscard]] std::size_t Count() const { return count_; }

private:
    std::size_t keepAtMost_;
    std::size_t count_ = 0;
    std::vector<PulseRecord> pulses_;
};

}  // namespace engine
