/*
 * Plays a run without a window by stepping the session until it says stop, then takes the end's
 * shots and finishes.
 */
#include "engine/app/headless_run.h"

#include "engine/app/run_session.h"
#include "engine/visual/screen.h"

namespace engine {

void HeadlessRun::Prepare(Engine& engine) {
    engine.Extension<Screen>().SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

int HeadlessRun::Run(RunSession& session) {
    // Made before the first frame, since TakeShots dereferences offscreen_ without a check.
    offscreen_.emplace(session.GetEngine(), session.DataDir(), session.Looks());
    while (!session.ShouldStop()) session.StepFrame();
    session.ShootRunEnd();
    return session.Finish();
}

void HeadlessRun::TakeShots(Screenshots& shots, const std::vector<ShotRequest>& due) { offscreen_->Take(shots, due); }

}  // namespace engine
