#pragma once
// The saves of one run and what became of them. Every save is the engine's save step
// (Engine::Save): each component writes its rows, and the step ends in AfterSaveStep, one send
// of the analytics buffer and one flush of the store, so a save step lands as one transaction.
// The pause to the background and the quit end in that step; in between, the autosave runs it
// alone, without a pause, every save.autosave_interval seconds of the run's time and whenever the
// game asks (engine::SaveRequest), and the game goes on at the next frame. A failed save keeps
// its changes for the next one; the log, the summary, the exit code and, in a window, a banner
// (save_failure_banner.h) tell the player.

#include <functional>
#include <optional>
#include <string>

#include "engine/app/lifecycle.h"
#include "engine/app/start_times.h"
#include "engine/services/datetime.h"

namespace engine {

class Engine;
struct RunServices;

class Saves {
public:
    // The saves of `engine`'s run into `run`'s store (the file at `savePath`); `interval` is the
    // autosave's, in seconds of the run's time (0: none); `window` shows the banner. All must
    // outlive this.
    Saves(Engine& engine, RunServices& run, const std::string& savePath, double interval, bool window);

    // Once the first scene is loaded: a save that cannot be written now is told at once (the log;
    // in a window, the banner), so a full disk at the start is seen before the first save.
    void Begin();
    // The end of every save step (the engine's after-save step): sends the analytics and flushes
    // the save, noting whether it worked; a save that can never be written is not tried.
    void AfterSaveStep();
    // Runs `step` (the pause, the quit: a step that ends in the save step) and logs the save it
    // made as `what`; the autosave's interval starts again.
    void Step(const char* what, const std::function<void()>& step);
    // After every frame but the run's last: the autosave, when the game asked for one or the
    // interval has passed. It runs the save step alone: no component sees a pause.
    void AfterFrame();

    // True when the save could be written and its last flush failed (or, with a full disk from the
    // start, none ever worked): changes are lost.
    [[nodiscard]] bool LastFailed() const;
    // Tells on stderr that the run ends unsaved, when it does.
    void TellIfUnsaved() const;
    // Words about the save for the headless summary.
    [[nodiscard]] std::string SummaryWords() const;

private:
    // The run's time: real seconds in a window, the seconds of frames played headless.
    [[nodiscard]] double Now() const;
    [[nodiscard]] std::string SinceWords() const;
    void Note(bool ok);
    // Shows the banner with `text` (SaveFailureBanner's words); null hides it.
    void ShowBanner(const char* text);

    Engine& engine_;
    RunServices& run_;
    const std::string& savePath_;
    AutosaveTimer timer_;
    const bool window_;
    const SteadyClock::time_point began_ = SteadyClock::now();
    bool ok_ = true;  // the last flush saved everything
    std::optional<DateTime> lastSaved_;
};

}  // namespace engine
