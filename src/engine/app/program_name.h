#pragma once
// The program's name in what it tells the player ("beamfall: cannot open a window ..."), the way
// command-line tools begin their messages. The name is the game's (GameNames::program): RunApp
// names the program once a run, before it says anything.

#include <string>
#include <string_view>

namespace engine {

// Names the program for every later message; an empty name stays as the one before.
void NameProgram(std::string_view name);
// The name given last ("beamfall"); empty before the first NameProgram.
[[nodiscard]] const std::string& ProgramName();
// Writes "NAME: " + `text` and a line end to stderr, at once.
void TellProblem(std::string_view text);

}  // namespace engine
