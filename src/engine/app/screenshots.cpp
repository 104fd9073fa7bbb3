/*
 * Works out when each screenshot of a run falls due, writes the due ones from the renderer and
 * counts the results for the summary. The command line's shot is handed out once, by DueAfterFrame
 * or, in a window without --at, by DueAtDraw; the constructor picks the route and taken_ closes
 * both. The caller passes the requests to Write, or to Fail when it cannot draw, and calls
 * CheckTaken after the run.
 */
#include "engine/app/screenshots.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/app/options.h"
#include "engine/app/program_name.h"
#include "engine/core/engine.h"
#include "engine/input/script.h"
#include "engine/render/png.h"

namespace engine {

Screenshots::Screenshots(const AppOptions& options, ScriptRunner* script) : script_(script) {
    if (!options.screenshotPath) return;
    file_ = *options.screenshotPath;
    at_ = options.screenshotAt;
    atFirstDraw_ = !options.headless && !at_;
}

std::vector<ShotRequest> Screenshots::DueAfterFrame(const Engine& engine, RunEnd end) {
    std::vector<ShotRequest> due;
    if (file_ && !taken_ && !atFirstDraw_) {
        // With --at 2, the first frame at or past 2 s takes the shot, and so does a planned end
        // before it; an early stop does not, and CheckTaken then reports it.
        const bool reached = at_ ? engine.GetTime().UnscaledTicks() >= SecondsToTicks(*at_) || end == RunEnd::Planned
                                 : end != RunEnd::No;
        if (reached) {
            due.push_back(ShotRequest{*file_, "--screenshot"});
            // Set when the shot is handed out, not when it is written: a failed write is not tried
            // again, and CheckTaken does not count it a second time.
            taken_ = true;
        }
    }
    if (script_)
        for (ScriptScreenshot& shot : script_->TakeDueScreenshots())
            due.push_back(ShotRequest{std::move(shot.file), std::move(shot.where)});
    return due;
}

std::vector<ShotRequest> Screenshots::DueAtDraw() {
    if (!file_ || taken_ || !atFirstDraw_) return {};
    taken_ = true;
    return {ShotRequest{*file_, "--screenshot"}};
}

void Screenshots::Write(SDL_Renderer* renderer, const std::vector<ShotRequest>& due) {
    for (const ShotRequest& shot : due) {
        std::string error;
        if (!SaveScreenshot(renderer, shot.file, error)) {
            Fail(shot, error);
            continue;
        }
        spdlog::info("[app] screenshot written to {} ({})", shot.file.string(), shot.who);
        // The text of who alone tells the two counts apart, so it must match what the Due methods
        // put there.
        if (shot.who == "--screenshot") {
            commandLineWritten_ = true;
        } else {
            ++scriptWritten_;
        }
    }
}

void Screenshots::Fail(const std::vector<ShotRequest>& due, const std::string& why) {
    for (const ShotRequest& shot : due) Fail(shot, why);
}

void Screenshots::CheckTaken(const Engine& engine) {
    if (!file_ || taken_) return;
    ++failures_;
    TellProblem(fmt::format("the run ended after {:.2f} s of game time, before the screenshot's time (--at {:g}): {} was "
                            "not written",
                            engine.GetTime().UnscaledTimeSinceStart(), at_.value_or(0.0), file_->string()));
}

std::string Screenshots::SummaryWords() const {
    std::vector<std::string> words;
    if (commandLineWritten_) words.push_back("screenshot written to " + file_->string());
    if (scriptWritten_ > 0)
        words.push_back(fmt::format("{} screenshot{} of the script written", scriptWritten_, scriptWritten_ == 1 ? "" : "s"));
    if (failures_ > 0) words.push_back(fmt::format("{} screenshot{} NOT written", failures_, failures_ == 1 ? "" : "s"));
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : ", ") + w;
    return line;
}

void Screenshots::Fail(const ShotRequest& shot, const std::string& why) {
    ++failures_;
    TellProblem("cannot write the screenshot " + shot.file.string() + " (" + shot.who + "): " + why);
}

}  // namespace engine
