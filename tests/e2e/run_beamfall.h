#pragma once
// Runs the real beamfall program in a child process and collects what it said.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

struct Outcome {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out, err;
};

// Sets the saved integer `key` of the save file at `save` to `value`, as a player's progress would
// have left it (the key must exist: run the game once first). False when the file cannot be written.
inline bool PlantSaved(const std::filesystem::path& save, const std::string& key, int value) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(save.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "UPDATE kv SET value = ?1 WHERE key = ?2", -1, &statement, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_int(statement, 1, value) == SQLITE_OK &&
         sqlite3_bind_text(statement, 2, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

// The saved value of `key` in the save file at `save` as text, or "(missing)" when the file or
// the key is not there.
inline std::string ReadSaved(const std::filesystem::path& save, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value = "(missing)";
    if (sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// Sets the saved text `key` of the save file at `save` to `value` (money is saved as its decimal
// text), as PlantSaved does for integers. False when the file cannot be written.
inline bool PlantSavedText(const std::filesystem::path& save, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(save.c_str(), &db) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "UPDATE kv SET value = ?1 WHERE key = ?2", -1, &statement, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_bind_text(statement, 1, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_bind_text(statement, 2, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_step(statement) == SQLITE_DONE && sqlite3_changes(db) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts beamfall with `args` and the extra environment `env`, its stdout and stderr written to
// the files `out` and `err` (made anew); returns its process id.
inline pid_t Spawn(const std::vector<std::string>& args, const std::filesystem::path& out, const std::filesystem::path& err,
                   const std::vector<std::string>& env = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        std::string exe = BEAMFALL_EXE;
        argv.push_back(exe.data());
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// A started beamfall; Finish waits for it (optionally after a signal).
class Child {
public:
    Child(const std::vector<std::string>& args, const std::filesystem::path& dir, const std::vector<std::string>& env = {})
        : dir_(dir), pid_(Spawn(args, dir / "stdout.txt", dir / "stderr.txt", env)) {}
    // Waits (up to `limit`) until the program has written `text` to stderr; false if it never did.
    bool WaitForStderr(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (ReadFile(dir_ / "stderr.txt").find(text) != std::string::npos) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                status_ = status;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // The program's process id.
    [[nodiscard]] pid_t Pid() const { return pid_; }
    // Sends `signal` (if not 0), waits for the exit and collects the output.
    Outcome Finish(int signal = 0) {
        int status = status_;
        if (!exited_) {
            if (signal != 0) kill(pid_, signal);
            waitpid(pid_, &status, 0);
        }
        Outcome o;
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = ReadFile(dir_ / "stdout.txt");
        o.err = ReadFile(dir_ / "stderr.txt");
        return o;
    }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = 0;
};

inline Outcome Run(const std::vector<std::string>& args, const std::filesystem::path& dir,
                   const std::vector<std::string>& env = {}) {
    return Child(args, dir, env).Finish();
}

// A test's own folder, `dir`, named after the test's suite and the process (CTest runs each test
// in a process of its own), made empty before the test and removed after it, and the environment
// `env` that keeps a run's default save, analytics log and config inside it (a test that needs
// more, such as TZ=UTC, adds to it in its SetUp). The name is kept short: fontconfig, which the
// text drawing loads, leaks a little at exit below a long XDG folder, and the sanitizer build
// fails a run for it.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("beamfall-") + test->test_suite_name() + "-" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '-';  // parameterised suites are named "Prefix/Suite"
        dir = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        env = {"XDG_DATA_HOME=" + (dir / "data").string(), "XDG_CONFIG_HOME=" + (dir / "config").string()};
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::vector<std::string> env;
};

}  // namespace e2e
