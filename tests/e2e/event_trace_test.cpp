// --trace-events in the real program, headless: the file holds one JSON object a line for every
// raise of the bus (game time, event, payload, listener count) in the order of the game; a
// rewarded ad pressed by a script shows its whole handshake; tracing changes nothing of the
// play; and a file that cannot be written stops the run before it starts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_beamfall.h"

namespace fs = std::filesystem;

namespace {

// The boost button's ad (tests/e2e/boost_button_test.cpp has the timing): pressed at 3 s, it
// pays at 8 s.
constexpr const char* kPressBoost = "3 press Canvas/SafeArea/Boost";

class EventTraceRun : public e2e::ScratchTest {
protected:
    // A seeded run of 20 s from a fixed moment, with the boost pressed; `extra` adds options.
    e2e::Outcome Play(const std::string& name, const std::vector<std::string>& extra) {
        const fs::path script = dir / "boost.txt";
        std::ofstream(script) << kPressBoost << '\n';
        std::vector<std::string> args = {"--headless", "--seconds", "20", "--seed", "7",
                                         "--now", "2021-06-01T12:00:00+00:00", "--save", (dir / (name + ".db")).string(),
                                         "--analytics", (dir / (name + ".jsonl")).string(), "--script", script.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return e2e::Run(args, dir, env);
    }
};

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(object.is_discarded()) << "not JSON: " << line;
        lines.push_back(std::move(object));
    }
    return lines;
}

TEST_F(EventTraceRun, EveryRaiseIsALineAndACoinAndAnAdCanBeFollowed) {
    const fs::path trace = dir / "trace.jsonl";
    const e2e::Outcome run = Play("traced", {"--trace-events", trace.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<nlohmann::json> lines = ReadLines(trace);
    ASSERT_GT(lines.size(), 20u);

    double last = 0.0;
    for (const nlohmann::json& line : lines) {
        ASSERT_TRUE(line.is_object()) << line;
        ASSERT_EQ(line.size(), 4u) << line;
        ASSERT_TRUE(line["t"].is_number()) << line;
        ASSERT_TRUE(line["event"].is_string()) << line;
        ASSERT_TRUE(line.contains("payload")) << line;
        ASSERT_TRUE(line["listeners"].is_number_unsigned()) << line;
        const double t = line["t"].get<double>();
        EXPECT_GE(t, last) << "in the order of the game: " << line;
        EXPECT_LE(t, 20.0 + 1e-9) << line;
        last = t;
    }

    // A banked coin: the collector adds its money (MoneyEarned, MoneyIncrease), then says so.
    bool coinFollowed = false;
    for (std::size_t i = 2; i < lines.size() && !coinFollowed; ++i) {
        if (lines[i]["event"] != "CoinBanked") continue;
        EXPECT_TRUE(lines[i]["payload"].is_boolean());
        EXPECT_EQ(lines[i - 2]["event"], "MoneyEarned");
        EXPECT_TRUE(lines[i - 2]["payload"].is_string()) << "a big integer, as decimal text";
        EXPECT_EQ(lines[i - 1]["event"], "MoneyIncrease");
        EXPECT_TRUE(lines[i - 1]["payload"].is_null());
        EXPECT_GT(lines[i - 1]["listeners"].get<int>(), 1) << "the money counter and the buy buttons hear it";
        EXPECT_EQ(lines[i - 2]["t"], lines[i]["t"]);
        coinFollowed = true;
    }
    EXPECT_TRUE(coinFollowed) << "no coin was banked in 20 s";

    // The boost's ad: asked for at the press, paid at its end, then closed; the trace stamps game
    // time, which stands still under the ad, so all three come at the press's second.
    std::vector<std::string> ad;
    for (const nlohmann::json& line : lines) {
        const std::string event = line["event"];
        if (event == "showRewardedAd" || event == "rewardRewardedAd" || event == "errorRewardedAd")
            ad.push_back(event + "@" + std::to_string(static_cast<int>(line["t"].get<double>())) +
                         (line["payload"].is_string() ? ":" + line["payload"].get<std::string>() : ""));
    }
    EXPECT_EQ(ad, (std::vector<std::string>{"showRewardedAd@3:boost_x2", "rewardRewardedAd@3", "errorRewardedAd@3"}));
}

// The same seeded run with and without the trace: the same summary, analytics and save.
TEST_F(EventTraceRun, TracingChangesNothingOfThePlay) {
    const e2e::Outcome plain = Play("plain", {});
    const e2e::Outcome traced = Play("traced", {"--trace-events", (dir / "trace.jsonl").string()});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(traced.exitCode, 0) << traced.err;
    EXPECT_EQ(e2e::ReadFile(dir / "plain.jsonl"), e2e::ReadFile(dir / "traced.jsonl"));
    for (const char* key : {"money", "globalStage", "globalMaxStage", "boost_boost_x2", "time"})
        EXPECT_EQ(e2e::ReadSaved(dir / "plain.db", key), e2e::ReadSaved(dir / "traced.db", key)) << key;
    const auto summary = [](std::string out) {
        // The summary without its wall-clock figure ("in 0.03 s") and with the save's name alike.
        const std::size_t in = out.find(" in "), seed = out.find(", seed");
        if (in != std::string::npos && seed != std::string::npos) out.erase(in, seed - in);
        if (const std::size_t name = out.find("traced.db"); name != std::string::npos) out.replace(name, 9, "plain.db");
        return out;
    };
    EXPECT_EQ(summary(plain.out), summary(traced.out));
}

TEST_F(EventTraceRun, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    fs::create_directories(dir / "folder");
    struct Case {
        fs::path file;
        const char* told;
    };
    for (const Case& c : {Case{dir / "missing" / "trace.jsonl", "--trace-events"}, Case{dir / "folder", "is a folder"}}) {
        const fs::path save = dir / "save.db";
        const e2e::Outcome run = e2e::Run({"--headless", "--seconds", "1", "--save", save.string(),
                                           "--trace-events", c.file.string()},
                                          dir, env);
        EXPECT_EQ(run.exitCode, 2) << c.file;
        EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(save)) << c.file << ": nothing ran, nothing was saved";
    }
}

}  // namespace
