#pragma once
// One copy of the game per save: a lock the operating system holds for this process on a file
// beside the save ("<save>.lock", flock), taken before the save is opened and held until the
// process lets go of it or ends. Because the OS drops the lock when the process dies, however it
// dies, a crash or a kill never leaves a save locked. The lock file itself holds nothing and may
// stay on disk.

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

    // Tries once, without waiting, to take the lock of the save at `save` (its folder is made
    // when missing). `outcome` says how it went; `error` says why when it is Unavailable. The
    // lock is held while the returned object lives (nothing unless Taken).
    static std::optional<SaveLock> Take(const std::filesystem::path& save, Outcome& outcome, std::string& error);

    // The lock file of the save at `save`: "<save>.lock".
    static std::filesystem::path LockFileOf(const std::filesystem::path& save);

    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    // Lets go of the lock.
    ~SaveLock();

private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
