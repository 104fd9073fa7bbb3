#include "engine/app/quit_request.h"

#include <csignal>

#include "engine/app/app.h"

namespace engine {

namespace {

volatile std::sig_atomic_t gQuitRequested = 0;

extern "C" void OnQuitSignal(int) { gQuitRequested = 1; }

}  // namespace

void WatchForQuit() {
    gQuitRequested = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Each of these would end the program at once, without its quit step: the save made since
    // the last one would be lost. SIGXFSZ comes with a write that then fails with EFBIG, which
    // the writer tells as any failed write.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) sigaction(signal, &action, nullptr);
    // Nothing is lost by a reader that went away: the write fails with EPIPE and is told (or, for
    // the log, dropped), and the run goes on to its quit step.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool QuitRequested() { return gQuitRequested != 0; }

void RequestQuit() { gQuitRequested = 1; }

}  // namespace engine
