#pragma once
// Every outside party of one run, real implementations, opened in one place for every way of
// running: the clock, the save (after its lock), the random numbers, analytics, ads, haptics,
// sound, the clipboard and the network. This is where a service of a run goes: a member of
// RunServices, opened in OpenServices (from the plan's options and settings), handed to the engine
// in FillServices.

#include <memory>
#include <optional>
#include <string>

#include "engine/ads/test_ad_network.h"
#include "engine/services/analytics.h"
#include "engine/services/audio.h"
#include "engine/services/clipboard.h"
#include "engine/services/clock.h"
#include "engine/services/event_trace.h"
#include "engine/services/haptics.h"
#include "engine/services/network.h"
#include "engine/services/random.h"
#include "engine/store/save_lock.h"
#include "engine/store/sqlite_store.h"

namespace engine {

struct RunPlan;
struct Services;
struct Settings;

struct RunServices {
    SystemClock machineClock;          // the machine's own time: names and spaces the save's spare files
    std::unique_ptr<WallClock> clock;  // the one every service reads
    GameClock* gameClock = nullptr;    // the same clock when the run keeps its own time (headless)
    std::unique_ptr<SeededRandom> random;
    std::unique_ptr<SeededRandom> adRandom;  // its own stream, so ads never shift the game's numbers
    std::optional<SaveLock> saveLock;        // held while the store is open (made before it, let go after it)
    std::unique_ptr<SqliteStore> store;
    std::unique_ptr<JsonLinesAnalytics> analytics;
    std::unique_ptr<TestAdNetwork> ads;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Clipboard> clipboard;
    OsNetworkReachability network;
    std::unique_ptr<JsonLinesEventTrace> eventTrace;  // --trace-events: the bus's raises, or none
};

// Opens the event trace the plan asks for (--trace-events), before anything else of the run, so
// a file that cannot be written stops the run before the save is touched. False, told on stderr,
// when it cannot be opened; true when it is open or none is asked for.
bool OpenEventTrace(RunServices& run, const RunPlan& plan);

// Opens the save at `savePath` into `run.store`, as every run and the save's commands do, after
// taking its lock; a save that cannot be written is told, and the run goes on without it. False
// (told on stderr) when another copy of the game has the save: nothing is opened then.
bool OpenSave(RunServices& run, const std::string& savePath);

// Opens every outside party of the planned run: the run's clock (a window's is the system's; a
// headless run keeps the time it plays, from --now or the real moment), the save (OpenSave), then
// the rest. False (told on stderr) when another copy of the game has the save: nothing is opened
// then.
bool OpenServices(RunServices& run, const RunPlan& plan);

// Points the engine's service entries (`services`) at `run`'s and at `settings`; both must
// outlive the engine's use of them.
void FillServices(Services& services, RunServices& run, const Settings& settings);

}  // namespace engine
