// The save's lock: one holder at a time, free again once the holder lets go or dies, however it
// dies; a place where no lock file can be made is told as such.

#include "engine/store/save_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, named by process id and test name so that runs side
// by side never meet on one lock file. Try takes a lock and drops it at once, Hold keeps it for as
// long as the caller keeps the result.
class SaveLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("beamfall_save_lock_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    SaveLock::Outcome Try(const fs::path& save) {
        // Starting from Taken means a Take that fails without setting the outcome is caught by the
        // comparison below.
        SaveLock::Outcome outcome = SaveLock::Outcome::Taken;
        std::string error;
        const std::optional<SaveLock> lock = SaveLock::Take(save, outcome, error);
        EXPECT_EQ(lock.has_value(), outcome == SaveLock::Outcome::Taken);
        return outcome;
    }
    std::optional<SaveLock> Hold(const fs::path& save) {
        SaveLock::Outcome outcome = SaveLock::Outcome::Taken;
        std::string error;
        std::optional<SaveLock> lock = SaveLock::Take(save, outcome, error);
        EXPECT_EQ(outcome, SaveLock::Outcome::Taken) << error;
        return lock;
    }

    fs::path dir_;
};

TEST_F(SaveLockTest, OneHolderAtATimeAndFreeOnceItLetsGo) {
    // The folder does not exist yet, so Take has to make it before it can make the lock file.
    const fs::path save = dir_ / "new folder" / "s.db";
    {
        std::optional<SaveLock> first = Hold(save);
        EXPECT_TRUE(fs::exists(dir_ / "new folder" / "s.db.lock"));
        EXPECT_EQ(Try(save), SaveLock::Outcome::InUse);
        EXPECT_EQ(Try(dir_ / "other.db"), SaveLock::Outcome::Taken) << "another save is another lock";
        SaveLock moved = std::move(*first);
        // Destroying the emptied original must not release the lock that `moved` now owns.
        first.reset();
        EXPECT_EQ(Try(save), SaveLock::Outcome::InUse) << "a moved lock is still held";
    }
    EXPECT_EQ(Try(save), SaveLock::Outcome::Taken);
}

// The holder is another process: the lock is free once it ends, by itself or killed.
TEST_F(SaveLockTest, ALockIsFreeAgainOnceItsProcessEndsOrIsKilled) {
    const fs::path save = dir_ / "s.db";
    for (const int signal : {0, SIGKILL}) {
        SCOPED_TRACE(signal == 0 ? "the holder exits" : "the holder is killed");
        // The child reports through this pipe once it has tried the lock; without it the parent
        // could call Try too early.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            SaveLock::Outcome outcome = SaveLock::Outcome::Taken;
            std::string error;
            // Take is called directly, since a failed expectation in the child would not reach the
            // parent's results. The child sends one byte instead and ends with _exit, which skips
            // the fixture's TearDown and the lock's destructor.
            const std::optional<SaveLock> lock = SaveLock::Take(save, outcome, error);
            const char held = lock ? 'y' : 'n';
            (void)!write(ready[1], &held, 1);
            if (signal == 0) _exit(0);  // leaves without letting go: the OS does it
            pause();
            _exit(0);
        }
        // With the parent's own write end closed, a child that dies before writing makes read
        // return 0 instead of blocking forever.
        close(ready[1]);
        char held = 0;
        ASSERT_EQ(read(ready[0], &held, 1), 1);
        close(ready[0]);
        ASSERT_EQ(held, 'y');
        // Only the killed holder is surely still alive here, waiting in pause; the other may have
        // exited already.
        if (signal != 0) {
            EXPECT_EQ(Try(save), SaveLock::Outcome::InUse) << "held by the other process";
            kill(holder, signal);
        }
        int status = 0;
        // Waiting first makes sure the process has ended before the lock is tried again.
        ASSERT_EQ(waitpid(holder, &status, 0), holder);
        EXPECT_EQ(Try(save), SaveLock::Outcome::Taken);
    }
}

TEST_F(SaveLockTest, APlaceWhereNoLockFileCanBeMadeIsUnavailable) {
    std::ofstream(dir_ / "a file") << "not a folder";
    SaveLock::Outcome outcome = SaveLock::Outcome::Taken;
    std::string error;
    EXPECT_FALSE(SaveLock::Take(dir_ / "a file" / "s.db", outcome, error));
    EXPECT_EQ(outcome, SaveLock::Outcome::Unavailable);
    EXPECT_NE(error.find("s.db.lock"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
