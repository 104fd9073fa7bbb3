#include "engine/store/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// The byte just below the gigabyte where SQLite's own locks begin (its pending byte, then its
// reserved and shared bytes), so the game's lock never meets SQLite's, in this process or another.
constexpr off_t kFileLockByte = 0x3FFF'FFFF;

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// `save` with every symbolic link on its way followed, its folders' and its own, even one that
// leads to a file not made yet.
std::filesystem::path Followed(const std::filesystem::path& save) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(save, ec);
    if (ec) return save;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        if (std::filesystem::path folder = std::filesystem::weakly_canonical(path.parent_path(), ec); !ec) {
            path = folder / path.filename();
        }
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) return path;
        const std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

enum class Attempt { Taken, Held, Failed };

Attempt Flock(int fd) {
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return Attempt::Taken;
    return errno == EWOULDBLOCK ? Attempt::Held : Attempt::Failed;
}

// An open-file-description lock belongs to the open file, as a flock does, so SQLite's locks and
// closes in this process never touch it; unlike a flock it also works on a network file system.
Attempt LockByte(int fd) {
#ifdef F_OFD_SETLK
    struct flock byte {};
    byte.l_type = F_WRLCK;
    byte.l_whence = SEEK_SET;
    byte.l_start = kFileLockByte;
    byte.l_len = 1;
    int rc = 0;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &byte);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return Attempt::Taken;
    if (errno == EAGAIN || errno == EACCES) return Attempt::Held;
    if (errno != EINVAL) return Attempt::Failed;  // EINVAL: a kernel without them
#endif
    return Flock(fd);
}

// The regular file at `file`, opened for writing without making it; -1 when there is none, it
// is something else, or it may not be written.
int OpenSaveFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when `fd` is open on the file now at `file`.
bool IsFileAt(int fd, const std::filesystem::path& file) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(file.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

SaveLock::SaveLock(std::filesystem::path file, int nameFd, int fileFd)
    : file_(std::move(file)), nameFd_(nameFd), fileFd_(fileFd) {}

std::filesystem::path SaveLock::LockFileOf(const std::filesystem::path& save) {
    std::filesystem::path lock = Followed(save);
    lock += ".lock";
    return lock;
}

std::optional<SaveLock> SaveLock::Take(const std::filesystem::path& save, Outcome& outcome, std::string& error) {
    if (const std::filesystem::path folder = save.parent_path(); !folder.empty()) {
        std::error_code ignored;  // a folder that cannot be made shows as the open's error below
        std::filesystem::create_directories(folder, ignored);
    }
    std::filesystem::path file = Followed(save);
    // Close-on-exec on both: a program this one starts (a sweep's runs) must not inherit a lock.
    int fileFd = OpenSaveFile(file);
    if (fileFd >= 0) {
        const Attempt attempt = LockByte(fileFd);
        if (attempt != Attempt::Taken) {
            ::close(fileFd);
            fileFd = -1;
        }
        if (attempt == Attempt::Held) {
            outcome = Outcome::InUse;
            return std::nullopt;
        }
    }
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    const int nameFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (nameFd < 0) {
        const int why = errno;
        if (fileFd >= 0) ::close(fileFd);
        outcome = Outcome::Unavailable;
        error = "cannot make " + lockFile.string() + ": " + std::strerror(why);
        return std::nullopt;
    }
    const Attempt attempt = Flock(nameFd);
    if (attempt != Attempt::Taken) {
        const int why = errno;
        ::close(nameFd);
        if (fileFd >= 0) ::close(fileFd);
        if (attempt == Attempt::Held) {
            outcome = Outcome::InUse;
            return std::nullopt;
        }
        outcome = Outcome::Unavailable;
        error = "cannot lock " + lockFile.string() + ": " + std::strerror(why);
        return std::nullopt;
    }
    outcome = Outcome::Taken;
    return SaveLock(std::move(file), nameFd, fileFd);
}

SaveLock::Outcome SaveLock::HoldFile() {
    if (fileFd_ >= 0 && IsFileAt(fileFd_, file_)) return Outcome::Taken;
    // The store has this file open now: closing any other descriptor of it would drop SQLite's
    // own locks on it (a POSIX rule), so the one opened here stays open, locked or not, until the
    // lock goes, after the store.
    const int fd = OpenSaveFile(file_);
    if (fd < 0) return Outcome::Taken;
    const Attempt attempt = LockByte(fd);
    if (fileFd_ >= 0) ::close(fileFd_);  // the file that was set aside: no longer the save
    fileFd_ = fd;
    return attempt == Attempt::Held ? Outcome::InUse : Outcome::Taken;
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : file_(std::move(other.file_)), nameFd_(std::exchange(other.nameFd_, -1)), fileFd_(std::exchange(other.fileFd_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (nameFd_ >= 0) ::close(nameFd_);
        if (fileFd_ >= 0) ::close(fileFd_);
        file_ = std::move(other.file_);
        nameFd_ = std::exchange(other.nameFd_, -1);
        fileFd_ = std::exchange(other.fileFd_, -1);
    }
    return *this;
}

SaveLock::~SaveLock() {
    // Closing the only descriptors lets go of the locks.
    if (fileFd_ >= 0) ::close(fileFd_);
    if (nameFd_ >= 0) ::close(nameFd_);
}

}  // namespace engine
