#include "engine/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/files/file_target.h"

namespace engine {

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Makes `part` new and opens it for writing. A regular file of that name is what a killed run
// leaves: it is removed first. O_EXCL with O_CREAT never follows a link, so a link or anything
// else planted under that name stops the write instead of being written through.
int CreatePart(const std::filesystem::path& part, std::string& error) {
    const TargetKind there = KindAt(part);
    if (there == TargetKind::kRegular) {
        ::unlink(part.c_str());
    } else if (there != TargetKind::kNothing) {
        error = part.string() + " is in the way (it is not a regular file): remove it, or name another file";
        return -1;
    }
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) error = errno == EEXIST ? part.string() + " is in the way: remove it, or name another file" : Reason(errno);
    return fd;
}

// The folder's own entry is synced too, so the rename itself survives a power cut. Some file
// systems cannot sync a folder; the file's own bytes are already on the disk then.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path file, std::filesystem::path part, std::FILE* stream)
    : file_(std::move(file)), part_(std::move(part)), stream_(stream) {}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() {
    if (stream_ == nullptr) return;
    std::fclose(stream_);
    stream_ = nullptr;
    ::unlink(part_.c_str());
}

std::unique_ptr<FileReplacement> FileReplacement::Begin(const std::filesystem::path& file, std::string& error) {
    if (auto problem = OutputTargetProblem(file)) {
        error = *problem;
        return nullptr;
    }
    std::filesystem::path part = file;
    part += ".part";
    const int fd = CreatePart(part, error);
    if (fd < 0) return nullptr;
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        error = Reason(errno);
        ::close(fd);
        ::unlink(part.c_str());
        return nullptr;
    }
    return std::unique_ptr<FileReplacement>(new FileReplacement(file, std::move(part), stream));
}

bool FileReplacement::Write(std::string_view bytes) {
    if (stream_ == nullptr || writeErrno_ != 0) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return true;
    writeErrno_ = errno != 0 ? errno : EIO;
    return false;
}

bool FileReplacement::Commit(std::string& error) {
    if (stream_ == nullptr) {
        error = "the file was already put in place or given up";
        return false;
    }
    const int fd = ::fileno(stream_);
    int failed = writeErrno_;
    if (failed == 0 && (std::fflush(stream_) != 0 || std::ferror(stream_))) failed = errno != 0 ? errno : EIO;
    // The bytes reach the disk before the name moves: a crash then leaves the old file or the
    // whole new one, never a named file of zeros.
    if (failed == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) failed = errno;
    if (failed != 0) {
        error = Reason(failed);
        Abandon();
        return false;
    }
    // Asked again right before the move: a link or a device put there during the run is kept.
    const TargetKind there = KindAt(file_);
    if (there != TargetKind::kNothing && there != TargetKind::kRegular) {
        error = *OutputKindProblem(file_);
        Abandon();
        return false;
    }
    if (struct stat old {}; there == TargetKind::kRegular && ::stat(file_.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    const bool closed = std::fclose(stream_) == 0;
    const int closeErrno = errno;
    stream_ = nullptr;
    if (!closed) {
        error = Reason(closeErrno);
        ::unlink(part_.c_str());
        return false;
    }
    if (::rename(part_.c_str(), file_.c_str()) != 0) {
        error = Reason(errno);
        ::unlink(part_.c_str());
        return false;
    }
    SyncFolder(file_);
    return true;
}

bool WriteFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    std::unique_ptr<FileReplacement> replacement = FileReplacement::Begin(file, error);
    if (!replacement) return false;
    replacement->Write(bytes);
    return replacement->Commit(error);
}

std::FILE* OpenInPlace(const std::filesystem::path& file, InPlace mode, std::string& error) {
    // Told apart before the open: opening a device or a pipe can itself do something (a pipe
    // waits for a reader), and nothing of the kind is ever opened.
    if (auto problem = OutputKindProblem(file)) {
        error = *problem;
        return nullptr;
    }
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                      (mode == InPlace::kAppend ? O_APPEND : 0);
    const int fd = ::open(file.c_str(), flags, 0666);
    if (fd < 0) {
        const int why = errno;
        // A link put there since the look: O_NOFOLLOW refused it.
        const std::optional<std::string> link = why == ELOOP ? OutputKindProblem(file) : std::nullopt;
        error = link ? *link : Reason(why);
        return nullptr;
    }
    // Whatever took the name between the look and the open is looked at again, through the open
    // file itself.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = file.string() + " is not a regular file (a device, a pipe or a socket): name a file to write";
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (mode == InPlace::kTruncate && ::ftruncate(fd, 0) != 0) {
        error = Reason(errno);
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, mode == InPlace::kAppend ? "ab" : "wb");
    if (stream == nullptr) {
        error = Reason(errno);
        ::close(fd);
    }
    return stream;
}

}  // namespace engine
