#include "engine/app/run_session.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "engine/app/exit_codes.h"
#include "engine/app/interface_dump.h"
#include "engine/app/program_name.h"
#include "engine/app/quit_request.h"
#include "engine/app/run_mode.h"
#include "engine/app/run_plan.h"
#include "engine/app/run_services.h"

namespace engine {

namespace {

// Frames a run plays before it quits by itself (--seconds at the target frame rate), if it does.
std::optional<std::int64_t> EndFrames(const AppOptions& options, int frameRate) {
    const std::optional<double> end = options.EndSeconds();
    if (!end) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(*end * frameRate));
}

}  // namespace

RunSession::RunSession(RunPlan& plan, RunServices& run, const GameHooks& game, GameNames names, StartTimes start)
    : plan_(plan),
      run_(run),
      game_(game),
      names_(std::move(names)),
      start_(start),
      saves_(engine_, run, plan.savePath, plan.settings.save.autosaveInterval, !plan.options.headless),
      systems_(engine_, run.gameClock, *run.ads, std::move(plan.script)),
      shots_(plan.options, systems_.Script()) {
    FillServices(engine_.GetServices(), run, plan.settings);
    // Every save step ends here: the way of running's own rows, then one send and one flush,
    // then the way's copy of the flushed save to lasting storage.
    engine_.SetAfterSaveStep([this] {
        if (mode_ != nullptr) mode_->WriteSave(*run_.store);
        saves_.AfterSaveStep();
        if (mode_ != nullptr) mode_->SaveFlushed();
    });
}

const AppOptions& RunSession::Options() const { return plan_.options; }

int RunSession::Play(RunMode& mode) {
    mode_ = &mode;
    int code = Start();
    if (code == kExitOk) code = mode.Run(*this);
    mode_ = nullptr;
    return code;
}

int RunSession::Start() {
    mode_->Prepare(engine_);
    if (game_.prepareRun) {
        if (const std::string problem = game_.prepareRun(engine_, systems_.Input()); !problem.empty()) {
            TellProblem(problem);
            return kExitUsage;
        }
    }
    const auto began = SteadyClock::now();
    if (game_.registerScenes) game_.registerScenes(engine_);
    if (!engine_.LoadScene(game_.firstScene)) {
        TellProblem("the game has no scene named \"" + game_.firstScene + "\"");
        return kExitFailed;
    }
    start_.scene = SecondsSince(began);
    saves_.Begin();
    if (game_.registerLooks) game_.registerLooks(looks_);
    endFrames_ = EndFrames(plan_.options, engine_.GetTime().TargetFrameRate());
    return kExitOk;
}

bool RunSession::StepFrame() {
    engine_.RunFrame();
    ++framesRun_;
    const bool ended = Ended();
    TakeShots(shots_.DueAfterFrame(engine_, ended ? RunEnd::Planned : RunEnd::No));
    // The last frame's save is the quit step's.
    if (!ended) saves_.AfterFrame();
    return ended;
}

bool RunSession::ShouldStop() const { return QuitRequested() || Ended(); }

void RunSession::ShootRunEnd() {
    if (framesRun_ == 0 || !Ended()) TakeShots(shots_.DueAfterFrame(engine_, Ended() ? RunEnd::Planned : RunEnd::Early));
}

void RunSession::Pause() {
    saves_.Step("pause", [this] { engine_.AppPause(true); });
}

void RunSession::Resume() { engine_.AppPause(false); }

int RunSession::Finish() {
    if (finished_) return *finished_;
    // A shot that failed does not cost the player the session: the quit step saves first.
    saves_.Step("quit", [this] { engine_.AppQuit(); });
    shots_.CheckTaken(engine_);
    const InterfaceDump dump = DumpInterface(engine_, plan_.options);
    saves_.TellIfUnsaved();
    // A reader of stdout that went away (SIGPIPE is ignored, quit_request.h) fails the summary as
    // any write fails: told on stderr; the game is saved all the same.
    if (plan_.options.headless && (std::puts(SummaryLine(dump).c_str()) < 0 || std::fflush(stdout) != 0))
        TellProblem(std::string("the summary could not be written to stdout: ") + std::strerror(errno));
    finished_ = saves_.LastFailed() ? kExitUnsaved : shots_.Failed() || dump.failed ? kExitFailed : kExitOk;
    return *finished_;
}

void RunSession::TakeShots(const std::vector<ShotRequest>& due) {
    if (!due.empty()) mode_->TakeShots(shots_, due);
}

std::string RunSession::SummaryLine(const InterfaceDump& dump) {
    std::string line = fmt::format("{}: played {} frames ({:.2f} s of game time) in {:.3f} s, seed {}; scene {}, {} objects; ",
                                   names_.program, framesRun_, engine_.GetTime().TimeSinceStart(), SecondsSince(began_),
                                   plan_.seed, engine_.ActiveSceneName(), engine_.ObjectCount());
    line += saves_.SummaryWords();
    if (game_.summary) {
        const std::string words = game_.summary(engine_);
        if (!words.empty()) line += "; " + words;
    }
    if (const std::string words = shots_.SummaryWords(); !words.empty()) line += "; " + words;
    if (const std::string words = dump.SummaryWords(); !words.empty()) line += "; " + words;
    return line;
}

}  // namespace engine
