// The whole program and its save: a save that another process keeps from being written is told as
// unsaved and ends with exit code 3; a termination while the game starts still saves; the
// autosave keeps a run's progress on disk while it plays.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

class SaveRun : public e2e::ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
    }

    fs::path Save() const { return dir / "s.db"; }
    std::vector<std::string> Args(const std::string& seconds) const {
        return {"--headless", "--seconds", seconds, "--seed", "4", "--save", Save().string(), "--analytics",
                (dir / "a.jsonl").string(), "--now", "2030-01-01T12:00:00+00:00"};
    }

};

// Another process holds the save's write lock (BEGIN IMMEDIATE) for 6 s while a 30 s game plays
// on it: none of its saves reach the file, and the run says so instead of "saved to".
TEST_F(SaveRun, ASaveHeldByAnotherProcessIsReportedUnsavedWithExitCodeThree) {
    ASSERT_EQ(e2e::Run(Args("1"), dir, env).exitCode, 0);
    const std::string savedBefore = e2e::ReadSaved(Save(), "time");

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        sqlite3* db = nullptr;
        const bool held = sqlite3_open(Save().c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char answer = held ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        std::this_thread::sleep_for(std::chrono::seconds(6));
        _exit(0);
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y') << "the other process could not take the lock";

    // Started 30 s after the first run's save: no offline offer, whose own save would wait on the
    // lock as well and outlast the holder.
    std::vector<std::string> args = Args("30");
    args.back() = "2030-01-01T12:00:31+00:00";
    const e2e::Outcome o = e2e::Run(args, dir, env);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    EXPECT_EQ(o.exitCode, 3) << o.err;
    EXPECT_NE(o.out.find("; NOT saved: the last save to " + Save().string() + " failed ("), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("saved to"), std::string::npos) << o.out;
    EXPECT_NE(o.err.find("beamfall: the game could not be saved to " + Save().string()), std::string::npos) << o.err;
    EXPECT_EQ(e2e::ReadSaved(Save(), "time"), savedBefore) << "nothing of the second run reached the file";
}

// Runs `sql` on the save file at `file`; false when it fails.
bool OnFile(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A save that lost its table (a tool dropped it) is no new game: it is set aside, its last-good
// copy plays on, and the player is told. A save the player deleted starts over, and the earlier
// game's copy is kept aside rather than replaced by the new game's.
TEST_F(SaveRun, ASaveThatLostItsTableIsRestoredAndADeletedSaveKeepsTheEarlierCopy) {
    ASSERT_EQ(e2e::Run(Args("1"), dir, env).exitCode, 0);
    // A row the game keeps without knowing it marks this game; the next run's copy holds it.
    ASSERT_TRUE(OnFile(Save(), "INSERT INTO kv VALUES('the earlier game', 'mine')"));
    ASSERT_EQ(e2e::Run(Args("1"), dir, env).exitCode, 0);
    ASSERT_EQ(e2e::ReadSaved(dir / "s.db.last-good", "the earlier game"), "mine");

    ASSERT_TRUE(OnFile(Save(), "DROP TABLE kv"));
    const e2e::Outcome restored = e2e::Run(Args("1"), dir, env);
    EXPECT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_NE(restored.err.find("damaged save " + Save().string() + " moved aside to " + Save().string() + ".corrupt-"),
              std::string::npos)
        << restored.err;
    EXPECT_NE(restored.err.find("restored its last good copy"), std::string::npos) << restored.err;
    EXPECT_EQ(e2e::ReadSaved(Save(), "the earlier game"), "mine");

    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Save().string() + suffix);
    const e2e::Outcome fresh = e2e::Run(Args("1"), dir, env);
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_NE(fresh.err.find("a new game begins in " + Save().string()), std::string::npos) << fresh.err;
    EXPECT_EQ(e2e::ReadSaved(Save(), "the earlier game"), "(missing)") << "the deleted game is gone from the save";
    EXPECT_EQ(e2e::ReadSaved(dir / "s.db.last-good", "the earlier game"), "(missing)") << "the new game's copy";
    // The copy goes with its companions, if any: the -shm and -wal this test's reads made.
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("s.db.last-good.kept-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1U) << fresh.err;
    EXPECT_EQ(e2e::ReadSaved(kept.front(), "the earlier game"), "mine");
}

// The moment of the last save the run reported as done in its log ("[app] saved at ..."), or "".
std::string LastReportedSave(const std::string& log) {
    const std::string mark = "[app] saved at ";
    const std::size_t at = log.rfind(mark);
    return at == std::string::npos ? std::string() : log.substr(at + mark.size(), 25);
}

// A run killed halfway through twenty game minutes: the file holds at least the progress of the
// last save it reported, made by the autosave while it played.
TEST_F(SaveRun, AKilledRunKeepsItsLastAutosave) {
    e2e::Child game(Args("1200"), dir, env);
    ASSERT_TRUE(game.WaitForStderr("[app] saved at 2030-01-01T12:1", std::chrono::seconds(60)));
    const e2e::Outcome o = game.Finish(SIGKILL);
    ASSERT_EQ(o.exitCode, -1) << "the run was killed before its end";
    const std::string reported = LastReportedSave(o.err);
    ASSERT_GE(reported, "2030-01-01T12:10:00+00:00") << o.err;
    EXPECT_NE(o.err.find("(autosave)"), std::string::npos) << o.err;
    const std::string time = e2e::ReadSaved(Save(), "time");
    EXPECT_GE(time, reported);
    EXPECT_LT(time, "2030-01-01T12:20:00+00:00");
    EXPECT_NE(e2e::ReadSaved(Save(), "globalMaxStage"), "(missing)");
    EXPECT_TRUE(fs::exists(dir / "s.db.last-good"));
}

// A save crowded with rows a later version of the game might add: it takes the store a while to
// read, long enough to aim a signal at.
void MakeCrowdedSave(const fs::path& file, int rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL); "
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                            std::to_string(rows) + ") INSERT INTO kv SELECT 'extra ' || i, printf('%040d', i) FROM n";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// SIGTERM at any moment of the start-up (here mostly while the save is read, then while the
// scene is built) ends the run with the quit step, which saves, and exit code 0: never a game
// killed unsaved.
TEST_F(SaveRun, SigtermDuringStartUpStillSaves) {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> delay(0, 60'000);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const char* suffix : {"", "-wal", "-shm", ".last-good"}) fs::remove(Save().string() + suffix);
        MakeCrowdedSave(Save(), 200'000);
        fs::remove(dir / "stderr.txt");  // the last round's log must not be taken for this one's
        e2e::Child game(Args("100000"), dir, env);
        // Settings are read after the handler is in place; the save and the scene come next.
        ASSERT_TRUE(game.WaitForStderr("[config] settings loaded"));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        const e2e::Outcome o = game.Finish(SIGTERM);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        EXPECT_NE(o.out.find("; saved to " + Save().string()), std::string::npos) << o.out;
        EXPECT_NE(e2e::ReadSaved(Save(), "globalStage"), "(missing)");
        EXPECT_EQ(e2e::ReadSaved(Save(), "extra 200000"), "0000000000000000000000000000000000200000");
    }
}

}  // namespace
