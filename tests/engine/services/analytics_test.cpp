/*
 * Pins down what the analytics sinks do with reported events. Report stamps an event with the
 * clock's moment and buffers it; SendNow appends the buffer to the log as one JSON object a line
 * and keeps the events if the write fails. The file cases compare the log's exact bytes, with a
 * fake clock and a folder made fresh for each test, and cover logs that cannot be written, broken
 * UTF-8 and the player switching collection off. The recording version keeps its events in memory,
 * where sent and pending ones can be told apart.
 */
#include "engine/services/analytics.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/scoped_env.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test_support::ScopedEnv;
using test_support::ScopedLogCapture;

// 2026-12-23T10:00:00+01:00
constexpr DateTime kMorning{1'798'016'400, 3600};

// Reads the bytes unchanged, so the tests can compare exact lines; a file that cannot be opened
// reads as empty text.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep runs side by side out of each other's folder.
        folder_ = fs::path(::testing::TempDir()) /
                  ("beamfall_analytics_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Declared before the clock, so TZ is set when the clock is built and put back only after it
    // is gone.
    ScopedEnv zone_{"TZ", "Europe/Berlin"};  // kMorning's zone, for the clock's later moments
    fs::path folder_;
    FakeClock clock_{kMorning};
};

TEST_F(JsonLinesAnalyticsTest, WritesOneExactLinePerEventOnSendNow) {
    const fs::path log = folder_ / "analytics.jsonl";
    JsonLinesAnalytics analytics(log, clock_);
    analytics.Report("level_start", {{"level_number", 1}, {"level_name", std::string("1_stage")}});
    // No parameters must still give an empty params object in the line, not a missing key.
    analytics.Report("tutorial_done", {});

    EXPECT_FALSE(fs::exists(log)) << "nothing is written before SendNow";
    EXPECT_EQ(analytics.PendingCount(), 2u);
    analytics.SendNow();

    // Compared as text and not parsed, so the order of the keys and the newline after the last
    // event are fixed too.
    EXPECT_EQ(ReadFile(log),
              "{\"event\":\"level_start\",\"params\":{\"level_number\":1,\"level_name\":\"1_stage\"},"
              "\"at\":\"2026-12-23T10:00:00+01:00\"}\n"
              "{\"event\":\"tutorial_done\",\"params\":{},\"at\":\"2026-12-23T10:00:00+01:00\"}\n");
    EXPECT_EQ(analytics.PendingCount(), 0u);
}

TEST_F(JsonLinesAnalyticsTest, KeepsParameterOrderAndTypes) {
    const fs::path log = folder_ / "analytics.jsonl";
    JsonLinesAnalytics analytics(log, clock_);
    // Reverse alphabetical, so a sorting JSON object would show.
    analytics.Report("boost", {{"zeta", true},
                               {"mid", false},
                               {"alpha", std::int32_t{INT_MIN}},
                               {"beta", std::int32_t{INT_MAX}},
                               {"text", std::string("say \"hi\"\\ \xc3\xa9")},
                               {"digits", std::string("42")}});
    analytics.SendNow();

    // The string 42 stays quoted while numbers and booleans are bare, quotes and backslashes are
    // escaped, and the two-byte UTF-8 letter goes through as it is.
    EXPECT_EQ(ReadFile(log),
              "{\"event\":\"boost\",\"params\":{\"zeta\":true,\"mid\":false,\"alpha\":-2147483648,"
              "\"beta\":2147483647,\"text\":\"say \\\"hi\\\"\\\\ \xc3\xa9\",\"digits\":\"42\"},"
              "\"at\":\"2026-12-23T10:00:00+01:00\"}\n");
}

TEST_F(JsonLinesAnalyticsTest, StampsEventsWhenReportedAndAppendsAcrossSends) {
    const fs::path log = folder_ / "analytics.jsonl";
    {
        std::ofstream earlier(log);
        earlier << "{\"event\":\"from_last_session\"}\n";
    }
    JsonLinesAnalytics analytics(log, clock_);
    analytics.Report("first", {});
    // Advancing between report and send shows which moment counts: the first event keeps 10:00:00,
    // the second gets 10:01:30, and the 5 seconds added later show in neither.
    clock_.Advance(90);
    analytics.SendNow();
    analytics.Report("second", {{"n", 2}});
    clock_.Advance(5);
    analytics.SendNow();
    analytics.SendNow();  // nothing buffered: writes nothing

    EXPECT_EQ(ReadFile(log),
              "{\"event\":\"from_last_session\"}\n"
              "{\"event\":\"first\",\"params\":{},\"at\":\"2026-12-23T10:00:00+01:00\"}\n"
              "{\"event\":\"second\",\"params\":{\"n\":2},\"at\":\"2026-12-23T10:01:30+01:00\"}\n");
}

TEST_F(JsonLinesAnalyticsTest, CreatesTheLogsFolder) {
    // Neither folder level exists yet, so the send itself has to make both.
    const fs::path log = folder_ / "new" / "nested" / "analytics.jsonl";
    JsonLinesAnalytics analytics(log, clock_);
    analytics.Report("first", {});
    analytics.SendNow();
    EXPECT_TRUE(fs::is_regular_file(log));
    EXPECT_EQ(analytics.PendingCount(), 0u);
}

TEST_F(JsonLinesAnalyticsTest, AnUnwritableLogKeepsTheEventsForTheNextSend) {
    struct Case {
        const char* what;
        fs::path blocker;  // made a regular file or a folder so the log cannot be written
        bool blockerIsFolder;
        fs::path log;
    };
    const Case cases[] = {
        {"folder is a file", folder_ / "taken", false, folder_ / "taken" / "analytics.jsonl"},
        {"log is a folder", folder_ / "analytics.jsonl", true, folder_ / "analytics.jsonl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.blockerIsFolder) {
            fs::create_directories(c.blocker);
        } else {
            std::ofstream(c.blocker) << "not a folder";
        }
        JsonLinesAnalytics analytics(c.log, clock_);
        analytics.Report("kept", {{"n", 1}});
        {
            ScopedLogCapture logs;
            analytics.SendNow();
            EXPECT_TRUE(logs.HasWarningWith(c.blocker.string())) << "the warning names the path";
        }
        EXPECT_EQ(analytics.PendingCount(), 1u);

        fs::remove_all(c.blocker);
        analytics.Report("later", {});
        // The retry sends the kept event ahead of the later one, so the order of reporting
        // survives a failure.
        analytics.SendNow();
        EXPECT_EQ(analytics.PendingCount(), 0u);
        EXPECT_EQ(ReadFile(c.log),
                  "{\"event\":\"kept\",\"params\":{\"n\":1},\"at\":\"2026-12-23T10:00:00+01:00\"}\n"
                  "{\"event\":\"later\",\"params\":{},\"at\":\"2026-12-23T10:00:00+01:00\"}\n");
        fs::remove_all(c.log);
    }
}

TEST_F(JsonLinesAnalyticsTest, AFailedWriteKeepsTheEventsAndCutsTheLogBack) {
    const fs::path log = folder_ / "analytics.jsonl";
    std::ofstream(log) << "an earlier line\n";
    JsonLinesAnalytics analytics(log, clock_);
    // The name alone is 8000 bytes, so with the 16 already in the log the line cannot fit under
    // 4096 and the write stops inside it.
    analytics.Report("kept", {{"name", std::string(8000, 'x')}});
    {
        // The disk fills up partway through the line.
        const test_support::FileSizeLimit full(4096);
        ScopedLogCapture logs;
        analytics.SendNow();
        EXPECT_TRUE(logs.HasWarningWith(log.string()));
    }
    EXPECT_EQ(analytics.PendingCount(), 1u);
    // Half a line left behind would run into the next appended event and spoil both.
    EXPECT_EQ(ReadFile(log), "an earlier line\n") << "no half line is left";
    analytics.SendNow();
    EXPECT_EQ(analytics.PendingCount(), 0u);
    EXPECT_EQ(ReadFile(log).find("an earlier line\n{\"event\":\"kept\""), 0u) << "sent once, whole, once there is room";
}

// A log is appended to only when it is a regular file (or new): never through a link, never a
// device or a pipe (which would not even wait for a reader); the events wait for the next send.
TEST_F(JsonLinesAnalyticsTest, ALogThatIsNoRegularFileIsNeverWritten) {
    std::ofstream(folder_ / "elsewhere.txt") << "the player's file\n";
    const fs::path link = folder_ / "link.jsonl", pipe = folder_ / "pipe.jsonl";
    fs::create_symlink(folder_ / "elsewhere.txt", link);
    // Must succeed before going on: without the pipe, the log would be a new file and would simply
    // be written.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const fs::path& log : {link, pipe}) {
        SCOPED_TRACE(log.string());
        JsonLinesAnalytics analytics(log, clock_);
        analytics.Report("kept", {});
        ScopedLogCapture logs;
        analytics.SendNow();
        EXPECT_TRUE(logs.HasWarningWith(log.string()));
        EXPECT_EQ(analytics.PendingCount(), 1u);
    }
    // Reading the target shows that nothing was written through the link; the next checks show
    // that neither special file was replaced by a regular one.
    EXPECT_EQ(ReadFile(folder_ / "elsewhere.txt"), "the player's file\n");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(JsonLinesAnalyticsTest, InvalidUtf8IsReplacedNotThrown) {
    const fs::path log = folder_ / "analytics.jsonl";
    JsonLinesAnalytics analytics(log, clock_);
    // The bytes ff and fe never occur in UTF-8, and c3 alone lacks its second byte. Each becomes
    // U+FFFD, written as ef bf bd, whether in the event name, a key or a value.
    analytics.Report("bad\xff", {{"name\xfe", std::string("\xc3")}});
    analytics.SendNow();
    EXPECT_EQ(ReadFile(log),
              "{\"event\":\"bad\xef\xbf\xbd\",\"params\":{\"name\xef\xbf\xbd\":\"\xef\xbf\xbd\"},"
              "\"at\":\"2026-12-23T10:00:00+01:00\"}\n");
}

// The player's "no": what was buffered is never written, nor anything reported while it holds;
// saying yes again collects from then on only.
TEST_F(JsonLinesAnalyticsTest, TurningCollectingOffDropsTheBufferAndEveryLaterReport) {
    const fs::path log = folder_ / "analytics.jsonl";
    JsonLinesAnalytics analytics(log, clock_);
    analytics.Report("sent_before", {});
    analytics.SendNow();
    analytics.Report("buffered", {{"level_number", 2}});
    analytics.Report("buffered_too", {});

    analytics.SetCollecting(false);
    EXPECT_FALSE(analytics.IsCollecting());
    EXPECT_EQ(analytics.PendingCount(), 0u) << "the buffer goes at the switch";
    analytics.Report("while_off", {});
    analytics.SendNow();
    EXPECT_EQ(analytics.PendingCount(), 0u);

    // Turning it on brings back neither the dropped buffer nor the report made meanwhile; the log
    // below goes straight from sent_before to after_on.
    analytics.SetCollecting(true);
    analytics.Report("after_on", {});
    analytics.SendNow();
    EXPECT_EQ(ReadFile(log),
              "{\"event\":\"sent_before\",\"params\":{},\"at\":\"2026-12-23T10:00:00+01:00\"}\n"
              "{\"event\":\"after_on\",\"params\":{},\"at\":\"2026-12-23T10:00:00+01:00\"}\n");
}

TEST(RecordingAnalyticsTest, TurningCollectingOffForgetsOnlyThePendingEvents) {
    RecordingAnalytics analytics;
    analytics.Report("sent", {});
    analytics.SendNow();
    analytics.Report("pending", {});
    analytics.SetCollecting(false);
    analytics.Report("while_off", {});
    // Fatal on a mismatch, because the next line indexes the first element.
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0].name, "sent");
    EXPECT_TRUE(analytics.PendingEvents().empty());
}

