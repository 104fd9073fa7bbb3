#pragma once
// The request to quit that the signals which end a program make (SIGINT, SIGTERM, SIGHUP: the
// terminal closed, SIGXFSZ: a file grew past the size limit) and RequestQuit (app.h). It is
// watched from the moment a run begins, so a signal during start-up is kept and the run goes
// straight to its quit step (which saves) once the save is open and the first scene loaded.
// SIGPIPE is ignored: a write to a closed pipe (the log's reader gone) fails as any write fails,
// and the game plays on.

namespace engine {

// Installs the handlers of SIGINT, SIGTERM, SIGHUP and SIGXFSZ, ignores SIGPIPE, and forgets any
// earlier request. A run calls it before it reads or opens anything.
void WatchForQuit();
// True once a quit was asked for since WatchForQuit; safe to call at any time.
[[nodiscard]] bool QuitRequested();

}  // namespace engine
