#pragma once
// The game's side of one run, the same for every way of running (run_mode.h): the engine with
// the run's services and the app's systems, the first scene, the one frame step around
// Engine::RunFrame (the screenshots due after it, the autosave), the pause and the resume, and
// the end: the quit step with its save, the checks of the screenshots, the interface dump and,
// headless, the summary line on stdout. The way of running drives it; everything runs on one
// thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/app/app_systems.h"
#include "engine/app/game_hooks.h"
#include "engine/app/saves.h"
#include "engine/app/screenshots.h"
#include "engine/app/start_times.h"
#include "engine/core/engine.h"
#include "engine/render/looks.h"

namespace engine {

class RunMode;
struct InterfaceDump;
struct RunPlan;
struct RunServices;

class RunSession {
public:
    // A fresh engine on `run`'s services for the run `plan` (its script is taken); `names` are
    // the game's, resolved. `plan`, `run` and `game` must outlive this.
    RunSession(RunPlan& plan, RunServices& run, const GameHooks& game, GameNames names, StartTimes start);
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Plays the run in `mode` (which must outlive the call): the mode's Prepare, the game's
    // additions (GameHooks::prepareRun: a refusal is told and gives 2), the first scene (none of
    // that name: 1), the game's looks, then mode.Run. Returns the run's exit code.
    int Play(RunMode& mode);

    // ---- for the ways of running ----
    // The one frame step: a frame of the game, the shots due after it (drawn by the mode's
    // TakeShots), and the autosave, unless the frame was the run's last. True once the run has
    // played its last frame.
    bool StepFrame();
    // True when the loop must end: a quit was asked for (a signal) or the last frame was played.
    [[nodiscard]] bool ShouldStop() const;
    // True once the run has played its last frame (--seconds reached; never for a window without it).
    [[nodiscard]] bool Ended() const { return endFrames_ && framesRun_ >= *endFrames_; }
    // For a mode that draws only when a shot is due (headless), once its loop has ended: the
    // shots of a run that stopped early or played no frame (a headless shot without --at falls
    // on the last frame played).
    void ShootRunEnd();
    // The app went to the background: the pause step (which saves), logged as the save it made.
    void Pause();
    // The app came back: the resume step (which saves nothing).
    void Resume();
    // Ends the run: the quit step (which saves), the screenshots' check, the interface dump, the
    // unsaved warning and, headless, the summary. Returns the exit code (0; 1 when a screenshot or
    // the dump was not written; 3 when the last save failed). Runs once; later calls return the
    // same code.
    int Finish();

    [[nodiscard]] Engine& GetEngine() { return engine_; }
    [[nodiscard]] InputSystem& Input() { return systems_.Input(); }
    // The script's runner, or nullptr for a run without a script.
    [[nodiscard]] ScriptRunner* Script() { return systems_.Script(); }
    [[nodiscard]] Screenshots& Shots() { return shots_; }
    // The engine's looks and the game's, for drawing (complete once Play has begun the mode's Run).
    [[nodiscard]] const LookRegistry& Looks() const { return looks_; }
    [[nodiscard]] const std::filesystem::path& DataDir() const { return game_.dataDir; }
    [[nodiscard]] const GameNames& Names() const { return names_; }
    [[nodiscard]] const AppOptions& Options() const;
    // How long the start took so far; the mode adds its own steps.
    [[nodiscard]] StartTimes& Times() { return start_; }

private:
    int Start();
    void TakeShots(const std::vector<ShotRequest>& due);
    [[nodiscard]] std::string SummaryLine(const InterfaceDump& dump);

    const SteadyClock::time_point began_ = SteadyClock::now();
    RunPlan& plan_;
    RunServices& run_;
    const GameHooks& game_;
    const GameNames names_;
    StartTimes start_;
    Engine engine_;
    Saves saves_;
    AppSystems systems_;
    Screenshots shots_;
    LookRegistry looks_;
    RunMode* mode_ = nullptr;
    std::optional<std::int64_t> endFrames_;  // frames the run plays before it quits by itself, if it does
    std::int64_t framesRun_ = 0;
    std::optional<int> finished_;  // the exit code, once Finish has run
};

}  // namespace engine
