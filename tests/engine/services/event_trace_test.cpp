// The event trace's JSON Lines file: one object a line with its four fields in order, on the
// disk after Flush (and when the trace goes), texts that are not UTF-8 kept readable, and a file
// that cannot be opened told instead of traced.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/services/event_trace.h"

namespace {

namespace fs = std::filesystem;

// Opens the file afresh at each call, so it sees only what the trace has handed to the system, not
// what it still buffers.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EventTraceFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("beamfall-trace-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(EventTraceFile, WritesOneLineARaiseOnFlushAndWhenItGoes) {
    const fs::path file = dir / "trace.jsonl";
    // Gives Open something to replace: the trace starts its file anew instead of appending.
    std::ofstream(file) << "an older trace\n";
    std::string error;
    auto trace = engine::JsonLinesEventTrace::Open(file, error);
    ASSERT_NE(trace, nullptr) << error;
    trace->Record(0.5, "CoinBanked", false, 1);
    // The amount has 23 digits, more than a 64-bit integer can hold; passed as text, it must come
    // out quoted and complete.
    trace->Record(0.5, "MoneyEarned", "12345678901234567890123", 2);
    trace->Record(1.25, "showPopup", std::string("bad \xff byte"), 0);
    trace->Record(2.0, "MoneyIncrease", nullptr, 24);
    trace->Flush();
    // Payloads keep their JSON type: a bare false, quoted text and a null, and whole seconds keep
    // their decimal as 2.0.
    const std::string flushed =
        "{\"t\":0.5,\"event\":\"CoinBanked\",\"payload\":false,\"listeners\":1}\n"
        "{\"t\":0.5,\"event\":\"MoneyEarned\",\"payload\":\"12345678901234567890123\",\"listeners\":2}\n"
        "{\"t\":1.25,\"event\":\"showPopup\",\"payload\":\"bad \xef\xbf\xbd byte\",\"listeners\":0}\n"
        "{\"t\":2.0,\"event\":\"MoneyIncrease\",\"payload\":null,\"listeners\":24}\n";
    EXPECT_EQ(Read(file), flushed) << "the older trace is replaced; the lines are on the disk after Flush";
    // Recorded after the last Flush, so destroying the trace must write it out.
    trace->Record(3.0, "MoneyIncrease", nullptr, 24);
    trace.reset();
    EXPECT_EQ(Read(file), flushed + "{\"t\":3.0,\"event\":\"MoneyIncrease\",\"payload\":null,\"listeners\":24}\n");
}

TEST_F(EventTraceFile, AFileThatCannotBeOpenedIsToldAndGivesNoTrace) {
    // One path lies in a folder that does not exist, which Open must not create; the other is a
    // folder itself.
    for (const fs::path& file : {dir / "missing" / "trace.jsonl", dir}) {
        std::string error;
        EXPECT_EQ(engine::JsonLinesEventTrace::Open(file, error), nullptr) << file;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
}

}  // namespace
