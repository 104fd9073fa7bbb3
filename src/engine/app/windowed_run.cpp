#include "engine/app/windowed_run.h"

#include <algorithm>
#include <chrono>

#include <spdlog/spdlog.h>

#include "engine/app/exit_codes.h"
#include "engine/app/leak_check.h"
#include "engine/app/program_name.h"
#include "engine/app/quit_request.h"
#include "engine/app/run_session.h"
#include "engine/app/screenshots.h"
#include "engine/input/sdl_key_feed.h"
#include "engine/render/screenshot_offscreen.h"
#include "engine/store/key_value_store.h"
#include "engine/visual/screen.h"

namespace engine {

WindowedRun::~WindowedRun() {
    if (session_ && session_->Script()) session_->Script()->SetPointerGate({});  // the gate leans on the card
}

int WindowedRun::Run(RunSession& session) {
    session_ = &session;
    if (QuitRequested()) return session.Finish();  // stopped during start-up: straight to the quit step
    if (!Open(session)) return kExitFailed;
    while (Pass()) Wait();
    LogCosts();
    return session.Finish();
}

bool WindowedRun::Open(RunSession& session) {
    session_ = &session;
    lap_ = SteadyClock::now();
    StartTimes& start = session.Times();
    KeyValueStore* store = session.GetEngine().GetServices().store;
    if (!OpenWindow(window_, store != nullptr ? ReadWindowPlace(*store) : std::nullopt, session.Names().title,
                    session.Names().program))
        return false;
    start.window = Lap();
    if (!LoadFonts()) return false;
    start.fonts = Lap();
    MakeDrawer();
    start.pictures = Lap();
    ConnectPointers();
    // Making the window and its renderer hides and shows it; that is not the player leaving.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    last_ = SteadyClock::now();
    return true;
}

bool WindowedRun::Pass() {
    if (QuitRequested()) return false;
    sizes_ = FollowWindowSize(window_, session_->GetEngine(), *feed_, sizes_);
    if (!PollEvents()) return false;
    const bool ended = StepFrames();
    WatchAdCard();
    Present();
    return !ended;
}

void WindowedRun::TakeShots(Screenshots& shots, const std::vector<ShotRequest>& due) {
    DrawAppFrame(window_.renderer, *drawer_, session_->GetEngine());
    shots.Write(window_.renderer, due);
}

void WindowedRun::WriteSave(KeyValueStore& store) { NoteWindowPlace(&store); }

// Seconds since the last lap (or since the run began).
double WindowedRun::Lap() {
    const double seconds = SecondsSince(lap_);
    lap_ = SteadyClock::now();
    return seconds;
}

// False, with the reason on stderr, when no font can be found.
bool WindowedRun::LoadFonts() {
    std::string error;
    fonts_ = FontLibrary::Find(session_->DataDir(), error);  // the fonts the game carries first, else the system's
    if (fonts_) return true;
    TellProblem("cannot draw the game's texts: " + error +
                ". Install a font (scripts/setup.sh installs fonts-dejavu-core), or play without a window: " +
                session_->Names().program + " --headless");
    return false;
}

void WindowedRun::MakeDrawer() {
    // Its textures are the driver's first uploads (see Present).
    [[maybe_unused]] const IgnoreLeaksInScope driverAllocations;
    drawer_.emplace(window_.renderer, *fonts_, session_->DataDir(), session_->Looks());
}

// The pointers follow the window's size; while an ad is on screen the card takes them, the
// script's as well as the player's.
void WindowedRun::ConnectPointers() {
    Engine& engine = session_->GetEngine();
    feed_.emplace(session_->Input());
    sizes_ = FollowWindowSize(window_, engine, *feed_, WindowSizes{});
    if (AdNetwork* ads = engine.GetServices().ads) card_.emplace(*ads, engine.Extension<Screen>());
    if (ScriptRunner* script = session_->Script(); script && card_)
        script->SetPointerGate([this](PointerAction action, int pointerId, Vec2 position) {
            switch (action) {
                case PointerAction::Down: return card_->Down(pointerId, position);
                case PointerAction::Move: return card_->Move(pointerId, position);
                case PointerAction::Up: return card_->Up(pointerId, position);
                case PointerAction::Cancel: return false;
            }
            return false;
        });
}

// Hands every waiting event to the ad card, else the pointers, else the keys, else the
// lifecycle (a move or resize of the window is noted on the way). False when the app is to
// quit (the events after the quit are still handled).
bool WindowedRun::PollEvents() {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (card_ && CardTakes(*card_, event, sizes_)) continue;
        if (feed_->Handle(event)) continue;
        if (FeedSdlKey(event, session_->Input())) continue;
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_MOVED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            NoteWindowPlace(session_->GetEngine().GetServices().store);
        const LifecycleAction action = ClassifyLifecycleEvent(event);
        if (action == LifecycleAction::Quit) quit = true;
        Apply(action);
    }
    return !quit;
}

