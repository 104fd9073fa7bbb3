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
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool QuitRequested() { return gQuitRequested != 0; }

void RequestQuit() { gQuitRequested = 1; }

}  // namespace engine
