// The command line: what it accepts, and the usage with exit code 2 for everything else.

#include <gtest/gtest.h>

#include "engine/app/options.h"

namespace {

using engine::AppOptions;
using engine::ParseCommandLine;
using engine::ParseExit;

std::variant<AppOptions, ParseExit> Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "beamfall");
    return ParseCommandLine(args);
}

TEST(CommandLine, AcceptsEveryOption) {
    const auto parsed = Parse({"--headless", "--seconds", "10", "--seed", "42", "--save", "/tmp/s.db", "--analytics",
                               "/tmp/a.jsonl", "--config", "/tmp/c.ini", "--script", "/tmp/play.txt"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const auto& o = std::get<AppOptions>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 10.0);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.savePath, "/tmp/s.db");
    EXPECT_EQ(o.analyticsPath, "/tmp/a.jsonl");
    EXPECT_EQ(o.configPath, "/tmp/c.ini");
    EXPECT_EQ(o.scriptPath, "/tmp/play.txt");
}

TEST(CommandLine, DefaultsWithNoArguments) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const auto& o = std::get<AppOptions>(parsed);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.savePath.has_value());
    EXPECT_FALSE(o.scriptPath.has_value());
}

TEST(CommandLine, BadArgumentsExitTwoWithTheUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},           {"--seconds"},          {"--seconds", "ten"}, {"--seconds", "-3"},
        {"--seed", "-1"},      {"--seed", "x"},        {"extra"},            {"--save", ""},
        {"--seconds", "inf"},  {"--headless=maybe"},   {"--seconds", "1e12"}, {"--script"},
        {"--script", ""},
    };
    for (const auto& args : bad) {
        const auto parsed = Parse(args);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed)) << args[0];
        const auto& exit = std::get<ParseExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2) << args[0];
        EXPECT_NE(exit.message.find("Usage"), std::string::npos) << exit.message;
    }
}

TEST(CommandLine, HelpExitsZero) {
    const auto parsed = Parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed));
    EXPECT_EQ(std::get<ParseExit>(parsed).exitCode, 0);
    EXPECT_NE(std::get<ParseExit>(parsed).message.find("--headless"), std::string::npos);
}

}  // namespace
