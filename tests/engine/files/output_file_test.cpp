// The one way the game writes its files: whatever stands at the name (nothing, a regular file, a
// link to a file, a dangling link, a pipe, a socket, a folder), whatever was planted at FILE.part,
// and however the write ends (a full file, a folder it may not write), nothing but a regular file
// is ever replaced or written through, and a failed write leaves the old file as it was.
// The real /dev/null is only ever looked at here, never written: a test that broke the rule on it
// would replace a device of the machine.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/file_target.h"
#include "engine/files/output_file.h"
#include "support/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using engine::InPlace;
using engine::TargetKind;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A Unix socket bound at `path`, as a program that listens there leaves it.
void MakeSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << std::strerror(errno);
    ::close(fd);
}

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("beamfall-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "other.txt") << "the player's other file";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir / "read-only", fs::perms::owner_all, ignored);
        fs::remove_all(dir);
    }

    fs::path dir;
};

// What may stand at the name the game writes, and what each write must leave there.
struct Target {
    const char* what;
    std::function<void(const fs::path& file)> plant;
    bool written;                  // the write goes through
    TargetKind after;              // what stands at the name afterwards
    const char* refusal;           // words of the refusal when it does not
};

std::vector<Target> Targets() {
    return {
        {"nothing", [](const fs::path&) {}, true, TargetKind::kRegular, ""},
        {"a regular file", [](const fs::path& f) { std::ofstream(f) << "old\n"; }, true, TargetKind::kRegular, ""},
        {"a link to a file", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "other.txt", f); },
         false, TargetKind::kLink, "is a symbolic link: the game writes only a regular file; name the file itself"},
        {"a dangling link", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone.txt", f); }, false,
         TargetKind::kLink, "is a symbolic link"},
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, false, TargetKind::kOther,
         "is not a regular file (a device, a pipe or a socket): name a file to write"},
        {"a socket", [](const fs::path& f) { MakeSocket(f); }, false, TargetKind::kOther,
         "is not a regular file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, false, TargetKind::kFolder,
         "is a folder: name the file to write"},
    };
}

// Nothing outside the name changed: the file a link points at keeps its bytes, a dangling link's
// target is not made, no part is left beside the name.
void ExpectNothingElseTouched(const fs::path& dir, const fs::path& file) {
    EXPECT_EQ(Read(dir / "other.txt"), "the player's other file");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "gone.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(file.string() + ".part")));
}

TEST_F(OutputFile, ReplacesOnlyARegularFileOrNothing) {
    for (const Target& target : Targets()) {
        SCOPED_TRACE(target.what);
        const fs::path file = dir / ("whole-" + std::string(target.what).substr(2) + ".txt");
        target.plant(file);
        std::string error;
        EXPECT_EQ(engine::WriteFileWhole(file, "new text\n", error), target.written) << error;
        EXPECT_EQ(engine::KindAt(file), target.after);
        if (target.written) {
            EXPECT_EQ(Read(file), "new text\n");
        } else {
            EXPECT_NE(error.find(target.refusal), std::string::npos) << error;
            EXPECT_EQ(error.rfind(file.string(), 0), 0u) << "the words begin with the file's name: " << error;
        }
        ExpectNothingElseTouched(dir, file);
    }
}

TEST_F(OutputFile, WritesInPlaceOnlyARegularFileOrNothing) {
    for (const Target& target : Targets()) {
        for (const InPlace mode : {InPlace::kAppend, InPlace::kTruncate}) {
            SCOPED_TRACE(std::string(target.what) + (mode == InPlace::kAppend ? ", appended" : ", emptied"));
            const fs::path file = dir / (std::string(mode == InPlace::kAppend ? "append-" : "empty-") +
                                         std::string(target.what).substr(2) + ".txt");
            target.plant(file);
            const bool old = fs::is_regular_file(fs::symlink_status(file));
            std::string error;
            std::FILE* out = engine::OpenInPlace(file, mode, error);  // a pipe must not wait for a reader
            EXPECT_EQ(out != nullptr, target.written) << error;
            if (out != nullptr) {
                std::fputs("line\n", out);
                EXPECT_EQ(std::fclose(out), 0);
                EXPECT_EQ(Read(file), (old && mode == InPlace::kAppend ? "old\n" : "") + std::string("line\n"));
            } else {
                EXPECT_NE(error.find(target.refusal), std::string::npos) << error;
            }
            EXPECT_EQ(engine::KindAt(file), target.after);
            ExpectNothingElseTouched(dir, file);
        }
    }
}

TEST_F(OutputFile, APartPlantedBesideTheFileIsNeverWrittenThrough) {
    const fs::path file = dir / "export.txt";
    std::ofstream(file) << "the good export\n";
    for (const bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "a dangling link as FILE.part" : "a link to a file as FILE.part");
        fs::remove(dir / "export.txt.part");
        fs::create_symlink(dir / (dangling ? "gone.txt" : "other.txt"), dir / "export.txt.part");
        std::string error;
        EXPECT_FALSE(engine::WriteFileWhole(file, "an empty export\n", error));
        EXPECT_NE(error.find("export.txt.part is in the way"), std::string::npos) << error;
        EXPECT_EQ(Read(file), "the good export\n");
        EXPECT_EQ(engine::KindAt(dir / "export.txt.part"), TargetKind::kLink) << "the planted link is left alone";
        EXPECT_EQ(Read(dir / "other.txt"), "the player's other file");
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "gone.txt")));
    }
    // A regular part is what a killed run leaves: it is replaced, and gone once the file is in place.
    fs::remove(dir / "export.txt.part");
    std::ofstream(dir / "export.txt.part") << "half of an earlier export";
    std::string error;
    EXPECT_TRUE(engine::WriteFileWhole(file, "the new export\n", error)) << error;
    EXPECT_EQ(Read(file), "the new export\n");
    EXPECT_FALSE(fs::exists(dir / "export.txt.part"));
}

