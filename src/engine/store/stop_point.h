#pragma once
// A test hook of the save: the crash tests stop the game at a chosen point of a save (inside a
// flush, between the renames of a damaged file, before the last-good copy is renamed) and kill it
// there. With BEAMFALL_STOP_AT=NAME:N in the environment, the Nth time the process passes the
// point NAME it stops itself with SIGSTOP (":N" may be left out for the first time); the test
// sees it stopped and sends SIGKILL. Without the variable a point costs one getenv.
//
// The points: "flush-written" (every row of a flush written, before COMMIT), "flush-committed"
// (after COMMIT, before Flush returns), "last-good-written" (the copy made, before its rename),
// "set-aside-linked" (a damaged set has its new names, the old ones are not yet removed).

#include <string_view>

namespace engine {

// Passes the stop point `name` (see above).
void StopPoint(std::string_view name);

}  // namespace engine
