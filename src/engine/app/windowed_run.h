#pragma once
// The windowed way of running (run_mode.h): an SDL window on the desktop, with the mouse, touch
// and keys, sound, and the shown ad's card over the game. Run sets up in phases (open the window
// where the player last left it, load the fonts, make the drawer, connect the pointers), then
// loops: follow the window's size, poll the events, step the frames real time owes the game,
// watch the ad card, present, wait for the next frame. The window's place is one of its save's
// rows (window_place.h): noted in memory whenever the window moves or is resized, written in
// every save step. The browser's way (browser_run.h) is this one with the loop driven by the page:
// it opens the same way and runs the same pass, one per animation frame.

#include <cstdint>
#include <optional>

#include "engine/app/draw_costs.h"
#include "engine/app/run_mode.h"
#include "engine/app/start_times.h"
#include "engine/app/window.h"
#include "engine/app/window_place.h"
#include "engine/app/lifecycle.h"
#include "engine/input/sdl_pointer_feed.h"
#include "engine/render/ad_card.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_drawer.h"

namespace engine {

class WindowedRun : public RunMode {
public:
    WindowedRun() = default;
    // Lets the script's pointers go from the card, which goes with this run.
    ~WindowedRun() override;
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // Plays until the window is closed, a quit signal or the run's end (--seconds), then
    // finishes the run; 1 without finishing when no window or no font can be had.
    int Run(RunSession& session) override;
    // Draws the frame in the window's renderer for the shots (a shot is of its own frame, even
    // when a pass runs several frames before presenting).
    void TakeShots(Screenshots& shots, const std::vector<ShotRequest>& due) override;
    // Writes the window's place when it changed since it was last noted.
    void WriteSave(KeyValueStore& store) override;
    // What the frames shown so far took to draw and show.
    [[nodiscard]] DrawCosts& Costs() { return costs_; }

protected:
    // Opens the device for `session`: the window (or the page's canvas), the fonts, the drawer and
    // the pointers. False, with the reason on stderr, when no window or no font can be had.
    bool Open(RunSession& session);
    // One pass of the loop: follow the size, hand the events on, step the frames owed, watch the
    // ad card, present. False when the loop must end (a quit, or the run's last frame played).
    bool Pass();
    // Carries out a lifecycle action after the lifecycle's state (a pause only when running).
    void Apply(LifecycleAction action);
    [[nodiscard]] RunSession& Session() { return *session_; }
    // Logs the frames' drawing cost, at the run's end.
    void LogCosts() const;

private:
    double Lap();
    bool LoadFonts();
    void MakeDrawer();
    void ConnectPointers();
    bool PollEvents();
    void NoteWindowPlace(KeyValueStore* store);
    void Pause();
    void Resume();
    bool StepFrames();
    void WatchAdCard();
    void Present();
    void Wait() const;

    RunSession* session_ = nullptr;  // set by Run
    SteadyClock::time_point lap_ = SteadyClock::now();

    // Made in this order by the phases and destroyed the other way round: the drawer before the
    // fonts and the window it draws with.
    Window window_;
    std::optional<FontLibrary> fonts_;
    std::optional<FrameDrawer> drawer_;
    std::optional<SdlPointerFeed> feed_;
    WindowSizes sizes_;
    std::optional<AdCardInput> card_;

    LifecycleState lifecycle_;
    SteadyClock::time_point last_;  // when the last pass stepped the frames
    double behind_ = 0.0;           // real seconds the game owes
    double frameLength_ = 0.0;      // seconds of one frame at the target frame rate
    bool cardWasUp_ = false;
    bool presented_ = false;
    DrawCosts costs_;
    std::optional<WindowPlace> noted_;  // the place last written to the save
};

}  // namespace engine