TEST(RecordingAnalyticsTest, TellsSentEventsFromPendingOnes) {
    ScopedEnv zone("TZ", "Europe/Berlin");
    FakeClock clock(kMorning);
    RecordingAnalytics analytics(clock);
    analytics.Report("a", {{"x", 1}, {"y", true}});
    clock.Advance(10);
    analytics.Report("b", {});
    analytics.SendNow();
    analytics.Report("c", {{"s", std::string("t")}});

    // Events holds sent and pending ones together in the order reported: a and b were sent, c
    // still waits, so 3 splits into 2 and 1.
    ASSERT_EQ(analytics.Events().size(), 3u);
    EXPECT_EQ(analytics.Events()[0],
              (AnalyticsEvent{"a", {{"x", 1}, {"y", true}}, kMorning}));
    // The event b was reported 10 seconds after a, and the send that followed did not restamp it.
    EXPECT_EQ(analytics.Events()[1].at, kMorning.AddSeconds(10));
    ASSERT_EQ(analytics.SentEvents().size(), 2u);
    EXPECT_EQ(analytics.SentEvents()[1].name, "b");
    ASSERT_EQ(analytics.PendingEvents().size(), 1u);
    EXPECT_EQ(analytics.PendingEvents()[0].name, "c");
    // Counts calls of SendNow, not events: one call sent two.
    EXPECT_EQ(analytics.SendCount(), 1);
}

}  // namespace
}  // namespace engine