TEST_F(OutputFile, ALinkPutInPlaceDuringTheWriteIsKept) {
    const fs::path file = dir / "shot.png";
    std::string error;
    auto replacement = engine::FileReplacement::Begin(file, error);
    ASSERT_NE(replacement, nullptr) << error;
    EXPECT_TRUE(replacement->Write("picture"));
    fs::create_symlink(dir / "other.txt", file);
    EXPECT_FALSE(replacement->Commit(error));
    EXPECT_NE(error.find("is a symbolic link"), std::string::npos) << error;
    EXPECT_EQ(engine::KindAt(file), TargetKind::kLink);
    ExpectNothingElseTouched(dir, file);
}

TEST_F(OutputFile, AFailedWriteLeavesTheOldFileAndNoPart) {
    // A file-size limit fails a write as a full disk does (SIGXFSZ ignored: the write returns EFBIG).
    const fs::path file = dir / "export.txt";
    std::ofstream(file) << "the good export\n";
    bool written = true;
    std::string error;
    {
        const test_support::FileSizeLimit full(4096);
        written = engine::WriteFileWhole(file, std::string(100000, 'x'), error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_EQ(Read(file), "the good export\n");
    EXPECT_FALSE(fs::exists(dir / "export.txt.part"));
}

TEST_F(OutputFile, KeepsTheOldFilesPermissions) {
    const fs::path file = dir / "export.txt";
    std::ofstream(file) << "private\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(engine::WriteFileWhole(file, "still private\n", error)) << error;
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(OutputFile, AFolderThatIsNotWritableIsTold) {
    // Run as another user when the tests run as root, whom no permission stops.
    const fs::path folder = dir / "read-only";
    fs::create_directory(folder);
    std::ofstream(folder / "export.txt") << "the good export\n";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::all);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string whole, inPlace;
        const bool replaced = engine::WriteFileWhole(folder / "export.txt", "new\n", whole);
        std::FILE* opened = engine::OpenInPlace(folder / "log.txt", InPlace::kAppend, inPlace);
        const bool told = whole == std::strerror(EACCES) && inPlace == std::strerror(EACCES);
        _exit(!replaced && opened == nullptr && told ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "refused, with the system's reason";
    EXPECT_EQ(Read(folder / "export.txt"), "the good export\n");
    EXPECT_FALSE(fs::exists(folder / "export.txt.part"));
}

// The checks the command line makes before anything runs, on every kind of name; the real
// /dev/null is only looked at.
TEST_F(OutputFile, TellsWhatANameIsBeforeAnythingIsWritten) {
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_symlink(dir / "other.txt", dir / "link");
    fs::create_directory(dir / "folder");
    struct Case {
        fs::path file;
        const char* output;  // OutputTargetProblem's words, "" for none
        const char* input;   // InputFileProblem's
        const char* inputWithPipes;
    };
    const std::vector<Case> cases = {
        {dir / "new.txt", "", "", ""},
        {dir / "other.txt", "", "", ""},
        {dir / "link", "is a symbolic link", "", ""},
        {dir / "pipe", "is not a regular file", "is not a regular file (a device, a pipe or a socket)", ""},
        {"/dev/null", "/dev/null is not a regular file (a device, a pipe or a socket): name a file to write",
         "/dev/null is not a regular file", "/dev/null is not a regular file or a pipe (a device or a socket)"},
        {dir / "folder", "is a folder: name the file to write", "is a folder: name the file to read",
         "is a folder: name the file to read"},
        {dir / "missing" / "out.txt", "does not exist", "", ""},
        {dir / "other.txt" / "out.txt", "other.txt is not a folder", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto words = [](const std::optional<std::string>& problem) { return problem.value_or(""); };
        const std::string output = words(engine::OutputTargetProblem(c.file));
        if (std::string(c.output).empty()) EXPECT_EQ(output, "");
        else EXPECT_NE(output.find(c.output), std::string::npos) << output;
        const std::string input = words(engine::InputFileProblem(c.file));
        if (std::string(c.input).empty()) EXPECT_EQ(input, "");
        else EXPECT_NE(input.find(c.input), std::string::npos) << input;
        const std::string piped = words(engine::InputFileProblem(c.file, true));
        if (std::string(c.inputWithPipes).empty()) EXPECT_EQ(piped, "");
        else EXPECT_NE(piped.find(c.inputWithPipes), std::string::npos) << piped;
    }
    EXPECT_EQ(engine::KindAt("/dev/null"), TargetKind::kOther);
    EXPECT_EQ(engine::OutputTargetProblem(dir / "missing" / "out.txt"), "the folder " + (dir / "missing").string() + " does not exist");
}

}  // namespace
