#include "engine/store/save_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

std::filesystem::path SaveLock::LockFileOf(const std::filesystem::path& save) {
    std::filesystem::path lock = save;
    lock += ".lock";
    return lock;
}

std::optional<SaveLock> SaveLock::Take(const std::filesystem::path& save, Outcome& outcome, std::string& error) {
    const std::filesystem::path file = LockFileOf(save);
    if (const std::filesystem::path folder = file.parent_path(); !folder.empty()) {
        std::error_code ignored;  // a folder that cannot be made shows as the open's error below
        std::filesystem::create_directories(folder, ignored);
    }
    // Close-on-exec: a program this one starts (a sweep's runs) must not inherit the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        error = "cannot make " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            outcome = Outcome::InUse;
            return std::nullopt;
        }
        outcome = Outcome::Unavailable;
        error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return std::nullopt;
    }
    outcome = Outcome::Taken;
    return SaveLock(fd);
}

SaveLock::SaveLock(SaveLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the flock
}

}  // namespace engine
