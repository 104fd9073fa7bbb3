#pragma once
// The request to quit that SIGINT and SIGTERM make (and RequestQuit, app.h). It is watched from
// the moment a run begins, so a termination during start-up is kept and the run goes straight to
// its quit step (which saves) once the save is open and the first scene loaded.

namespace engine {

// Installs the handlers of SIGINT and SIGTERM and forgets any earlier request. A run calls it
// before it reads or opens anything.
void WatchForQuit();
// True once a quit was asked for since WatchForQuit; safe to call at any time.
[[nodiscard]] bool QuitRequested();

}  // namespace engine
