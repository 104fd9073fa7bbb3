// A phone may kill the game at any instant. A child process flushes in a loop, each flush
// setting a few dozen keys to its own number n and acknowledging n through a pipe once Flush has
// returned; the test kills it with SIGKILL after a short delay, reopens the save and checks that
// it holds exactly one flush: the last acknowledged one, or the one being committed when it died.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/clock.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_test_support.h"

namespace engine {
namespace {

constexpr int kRounds = 300;
constexpr int kIntKeys = 32;
constexpr int kTextKeys = 8;
constexpr std::uint32_t kSeed = 20240611;
constexpr int kMaxDelayMicroseconds = 3000;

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

TEST(CrashTest, AKilledFlushLeavesTheLastCompleteFlush) {
    test::TempDir dir;
    test::LogCapture log;
    FakeClock clock;
    const std::filesystem::path file = dir / "save.db";
    std::mt19937 delays(kSeed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);
    int saved = 0;  // the flush the save held after the previous round

    for (int round = 0; round < kRounds && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            FlushUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        // Every other round waits for the first acknowledgement, so that kill lands in the flush
        // loop whatever the machine's speed; the others may also strike while the save opens.
        std::vector<int> acks;
        if (round % 2 == 1) {
            int first = 0;
            ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
            acks.push_back(first);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(delays)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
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
        EXPECT_TRUE(n == lastAcked || n == lastAcked + 1) << "holds " << n << ", last acknowledged " << lastAcked;
        // Before the first complete flush no key exists; after it, every key holds its number.
        for (int i = 0; i < kIntKeys; ++i) {
            ASSERT_EQ(store->HasKey(IntKey(i)), n != 0) << IntKey(i);
            ASSERT_EQ(store->GetInt(IntKey(i), 0), n) << IntKey(i);
        }
        for (int i = 0; i < kTextKeys; ++i) {
            ASSERT_EQ(store->GetString(TextKey(i), "0"), std::to_string(n)) << TextKey(i);
        }
        saved = n;
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"save.db"})) << "nothing was set aside";
    EXPECT_EQ(log.Count("warning") + log.Count("error"), 0) << log.All();
}

}  // namespace
}  // namespace engine
