#include "engine/app/run_services.h"

#include <spdlog/spdlog.h>

#include "engine/app/program_name.h"
#include "engine/app/run_plan.h"
#include "engine/core/services.h"
#include "engine/store/analytics_choice.h"

namespace engine {

namespace {

constexpr std::size_t kHeadlessPulsesKept = 4096;

TestAdNetworkDef AdNetworkDefFrom(const AdSettings& ads, bool headless) {
    TestAdNetworkDef def;
    def.initDelay = ads.initDelay;
    def.fillRate = ads.fillRate;
    def.loadLatency = ads.loadLatency;
    def.rewardedLength = ads.rewardedLength;
    def.interstitialLength = ads.interstitialLength;
    def.failNextLoads = ads.failLoads;
    def.displayFails = ads.displayFails;
    def.closeBeforeReward = ads.closeBeforeReward;
    def.closeWhenDone = headless;  // in a window the player closes the card
    return def;
}

// A headless run plays far faster than real time, so it keeps the time it plays: from --now (or
// the real moment) on, moved by the frames. A window reads the system clock.
void ChooseClock(RunServices& run, const AppOptions& options) {
    if (!options.headless) {
        run.clock = std::make_unique<SystemClock>();
        return;
    }
    auto clock = std::make_unique<GameClock>(options.now.value_or(SystemClock().Now()));
    run.gameClock = clock.get();
    run.clock = std::move(clock);
}

void TellInUse(const std::string& savePath) {
    TellProblem("the save " + savePath + " is in use by another copy of the game; close that copy first");
}

// Takes the save's lock for this process: false, told on stderr, when another copy of the game
// holds it. A place where no lock can be made is told and let pass: the save cannot be written
// there either, and the store says so.
bool LockSave(RunServices& run, const std::string& savePath) {
    SaveLock::Outcome outcome = SaveLock::Outcome::Taken;
    std::string error;
    run.saveLock = SaveLock::Take(savePath, outcome, error);
    switch (outcome) {
        case SaveLock::Outcome::Taken: return true;
        case SaveLock::Outcome::InUse: TellInUse(savePath); return false;
        case SaveLock::Outcome::Unavailable:
            spdlog::warn("[app] the save {} is not locked against a second copy ({})", savePath, error);
            return true;
    }
    return true;
}

}  // namespace

bool OpenSave(RunServices& run, const std::string& savePath) {
    if (!LockSave(run, savePath)) return false;
    // A damaged save set aside and the last-good copy are files on this machine: the machine's
    // time names and spaces them.
    run.store = SqliteStore::Open(savePath, run.machineClock);
    // The open may have made the file or put a restored copy in its place: that file is locked too.
    if (run.saveLock && run.saveLock->HoldFile() == SaveLock::Outcome::InUse) {
        run.store.reset();
        TellInUse(savePath);
        return false;
    }
    if (!run.store->CanSave()) TellProblem("cannot save to " + savePath + ": this session's progress will not be kept");
    return true;
}

bool OpenEventTrace(RunServices& run, const RunPlan& plan) {
    if (!plan.options.traceEventsPath) return true;
    std::string error;
    run.eventTrace = JsonLinesEventTrace::Open(*plan.options.traceEventsPath, error);
    if (!run.eventTrace) TellProblem("--trace-events: " + error);
    return run.eventTrace != nullptr;
}

bool OpenServices(RunServices& run, const RunPlan& plan) {
    ChooseClock(run, plan.options);
    if (!OpenSave(run, plan.savePath)) return false;
    run.random = std::make_unique<SeededRandom>(plan.seed);
    run.adRandom = std::make_unique<SeededRandom>(plan.seed ^ 0x9E37'79B9'7F4A'7C15ull);
    run.analytics = std::make_unique<JsonLinesAnalytics>(plan.analyticsPath, *run.clock);
    // Before the first scene, so a player who said no is never reported, not even at the start.
    run.analytics->SetCollecting(ReadAnalyticsChoice(*run.store));
    run.ads = std::make_unique<TestAdNetwork>(AdNetworkDefFrom(plan.settings.ads, plan.options.headless), *run.adRandom);
    // Headless runs have no device to feel or hear: the pulses are kept (the newest few
    // thousand), the sounds played silently.
    if (plan.options.headless) {
        run.haptics = std::make_unique<RecordingHaptics>(kHeadlessPulsesKept);
        run.audio = std::make_unique<SilentAudio>();
        run.clipboard = std::make_unique<MemoryClipboard>();  // a headless run leaves the system's alone
    } else {
        run.haptics = std::make_unique<SdlRumbleHaptics>();
        run.audio = std::make_unique<SdlMixerAudio>();
        run.clipboard = std::make_unique<SdlClipboard>();
    }
    return true;
}

void FillServices(Services& services, RunServices& run, const Settings& settings) {
    services.store = run.store.get();
    services.analytics = run.analytics.get();
    services.clock = run.clock.get();
    services.random = run.random.get();
    services.ads = run.ads.get();
    services.haptics = run.haptics.get();
    services.audio = run.audio.get();
    services.network = &run.network;
    services.clipboard = run.clipboard.get();
    services.eventTrace = run.eventTrace.get();
    services.settings = &settings;
}

}  // namespace engine
