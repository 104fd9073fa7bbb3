#pragma once
// Game time, counted in integer ticks so that it never drifts and runs are exact.
//
// One second is 300,000 ticks: both the 60 Hz frame (5,000 ticks) and the 50 Hz physics step
// (6,000 ticks) are whole numbers of ticks. Game time advances by the frame's ticks times the time
// scale; at scale 0 it stands still, and so does everything keyed to it (physics, delayed calls,
// routine waits, tweens). A hold (HoldGameTime) stops game time the same way, whatever the scale:
// a full-screen ad covers the game, and the game does not run under it. Real (unscaled) time
// runs on through both.

#include <cmath>
#include <cstdint>

namespace engine {

using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerSecond = 300'000;
inline constexpr int kDefaultFrameRate = 60;
inline constexpr Ticks kPhysicsStepTicks = kTicksPerSecond / 50;  // 0.02 s

// Seconds to the nearest tick; negative spans count as 0.
inline Ticks SecondsToTicks(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<Ticks>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}
inline double TicksToSeconds(Ticks ticks) { return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond); }

// The clocks of one engine. Read-only for components; the engine's frame loop advances it.
class Time {
public:
    // Seconds of game time this frame (scaled); inside a physics step, the fixed step (0.02 s).
    [[nodiscard]] float DeltaTime() const {
        return inPhysicsStep_ ? FixedDeltaTime() : static_cast<float>(TicksToSeconds(frameTicks_));
    }
    // Seconds of real frame time this frame, whatever the time scale.
    [[nodiscard]] float UnscaledDeltaTime() const { return static_cast<float>(TicksToSeconds(unscaledFrameTicks_)); }
    // Seconds of game time since the engine started (scaled; stands still at time scale 0).
    [[nodiscard]] double TimeSinceStart() const { return TicksToSeconds(gameTicks_); }
    // Seconds of frame time since start, whatever the time scale.
    [[nodiscard]] double UnscaledTimeSinceStart() const { return TicksToSeconds(unscaledTicks_); }
    // The fixed physics step, 0.02 s.
    [[nodiscard]] static float FixedDeltaTime() { return static_cast<float>(TicksToSeconds(kPhysicsStepTicks)); }
    [[nodiscard]] Ticks GameTicks() const { return gameTicks_; }
    [[nodiscard]] Ticks UnscaledTicks() const { return unscaledTicks_; }
    [[nodiscard]] Ticks FrameTicks() const { return frameTicks_; }
    // Frames run so far (the first frame is frame 1).
    [[nodiscard]] std::int64_t FrameCount() const { return frameCount_; }
    // The time scale as set; a hold does not change it (see GameTimeHeld).
    [[nodiscard]] float TimeScale() const { return timeScale_; }
    // Sets the time scale (0 freezes game time, 1 is normal); negative values count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Stops game time from the next frame on, whatever the time scale, until every hold is let
    // go; the scale set meanwhile is kept for then. Each HoldGameTime needs one ReleaseGameTime.
    void HoldGameTime() { ++holds_; }
    // Lets one hold go (a release without a hold is ignored); game time runs again from the next
    // frame once none is left.
    void ReleaseGameTime() { holds_ = holds_ > 0 ? holds_ - 1 : 0; }
    // True while a hold stops game time.
    [[nodiscard]] bool GameTimeHeld() const { return holds_ > 0; }
    [[nodiscard]] int TargetFrameRate() const { return targetFrameRate_; }
    // Sets the frame rate the loop runs at (each frame then lasts 1/rate s); values below 1 count as 1.
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate < 1 ? 1 : rate; }
    // Real ticks of one frame at the target frame rate.
    [[nodiscard]] Ticks FrameLengthTicks() const { return kTicksPerSecond / targetFrameRate_; }

private:
    friend class Engine;

    // Starts the next frame: real time moves one frame, game time that frame times the scale
    // (none while held).
    void BeginFrame() {
        ++frameCount_;
        unscaledFrameTicks_ = FrameLengthTicks();
        unscaledTicks_ += unscaledFrameTicks_;
        const float scale = holds_ > 0 ? 0.0f : timeScale_;
        const double scaled = static_cast<double>(unscaledFrameTicks_) * scale + carry_;
        frameTicks_ = static_cast<Ticks>(std::floor(scaled));
        carry_ = scaled - static_cast<double>(frameTicks_);
        gameTicks_ += frameTicks_;
    }

    Ticks gameTicks_ = 0;
    Ticks unscaledTicks_ = 0;
    Ticks frameTicks_ = 0;
    Ticks unscaledFrameTicks_ = 0;
    double carry_ = 0.0;  // fractions of a tick left by time scales other than 0 and 1
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    int holds_ = 0;  // HoldGameTime calls not yet released
    int targetFrameRate_ = kDefaultFrameRate;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
