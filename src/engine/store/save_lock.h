#pragma once
// One copy of the game per save: locks the operating system holds for this process, taken before
// the save is opened and held until the process lets go of them or ends. Because the OS drops a
// lock when the process dies, however it dies, a crash or a kill never leaves a save locked.
//
// Two locks, so that no other name of the same save gets past them:
// - the save's name, once its links are followed: an exclusive flock on "<save>.lock" beside the
//   file the name leads to, so a symbolic link to the save (or to its folder) finds the same
//   lock. It also covers the moment the store replaces the file (a damaged save set aside, its
//   last-good copy renamed into its place). The lock file holds nothing and may stay on disk.
// - the save file itself: a lock on one byte of the open file, far from the bytes SQLite locks
//   (an open-file-description lock, or flock where there is none), so a hard link, another name
//   of the very same file, finds it taken.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SaveLock {
public:
    enum class Outcome {
        Taken,       // this process holds the save
        InUse,       // another process holds it: do not open the save
        Unavailable  // no lock file can be made here (a read-only place): the save cannot be written either
    };

    // Tries once, without waiting, to take the locks of the save at `save` (its folder is made
    // when missing): the file's own first, so a copy that finds it taken leaves no lock file
    // behind. `outcome` says how it went; `error` says why when it is Unavailable. The locks are
    // held while the returned object lives (nothing unless Taken).
    static std::optional<SaveLock> Take(const std::filesystem::path& save, Outcome& outcome, std::string& error);

    // After the store has opened the save, which may have made it (a new game) or put another file
    // in its place (a restored copy): locks the file now at the save's name too, and keeps it
    // open until the lock goes. Taken, or InUse when another copy reached that file under another
    // name in the meantime. A file that cannot be opened for writing is not locked (nor can any
    // copy write it): Taken.
    Outcome HoldFile();

    // The lock file of the save at `save`: "<save>.lock", beside the file its links lead to.
    static std::filesystem::path LockFileOf(const std::filesystem::path& save);

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    // Lets go of both locks.
    ~SaveLock();

private:
    SaveLock(std::filesystem::path file, int nameFd, int fileFd);

    std::filesystem::path file_;  // the save, its links followed
    int nameFd_ = -1;             // the flock on "<save>.lock"
    int fileFd_ = -1;             // the lock on the save file itself, when it existed and could be opened
};

}  // namespace engine
