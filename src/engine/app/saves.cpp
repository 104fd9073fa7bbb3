/*
 * Decides when a running game is saved and keeps track of whether saving works. Step runs an
 * engine call; the engine's after-save hook, set by RunSession, calls AfterSaveStep, which flushes
 * the store and passes the result to Note. So ok_ and the store's commit count are up to date when
 * Step looks at them. Note turns changes into log lines and, in a window, the banner.
 */
#include "engine/app/saves.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/app/program_name.h"
#include "engine/app/run_services.h"
#include "engine/app/save_failure_banner.h"
#include "engine/core/engine.h"
#include "engine/store/save_request.h"

namespace engine {

namespace {

constexpr const char* kBannerName = "SaveFailureBanner";

}  // namespace

Saves::Saves(Engine& engine, RunServices& run, const std::string& savePath, double interval, bool window)
    : engine_(engine), run_(run), savePath_(savePath), timer_(interval), window_(window) {}

void Saves::Begin() {
    if (!run_.store->CanSave()) {
        // Told on stderr and in the log at the open; the player of a window sees it here.
        if (window_) ShowBanner(SaveFailureBanner::kNotKeptText);
    } else if (run_.store->Waiting()) {
        // Counts as a failed save from the start, until a flush succeeds.
        Note(false);
    }
}

void Saves::AfterSaveStep() {
    // Comes before the CanSave test, so analytics are sent even when the save cannot be written.
    run_.analytics->SendNow();
    // A save that can never be written was told at the start; it has nothing to try again.
    if (run_.store->CanSave()) Note(run_.store->Flush());
}

void Saves::Step(const char* what, const std::function<void()>& step) {
    const std::uint64_t before = run_.store->Commits();
    step();
    // Restarted after a failed save as well, so the autosave interval counts from the last
    // attempt, whatever caused it.
    timer_.Restart(Now());
    // ok_ alone is not enough: it stays true from an earlier save when this step committed
    // nothing.
    if (ok_ && run_.store->Commits() > before) {
        lastSaved_ = run_.clock->Now();
        spdlog::info("[app] saved at {} ({})", FormatDateTime(*lastSaved_), what);
    }
}

void Saves::AfterFrame() {
    // The request is taken even if no save follows, so it does not linger. A request on a frame
    // where the autosave is due gives one save, logged under the request's reason.
    std::optional<std::string> why = engine_.Extension<SaveRequest>().Take();
    if (!why && timer_.Due(Now())) why = "autosave";
    if (!why || !run_.store->CanSave()) return;  // a save that cannot be written was told at the start
    Step(why->c_str(), [this] { engine_.Save(); });
}

// False for a store that cannot be written at all; SummaryWords words that case separately.
bool Saves::LastFailed() const { return run_.store->CanSave() && !ok_; }

void Saves::TellIfUnsaved() const {
    if (!LastFailed()) return;
    TellProblem("the game could not be saved to " + savePath_ + ": " + run_.store->LastError() + "; " + SinceWords());
}

std::string Saves::SummaryWords() const {
    if (!run_.store->CanSave()) return "NOT saved (the save file could not be written)";
    if (!ok_) return fmt::format("NOT saved: the last save to {} failed ({}); {}", savePath_, run_.store->LastError(), SinceWords());
    return "saved to " + savePath_;
}

// Headless, autosaves follow game time, so they do not depend on how fast the frames are played.
double Saves::Now() const {
    if (!window_) return engine_.GetTime().UnscaledTimeSinceStart();
    return SecondsSince(began_);
}

std::string Saves::SinceWords() const {
    return lastSaved_ ? "the file holds the game as saved at " + FormatDateTime(*lastSaved_)
                      : "the file holds the game as it was when this run began";
}

void Saves::Note(bool ok) {
    const bool trying = run_.store->CanSave();  // false once the store gave up on its file (it said why)
    // Only a change is logged: three failed flushes in a row give one warning.
    if (ok != ok_) {
        ok_ = ok;
        if (ok) {
            spdlog::info("[app] saving works again");
        } else if (trying) {
            spdlog::warn("[app] the game could not be saved ({}); it tries again at the next save", run_.store->LastError());
        }
    }
    // Set on every call, since the words can go from trying to not kept while ok_ stays false.
    if (window_) ShowBanner(ok ? nullptr : trying ? SaveFailureBanner::kTryingText : SaveFailureBanner::kNotKeptText);
}

void Saves::ShowBanner(const char* text) {
    GameObject* object = engine_.Find(kBannerName);
    if (object == nullptr && text == nullptr) return;
    if (object == nullptr) {
        object = &engine_.CreateObject(kBannerName);
        object->MarkSurviveSceneLoads();
        object->AddComponent<SaveFailureBanner>();
    }
    // Only the pointer is kept, so the text must outlive the banner; null hides it and leaves the
    // object for next time.
    object->GetComponent<SaveFailureBanner>()->text = text;
}

}  // namespace engine
