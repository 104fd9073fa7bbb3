#pragma once
// Every file the game writes goes through here, so that no output ever replaces or writes through
// anything but a regular file (file_target.h) and a failed write never leaves half a file where
// a good one was.
//
// Two ways of writing:
// - Replacing (WriteFileWhole, FileReplacement): the bytes go to "FILE.part", made new beside the
//   file (O_CREAT | O_EXCL | O_NOFOLLOW, so never through a link of that name), are synced to the
//   disk, and the part is renamed over FILE only when FILE is then a regular file or nothing. A
//   regular "FILE.part" left by a run that was killed is replaced; anything else of that name is
//   refused and left alone. An older FILE's permissions carry over to the new one.
// - In place (OpenInPlace): logs that grow as the run goes (the analytics log, the event trace,
//   the balance report) are opened as they are, never through a link, and only when they are a
//   regular file or new; a pipe is refused without waiting for a reader.
//
// Errors are returned as words that begin with the file's name ("out.png is not a regular file
// (a device, a pipe or a socket): name a file to write") or are the system's reason ("No space
// left on device"): callers put their own words before them.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A whole file being written under FILE.part, put in place by Commit. Dropped without Commit (or
// after a failed one) it removes its part and leaves FILE as it was.
class FileReplacement {
public:
    // Makes FILE.part for `file` after checking `file` (OutputTargetProblem). Null, with the
    // reason in `error`, when `file` may not be written or the part cannot be made.
    static std::unique_ptr<FileReplacement> Begin(const std::filesystem::path& file, std::string& error);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The part, open for writing (binary); valid until Commit or the end of this object. Do not
    // close it.
    [[nodiscard]] std::FILE* Stream() const { return stream_; }
    // Appends `bytes` to the part; false once any write has failed (the reason is kept for Commit).
    bool Write(std::string_view bytes);
    // Flushes and syncs the part, checks `file` again (a link or a device put there since Begin is
    // kept, and the part removed), renames the part over it and syncs the folder. False, with the
    // reason in `error`, when any write or step failed: `file` is then as it was.
    bool Commit(std::string& error);

private:
    FileReplacement(std::filesystem::path file, std::filesystem::path part, std::FILE* stream);
    void Abandon();

    std::filesystem::path file_;
    std::filesystem::path part_;
    std::FILE* stream_ = nullptr;
    int writeErrno_ = 0;  // the first failed write's reason
};

// Writes `bytes` as the whole of `file` by a FileReplacement. False, with the reason in `error`,
// when it could not be written; `file` is then as it was.
bool WriteFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// How OpenInPlace treats what a regular file already holds.
enum class InPlace { kAppend, kTruncate };

// Opens `file` for writing where it stands: created when missing (mode 0666 less the umask), kept
// and appended to, or emptied, when it is a regular file; never through a link, never a device,
// a pipe, a socket or a folder. Null, with the reason in `error`, when it cannot be opened. The
// stream is the caller's to fclose (its result tells a failed last write).
[[nodiscard]] std::FILE* OpenInPlace(const std::filesystem::path& file, InPlace mode, std::string& error);

}  // namespace engine
