// The signals that end a program, with the real program: each of them (the terminal closed,
// a file-size limit passed, SIGTERM, SIGINT) runs the quit step, which saves, and exits 0; a
// reader that went away (SIGPIPE, a closed pipe for the log) costs nothing, and the run plays on
// to its end and saves.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

class QuitSignals : public e2e::ScratchTest {
protected:
    std::vector<std::string> Args(const std::string& seconds) const {
        return {"--headless", "--seconds", seconds, "--save", (dir / "s.db").string(), "--analytics", (dir / "a.jsonl").string()};
    }
};

TEST_F(QuitSignals, EachSignalThatEndsTheGameSavesItFirst) {
    for (const int signal : {SIGHUP, SIGXFSZ, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path folder = dir / std::to_string(signal);
        fs::create_directories(folder);
        fs::remove(dir / "s.db");
        e2e::Child game(Args("1000000"), folder, env);
        // The Test Network starts after the save is open: the game is playing by then.
        ASSERT_TRUE(game.WaitForStderr("[ads] Beamfall Test Network initialised"));
        const e2e::Outcome o = game.Finish(signal);
        EXPECT_EQ(o.exitCode, 0) << "ended by the signal itself: " << o.err;
        EXPECT_NE(o.err.find("(quit)"), std::string::npos) << "the quit step saved: " << o.err;
        EXPECT_NE(e2e::ReadSaved(dir / "s.db", "globalStage"), "(missing)");
    }
}

TEST_F(QuitSignals, SigpipeDoesNotEndTheGame) {
    e2e::Child game(Args("1000000"), dir, env);
    ASSERT_TRUE(game.WaitForStderr("[ads] Beamfall Test Network initialised"));
    ASSERT_EQ(::kill(game.Pid(), SIGPIPE), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = 0;
    EXPECT_EQ(::waitpid(game.Pid(), &status, WNOHANG), 0) << "still playing after SIGPIPE";
    const e2e::Outcome o = game.Finish(SIGTERM);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.err.find("(quit)"), std::string::npos) << o.err;
}

// The log and the summary go to a pipe whose reader has gone (a terminal's logger that died, a
// `| head -1` that had its line): every write fails, and the game plays to its end and saves.
TEST_F(QuitSignals, AClosedPipeForTheLogCostsNothing) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const pid_t pid = fork();
    if (pid == 0) {
        ::signal(SIGPIPE, SIG_DFL);  // as a shell starts a program
        dup2(ends[1], 1);
        dup2(ends[1], 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<std::string> args = Args("2");
        std::vector<char*> argv{const_cast<char*>(BEAMFALL_EXE)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(BEAMFALL_EXE, argv.data());
        _exit(127);
    }
    ::close(ends[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(e2e::ReadSaved(dir / "s.db", "globalStage"), "(missing)") << "the quit step saved";
}

}  // namespace
