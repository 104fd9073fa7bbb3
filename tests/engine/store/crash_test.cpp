// A phone may kill the game at any instant. A child process flushes in a loop, each flush
// setting a few dozen keys to its own number n and acknowledging n through a pipe once Flush has
// returned; its clock moves half a minute a flush, so every other flush also makes the last-good
// copy. The test kills it with SIGKILL after a short delay, or stopped at a chosen point of a
// save (the store's test hook, BEAMFALL_STOP_AT): with every row of a flush written and COMMIT
// not yet run, just after COMMIT, with a last-good copy written and not yet renamed. Then it
// reopens the save and checks that it holds exactly one flush: the last acknowledged one, or the
// one being committed when it died, and that the last-good copy, when there is one, is a whole
// earlier flush. A damaged save killed while it is being set aside loses nothing either.
//
// BEAMFALL_CRASH_KILLS sets the number of kills (`make crashtest` runs the full count).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "engine/services/datetime.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

constexpr int kDefaultRounds = 300;
constexpr int kIntKeys = 32;
constexpr int kTextKeys = 8;
constexpr std::uint32_t kSeed = 20240611;
constexpr int kMaxDelayMicroseconds = 3000;

int Rounds() {
    const char* count = std::getenv("BEAMFALL_CRASH_KILLS");
    return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : kDefaultRounds;
}

std::string IntKey(int i) { return "int " + std::to_string(i); }
std::string TextKey(int i) { return "text " + std::to_string(i); }

