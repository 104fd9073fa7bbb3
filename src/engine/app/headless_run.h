#pragma once
// The headless way of running (run_mode.h): no window, no sound device; exact fixed frames as
// fast as the CPU allows, until --seconds of game time or a quit signal; screenshots drawn
// offscreen on a 1080 x 1920 screen, only when one is due.

#include <optional>

#include "engine/app/offscreen_shots.h"
#include "engine/app/run_mode.h"

namespace engine {

class HeadlessRun final : public RunMode {
public:
    // The screen is the default 1080 x 1920.
    void Prepare(Engine& engine) override;
    // Plays every frame of the run, then finishes it.
    int Run(RunSession& session) override;
    // Draws the frame offscreen for the shots.
    void TakeShots(Screenshots& shots, const std::vector<ShotRequest>& due) override;

private:
    std::optional<OffscreenShots> offscreen_;
};

}  // namespace engine
