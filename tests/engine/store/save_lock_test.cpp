// The save's lock: one holder at a time, free again once the holder lets go or dies, however it
// dies; a place where no lock file can be made is told as such.

#include "engine/store/save_lock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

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

    // Everything under the test's folder, links not followed.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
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

// Every other name of the same save finds the lock taken, and a copy refused leaves no lock file
// of its own behind.
TEST_F(SaveLockTest, AnotherNameOfTheSameSaveFindsItLocked) {
    struct Case {
        const char* name;
        fs::path other;  // another name of dir_/"game"/"s.db"
        void (*make)(const fs::path& save, const fs::path& other);
    };
    const Case cases[] = {
        {"a symbolic link to the save", dir_ / "link.db",
         [](const fs::path& save, const fs::path& other) { fs::create_symlink(save, other); }},
        {"a relative link to a link", dir_ / "link2.db",
         [](const fs::path& save, const fs::path& other) {
             fs::create_symlink(save, other.parent_path() / "link1.db");
             fs::create_symlink("link1.db", other);
         }},
        {"the save through a link to its folder", dir_ / "folder link" / "s.db",
         [](const fs::path& save, const fs::path& other) {
             fs::create_directory_symlink(save.parent_path(), other.parent_path());
         }},
        {"a hard link to the save", dir_ / "hard.db",
         [](const fs::path& save, const fs::path& other) { fs::create_hard_link(save, other); }},
        {"a hard link in another folder", dir_ / "elsewhere" / "hard.db",
         [](const fs::path& save, const fs::path& other) {
             fs::create_directories(other.parent_path());
             fs::create_hard_link(save, other);
         }},
    };
    const fs::path save = dir_ / "game" / "s.db";
    fs::create_directories(save.parent_path());
    std::ofstream(save) << "the player's save";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(save, c.other);
        {
            std::optional<SaveLock> held = Hold(save);
            const std::vector<std::string> before = Names();
            EXPECT_EQ(Try(c.other), SaveLock::Outcome::InUse);
            EXPECT_EQ(Names(), before) << "the refused copy made nothing";
        }
        std::optional<SaveLock> viaOther = Hold(c.other);
        EXPECT_EQ(Try(save), SaveLock::Outcome::InUse) << "and the other way round";
    }
}

// A save the store made (a new game) or replaced (a restored copy) after the lock was taken is
// locked as well once the lock holds the file: a hard link made to it then finds it taken.
TEST_F(SaveLockTest, TheFileTheStoreMadeIsHeldOnceTheLockHoldsIt) {
    const fs::path save = dir_ / "s.db";
    std::optional<SaveLock> held = Hold(save);
    std::ofstream(save) << "a new game";
    fs::create_hard_link(save, dir_ / "hard.db");
    ASSERT_EQ(held->HoldFile(), SaveLock::Outcome::Taken);
    EXPECT_EQ(Try(dir_ / "hard.db"), SaveLock::Outcome::InUse);

    fs::remove(dir_ / "hard.db");
    std::ofstream(dir_ / "restored") << "a restored copy";
    fs::rename(dir_ / "restored", save);
    fs::create_hard_link(save, dir_ / "hard.db");
    ASSERT_EQ(held->HoldFile(), SaveLock::Outcome::Taken);
    EXPECT_EQ(Try(dir_ / "hard.db"), SaveLock::Outcome::InUse);
    EXPECT_EQ(held->HoldFile(), SaveLock::Outcome::Taken) << "holding the same file again changes nothing";
}

// The lock on the save file never meets SQLite's own locks: the holder and other programs still
// read and write the save.
TEST_F(SaveLockTest, TheLockOnTheFileLeavesSqliteFree) {
    const fs::path save = dir_ / "s.db";
    std::optional<SaveLock> held = Hold(save);
    for (int round = 0; round < 2; ++round) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                               "PRAGMA journal_mode=WAL; CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, "
                               "value NOT NULL); BEGIN IMMEDIATE; INSERT OR REPLACE INTO kv VALUES('coins', 1); COMMIT",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db);
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        ASSERT_EQ(held->HoldFile(), SaveLock::Outcome::Taken);
    }
    EXPECT_EQ(Try(save), SaveLock::Outcome::InUse);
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
