#pragma once
// The exit codes of the program (docs/command-line.md tells when each is given).

namespace engine {

inline constexpr int kExitOk = 0;          // a normal quit (or --help)
inline constexpr int kExitFailed = 1;      // no window or font; after the quit step, a screenshot or the interface dump not written
inline constexpr int kExitUsage = 2;       // a bad command line, script or config file: nothing was played
inline constexpr int kExitUnsaved = 3;     // the run's last save, the quit step's, failed (another process held the file, the disk was full or failing, from the start too); not for a save that could never be written
inline constexpr int kExitSaveInUse = 4;   // another copy of the game has the save open: nothing was played or saved
inline constexpr int kExitNoDataDir = 5;   // the game's data folder is missing: nothing was read, played or written

}  // namespace engine
