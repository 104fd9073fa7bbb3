/*
 * Opens the offscreen frames on the first call with a shot due, then has them draw and passes
 * their renderer to the screenshots; later calls use the same frames.
 */
#include "engine/app/offscreen_shots.h"

#include "engine/app/screenshots.h"
#include "engine/core/engine.h"
#include "engine/visual/screen.h"

namespace engine {

OffscreenShots::OffscreenShots(Engine& engine, const std::filesystem::path& dataDir, const LookRegistry& looks)
    : engine_(engine), dataDir_(dataDir), looks_(looks) {}

void OffscreenShots::Take(Screenshots& shots, const std::vector<ShotRequest>& due) {
    if (due.empty()) return;
    if (!offscreen_ && error_.empty()) {
        const Screen& screen = engine_.Extension<Screen>();
        offscreen_ = OffscreenFrames::Open(screen.Width(), screen.Height(), dataDir_, looks_, error_);
        // Without a text here, an empty error_ would let the next call try to open again.
        if (!offscreen_ && error_.empty()) error_ = "cannot draw offscreen";
    }
    if (!offscreen_) {
        shots.Fail(due, error_);
        return;
    }
    offscreen_->Draw(engine_);
    shots.Write(offscreen_->Renderer(), due);
}

}  // namespace engine
