// `--script` from what is not a plain file, through the real program: a script piped in on
// /dev/stdin plays, and a bad one stops the run with exit code 2 as from a file; a device is
// refused at once; and a run kept waiting by a pipe whose writer stays silent ends on SIGTERM.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

class ScriptSource : public e2e::ScratchTest {
protected:
    // Starts beamfall with `args`, its stdin the reading end of a pipe this test writes `input`
    // to and then closes, and waits (up to 60 s) for its end.
    e2e::Outcome RunFed(const std::vector<std::string>& args, const std::string& input) {
        int feed[2];
        EXPECT_EQ(::pipe(feed), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(feed[0], 0);
            ::close(feed[0]);
            ::close(feed[1]);
            ::dup2(::open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            ::dup2(::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv;
            std::string exe = BEAMFALL_EXE;
            argv.push_back(exe.data());
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(feed[0]);
        struct sigaction ignore {}, before {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &before);  // a refused script closes its end early
        for (std::size_t at = 0; at < input.size();) {
            const ssize_t wrote = ::write(feed[1], input.data() + at, input.size() - at);
            if (wrote <= 0) break;
            at += static_cast<std::size_t>(wrote);
        }
        ::close(feed[1]);
        ::sigaction(SIGPIPE, &before, nullptr);
        return Wait(pid, std::chrono::seconds(60));
    }

    // Waits for `pid` up to `limit`; past it the program is killed and the outcome says so.
    e2e::Outcome Wait(pid_t pid, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int status = 0;
        bool exited = false;
        while (!(exited = ::waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!exited) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "beamfall did not end within " << limit.count() << " s";
        }
        e2e::Outcome o;
        o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        o.out = e2e::ReadFile(dir / "stdout.txt");
        o.err = e2e::ReadFile(dir / "stderr.txt");
        return o;
    }

    std::vector<std::string> Headless(const std::string& script) const {
        return {"--headless", "--seconds", "2", "--save", (dir / "save.db").string(), "--analytics",
                (dir / "a.jsonl").string(), "--script", script};
    }
};

TEST_F(ScriptSource, AScriptPipedInOnStdinPlaysAndABadOneExitsTwo) {
    const fs::path shot = dir / "piped.png";
    const e2e::Outcome good = RunFed(Headless("/dev/stdin"), "# from a pipe\n1 screenshot " + shot.string() + "\n");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_TRUE(fs::exists(shot)) << "the piped script's screenshot was taken: " << good.err;

    fs::remove(dir / "save.db");
    const e2e::Outcome bad = RunFed(Headless("/dev/stdin"), "1 touch 5 5\n2 wiggle 5 5\n");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("/dev/stdin:2: unknown action \"wiggle\""), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "save.db")) << "nothing is played or written";
}

TEST_F(ScriptSource, ADeviceIsRefusedAtOnce) {
    const pid_t pid = e2e::Spawn(Headless("/dev/zero"), dir / "stdout.txt", dir / "stderr.txt", env);
    const e2e::Outcome o = Wait(pid, std::chrono::seconds(30));
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find("/dev/zero"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir / "save.db"));
}

// The writer holds the pipe open and writes nothing: the program waits in its read until the
// signal, and then stops at once with the reason.
TEST_F(ScriptSource, SigtermEndsARunKeptWaitingByASilentPipe) {
    const fs::path fifo = dir / "silent";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const pid_t pid = e2e::Spawn(Headless(fifo.string()), dir / "stdout.txt", dir / "stderr.txt", env);
    // A writer that never writes, opened after the spawn: a child between its fork and its exec
    // would hold this descriptor too, and look as if the program held the pipe.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // Once the program holds the pipe open, its handlers are in place and it reads.
    const auto holds = [&] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
            if (fs::read_symlink(entry.path(), error) == fifo) return true;
        return false;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!holds() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(holds()) << e2e::ReadFile(dir / "stderr.txt");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into its read
    ::kill(pid, SIGTERM);
    const e2e::Outcome o = Wait(pid, std::chrono::seconds(10));
    ::close(writer);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_NE(o.err.find(fifo.string() + ": reading the script was stopped: the game was asked to quit"), std::string::npos)
        << o.err;
    EXPECT_FALSE(fs::exists(dir / "save.db"));
}

}  // namespace