// Writes where the window stands to `store` when that changed since it was last noted (in
// memory: a move costs no disk); a maximised, full-screen or minimised window is not noted.
void WindowedRun::NoteWindowPlace(KeyValueStore* store) {
    if (store == nullptr) return;
    const std::optional<WindowPlace> place = OrdinaryPlace(window_);
    if (!place || noted_ == place) return;
    SaveWindowPlace(*store, *place);
    noted_ = place;
}

void WindowedRun::Apply(LifecycleAction action) {
    switch (lifecycle_.Apply(action)) {
        case LifecycleAction::Pause: Pause(); break;
        case LifecycleAction::Resume: Resume(); break;
        case LifecycleAction::Quit:
        case LifecycleAction::None: break;
    }
}

void WindowedRun::Pause() {
    feed_->CancelAll();  // a finger held while the app leaves never lifts for us
    if (card_) card_->CancelAll();
    session_->Pause();
}

void WindowedRun::Resume() {
    session_->Resume();
    last_ = SteadyClock::now();  // the time away is not played as frames
    behind_ = 0.0;
}

// Plays the frames real time owes the game since the last pass (none while paused, at most
// four after a stall). True once the run has played its last frame.
bool WindowedRun::StepFrames() {
    const auto now = SteadyClock::now();
    frameLength_ = 1.0 / session_->GetEngine().GetTime().TargetFrameRate();
    bool ended = session_->Ended();
    if (!lifecycle_.Paused() && !ended) {
        behind_ = std::min(behind_ + std::chrono::duration<double>(now - last_).count(), 4 * frameLength_);
        while (behind_ >= frameLength_ && !ended) {
            behind_ -= frameLength_;
            ended = session_->StepFrame();
        }
    }
    last_ = now;
    return ended;
}

// A card that comes up takes the pointers from the game: what the game holds is let go.
void WindowedRun::WatchAdCard() {
    if (!card_) return;
    const bool up = card_->Showing();
    if (up && !cardWasUp_) feed_->CancelAll();
    cardWasUp_ = up;
}

// Draws the frame (and the command line's shot of the first frame), shows it, and logs how long
// the start took after the first.
void WindowedRun::Present() {
    Screenshots& shots = session_->Shots();
    double drawn = 0;
    {
        // The graphics driver sets itself up for good at the first frame drawn and presented.
        std::optional<IgnoreLeaksInScope> driverAllocations;
        if (!presented_) driverAllocations.emplace();
        const auto drawing = SteadyClock::now();
        DrawAppFrame(window_.renderer, *drawer_, session_->GetEngine());
        shots.Write(window_.renderer, shots.DueAtDraw());
        SDL_RenderPresent(window_.renderer);
        drawn = SecondsSince(drawing);
        if (presented_) costs_.Add(drawn);  // the first frame also sets the driver up
    }
    if (!presented_) {
        presented_ = true;
        const StartTimes& start = session_->Times();
        // The first drawing includes painting the pictures it shows.
        spdlog::info(
            "[app] first frame after {:.3f} s (scene {:.3f} s, window {:.3f} s, fonts {:.3f} s, pictures {:.3f} s, "
            "drawn and shown in {:.3f} s)",
            SecondsSince(start.began), start.scene, start.window, start.fonts, start.pictures, drawn);
    }
    // The first frame painted only the pictures it shows; the rest are painted behind the frames.
    drawer_->PaintAhead();
}

void WindowedRun::LogCosts() const {
    if (costs_.frames == 0) return;
    spdlog::info("[app] {} frames drawn after the first, {:.2f} ms each on average, the slowest {:.2f} ms",
                 costs_.frames, costs_.MeanMs(), 1000.0 * costs_.slowest);
}

// Sleeps most of the time to the next frame (a little less, so the frame is not missed); paused,
// a fixed short while.
void WindowedRun::Wait() const {
    if (lifecycle_.Paused()) {
        SDL_Delay(20);
    } else if (behind_ < frameLength_) {
        SDL_Delay(static_cast<Uint32>((frameLength_ - behind_) * 1000.0 * 0.9));
    }
}

}  // namespace engine