// Runs in the child: flushes n = saved + 1, saved + 2, ... until killed. Never returns.
[[noreturn]] void FlushUntilKilled(const std::filesystem::path& file, int ackFd) {
    FakeClock clock;
    auto store = SqliteStore::Open(file, clock);
    if (!store->CanSave()) {
        _exit(3);
    }
    // A child that outlives its parent stops here, or at the first write to a closed pipe.
    for (int n = store->GetInt(IntKey(0), 0) + 1, flushes = 0; flushes < 100'000; ++n, ++flushes) {
        for (int i = 0; i < kIntKeys; ++i) {
            store->SetInt(IntKey(i), n);
        }
        for (int i = 0; i < kTextKeys; ++i) {
            store->SetString(TextKey(i), std::to_string(n));
        }
        clock.Advance(SqliteStore::kLastGoodIntervalSeconds / 2);
        if (!store->Flush()) {
            _exit(4);
        }
        if (write(ackFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) {
            _exit(5);
        }
    }
    _exit(6);
}

// The acknowledged numbers, read until the child's end of the pipe is closed.
std::vector<int> ReadAcks(int fd) {
    std::vector<int> acks;
    int n = 0;
    while (read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
        acks.push_back(n);
    }
    return acks;
}

// The one flush number every key of `values` holds; -1 when they disagree, 0 for no keys.
int FlushHeld(const StoredValues& values) {
    if (values.empty()) return 0;
    const auto* first = std::get_if<std::int64_t>(&values.begin()->second);
    if (values.size() != kIntKeys + kTextKeys || first == nullptr) return -1;
    for (int i = 0; i < kIntKeys; ++i) {
        if (values.at(IntKey(i)) != StoredValue{*first}) return -1;
    }
    for (int i = 0; i < kTextKeys; ++i) {
        if (values.at(TextKey(i)) != StoredValue{std::to_string(*first)}) return -1;
    }
    return static_cast<int>(*first);
}

// How a round ends the child.
struct Ending {
    const char* stopPoint;  // nullptr: a kill after a random delay
    bool waitForFirstAck;   // a random kill lands in the flush loop, not while the save opens
    int committedUnacked;   // flushes the save holds beyond the acknowledged ones: 0, 1, or -1 for 0 or 1
};

constexpr Ending kEndings[] = {
    {nullptr, false, -1},
    {nullptr, true, -1},
    {"flush-written", false, 0},
    {"flush-committed", false, 1},
    {"last-good-written", false, 1},
};

TEST(CrashTest, AKilledFlushLeavesTheLastCompleteFlush) {
    test::TempDir dir;
    test::LogCapture log;
    FakeClock clock;
    const std::filesystem::path file = dir / "save.db";
    const std::filesystem::path lastGood = SqliteStore::LastGoodPath(file);
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    std::uniform_int_distribution<int> nth(1, 4);
    int saved = 0;  // the flush the save held after the previous round
    const int rounds = Rounds();
    int stopped = 0;

    for (int round = 0; round < rounds && !::testing::Test::HasFailure(); ++round) {
        const Ending& ending = kEndings[round % std::size(kEndings)];
        const std::string stopAt = ending.stopPoint ? std::string(ending.stopPoint) + ":" + std::to_string(nth(random)) : "";
        SCOPED_TRACE("round " + std::to_string(round) + (stopAt.empty() ? "" : ", stopped at " + stopAt));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            if (!stopAt.empty()) setenv("BEAMFALL_STOP_AT", stopAt.c_str(), 1);
            FlushUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        std::vector<int> acks;
        int status = 0;
        if (!stopAt.empty()) {
            ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
            ASSERT_TRUE(WIFSTOPPED(status)) << "the child never reached its stop point, status " << status;
            ++stopped;
        } else {
            if (ending.waitForFirstAck) {
                int first = 0;
                ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
                acks.push_back(first);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        }
        ASSERT_EQ(kill(child, SIGKILL), 0);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        for (int n : ReadAcks(fds[0])) {
            acks.push_back(n);
        }
        close(fds[0]);

        for (std::size_t i = 0; i < acks.size(); ++i) {
            ASSERT_EQ(acks[i], saved + 1 + static_cast<int>(i));
        }
        const int lastAcked = acks.empty() ? saved : acks.back();

        auto store = SqliteStore::Open(file, clock);
        ASSERT_TRUE(store->CanSave()) << log.All();
        const int n = store->GetInt(IntKey(0), 0);
        if (ending.committedUnacked < 0) {
            EXPECT_TRUE(n == lastAcked || n == lastAcked + 1) << "holds " << n << ", last acknowledged " << lastAcked;
        } else {
            EXPECT_EQ(n, lastAcked + ending.committedUnacked);
        }
        // Before the first complete flush no key exists; after it, every key holds its number.
        for (int i = 0; i < kIntKeys; ++i) {
            ASSERT_EQ(store->HasKey(IntKey(i)), n != 0) << IntKey(i);
            ASSERT_EQ(store->GetInt(IntKey(i), 0), n) << IntKey(i);
        }
        for (int i = 0; i < kTextKeys; ++i) {
            ASSERT_EQ(store->GetString(TextKey(i), "0"), std::to_string(n)) << TextKey(i);
        }
        store.reset();
        if (std::filesystem::exists(lastGood)) {
            // Read through a copy, so the check itself leaves nothing beside the real one.
            const std::filesystem::path probe = dir / "probe.db";
            std::filesystem::copy_file(lastGood, probe, std::filesystem::copy_options::overwrite_existing);
            {
                test::RawDb raw(probe);
                EXPECT_EQ(raw.Query("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
                const int copied = FlushHeld(raw.ReadKv());
                EXPECT_TRUE(copied >= 1 && copied <= n) << "the last-good copy holds flush " << copied << ", the save " << n;
            }
            test::RemoveSave(probe);
        }
        saved = n;
    }
    for (const std::string& name : dir.Names()) {
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name << ": nothing was set aside";
    }
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0) << log.All();
    std::printf("[ crash    ] %d kills of the flush loop (%d at chosen points of a save), the save at flush %d\n", rounds,
                stopped, saved);
}

// The set of a damaged save gets its new names before it loses its old ones: killed in between,
// the set is whole under the new name, its log included, and the next start sets the old names
// aside again and puts the last-good copy in their place.
TEST(CrashTest, ADamagedSaveKilledWhileSetAsideLosesNothing) {
    test::TempDir dir;
    test::LogCapture log;
    FakeClock clock;
    const std::filesystem::path file = dir / "save.db";
    {
        auto store = SqliteStore::Open(file, clock);
        store->SetInt("coins", 41);
        ASSERT_TRUE(store->Flush());
    }
    {
        // Not our save: its one row lives only in the log a killed run left.
        test::RawDb raw(file, /*checkpointOnClose=*/false);
        raw.Exec("DROP TABLE kv");
        raw.Exec("CREATE TABLE scores(name TEXT, points INTEGER)");
        raw.Exec("INSERT INTO scores VALUES('ada', 100)");
    }
    ASSERT_TRUE(std::filesystem::exists(file.string() + "-wal"));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("BEAMFALL_STOP_AT", "set-aside-linked", 1);
        FakeClock childClock;
        (void)SqliteStore::Open(file, childClock);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const std::string aside = (dir / ("save.db.corrupt-" + FormatDateTime(clock.Now()))).string();
    {
        auto store = SqliteStore::Open(file, clock);
        ASSERT_TRUE(store->CanSave()) << log.All();
        EXPECT_EQ(store->GetInt("coins", 0), 41) << "the last-good copy took the save's place";
    }
    EXPECT_EQ(test::RawDb(aside).Query("SELECT name, points FROM scores"),
              (std::vector<std::vector<std::string>>{{"ada", "100"}}))
        << "the damaged set is whole under its new name, with what its log held";
    EXPECT_EQ(log.Count("warning", {"moved aside", aside + "-2", "restored"}), 1) << log.All();
}

}  // namespace
}  // namespace engine
