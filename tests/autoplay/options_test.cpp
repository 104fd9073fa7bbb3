// The automatic player's options on the game's command line: the engine parses them beside its
// own (engine/app/game_options.h), autoplay/options.h reads and checks them, and --help lists
// them with the engine's.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "autoplay/install.h"
#include "autoplay/options.h"
#include "autoplay/sweep.h"
#include "engine/app/game_hooks.h"
#include "engine/app/options.h"
#include "support/command_line.h"

namespace {

using engine::AppOptions;
using engine::ParseExit;

// The hooks main.cpp gives the engine, as far as the command line goes.
class AutoplayCommandLine : public ::testing::Test {
protected:
    // The options object handed over here is the one the tests read back after a parse, so
    // registration has to come before any command line is parsed. The program name set first is
    // the prefix the expected refusals start with.
    AutoplayCommandLine() {
        game.hooks.names.program = "beamfall";
        autoplay::AddTo(game.hooks, game.autoplay);
    }

    // Returns either the engine's options or an exit with a message; the automatic player's values
    // come back on the side, in game.autoplay, which the next call overwrites. The arguments are
    // taken by value because the program name is inserted in front, so callers list only what
    // follows it.
    std::variant<AppOptions, ParseExit> Parse(std::vector<std::string> args) {
        args.insert(args.begin(), "beamfall");
        return engine::ParseCommandLine(args, game.hooks);
    }

    // The first line of what a bad command line prints, checked to give exit code 2 and the usage.
    std::string Refusal(const std::vector<std::string>& args) { return test_support::RefusalLine(Parse(args), args); }

    // The hooks and the options they fill are kept together for the life of the fixture; gtest
    // builds a new fixture for every test, so nothing parsed in one test reaches another.
    struct {
        engine::GameHooks hooks;
        autoplay::Options autoplay;
    } game;
};

TEST_F(AutoplayCommandLine, TheAutomaticPlayersOptions) {
    const auto parsed = Parse({"--headless", "--autoplay", "greedy", "--report", "r.csv", "--plot", "p.png", "--seeds",
                               "3-18", "--jobs", "4"});
    // The message is read only when the assertion fails: on success the variant holds no ParseExit
    // and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << std::get<ParseExit>(parsed).message;
    // A reference, not a copy: the second parse below changes what it shows, so the first command
    // line's values must all be checked before then.
    const autoplay::Options& options = game.autoplay;
    EXPECT_EQ(options.strategy, "greedy");
    EXPECT_EQ(options.reportPath, "r.csv");
    EXPECT_EQ(options.plotPath, "p.png");
    ASSERT_TRUE(options.seeds);
    EXPECT_EQ(options.seeds->first, 3u);
    EXPECT_EQ(options.seeds->last, 18u);
    EXPECT_EQ(options.jobs, 4u);
    ASSERT_TRUE(std::holds_alternative<AppOptions>(Parse({"--headless", "--autoplay", "none"})));
    const autoplay::Options& plain = game.autoplay;
    EXPECT_FALSE(plain.seeds) << "a later command line forgets the earlier one's";
    // Zero can only mean that --jobs was not given, since a typed 0 is refused as outside 1 to
    // 4096.
    EXPECT_EQ(plain.jobs, 0u) << "one per core";
    EXPECT_FALSE(plain.reportPath);
}

TEST_F(AutoplayCommandLine, TheAutomaticPlayersOptionsGoTogether) {
    // Holds everything --seeds asks for (headless, a strategy, a report), so a case built on it is
    // refused for the options it adds and not for a missing companion.
    const std::vector<std::string> sweep = {"--headless", "--autoplay", "none", "--report", "r.csv"};
    const auto with = [&sweep](std::vector<std::string> more) {
        std::vector<std::string> args = sweep;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // The texts are compared whole, so rewording a message means changing it here too. Cases
    // written out in full leave out a companion option or test a path. "5-2" fails because A
    // exceeds B, "7" because it has no second number, and "+3" for its sign although 3 is within
    // the limits. The path cases count on /tmp and /dev/null existing and /no/such/folder not
    // existing.
    const Case cases[] = {
        {{"--headless", "--report", "r.csv"}, "beamfall: --report needs --autoplay STRATEGY: the report follows the automatic player"},
        {{"--headless", "--plot", "p.png"}, "beamfall: --plot needs --autoplay STRATEGY: the plot follows the automatic player"},
        {{"--headless", "--seeds", "1-2"}, "beamfall: --seeds needs --autoplay STRATEGY: a sweep plays the automatic player"},
        {{"--headless", "--autoplay", ""}, "beamfall: --autoplay needs a strategy, for example --autoplay greedy"},
        {with({"--jobs", "2"}), "beamfall: --jobs needs --seeds A-B: it says how many seeds play at once"},
        {with({"--seeds", "5-2"}), "beamfall: --seeds: \"5-2\" is not a range of seeds: give two whole numbers A-B with A at most B (for example 1-16)"},
        {with({"--seeds", "1-x"}), "beamfall: --seeds: \"1-x\" is not a range of seeds: give two whole numbers A-B with A at most B (for example 1-16)"},
        {with({"--seeds", "7"}), "beamfall: --seeds: \"7\" is not a range of seeds: give two whole numbers A-B with A at most B (for example 1-16)"},
        {with({"--seeds", "1-2", "--seed", "3"}), "beamfall: --seeds and --seed do not go together: a sweep gives every run its seed"},
        {{"--autoplay", "none", "--report", "r.csv", "--seeds", "1-2"}, "beamfall: --seeds needs --headless: every seed plays headless in its own process"},
        {{"--headless", "--autoplay", "none", "--seeds", "1-2"}, "beamfall: --seeds needs --report STEM.csv: every seed's files are named after it"},
        {with({"--seeds", "1-2", "--jobs", "0"}), "beamfall: --jobs: \"0\" is not a number of processes: give a whole number from 1 to 4096"},
        {with({"--seeds", "1-2", "--jobs", "+3"}), "beamfall: --jobs: \"+3\" is not a number of processes: give a whole number from 1 to 4096"},
        {{"--headless", "--autoplay", "none", "--report", "/no/such/folder/r.csv"}, "beamfall: --report: the folder /no/such/folder does not exist"},
        {{"--headless", "--autoplay", "none", "--plot", "/tmp"}, "beamfall: --plot: /tmp is a folder: name the file to write"},
        // Only a regular file or a new one is written (as root, --plot /dev/full once replaced the device).
        {{"--headless", "--autoplay", "none", "--plot", "/dev/null"},
         "beamfall: --plot: /dev/null is not a regular file (a device, a pipe or a socket): name a file to write"},
        {{"--headless", "--autoplay", "none", "--report", "/dev/null"},
         "beamfall: --report: /dev/null is not a regular file (a device, a pipe or a socket): name a file to write"},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the printed arguments tell which
    // case failed.
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.args), c.says) << testing::PrintToString(c.args);
}

TEST_F(AutoplayCommandLine, HelpListsThePlayersOptionsWithTheStrategies) {
    const auto parsed = Parse({"--help"});
    // Help ends the run through the same ParseExit as a refusal; the exit code 0 is what tells
    // them apart.
    ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed));
    EXPECT_EQ(std::get<ParseExit>(parsed).exitCode, 0);
    const std::string& help = std::get<ParseExit>(parsed).message;
    // Only fragments are searched for, so the order and layout of the help text may change freely.
    for (const char* words : {"--headless", "--autoplay STRATEGY", "greedy: buys the cheapest upgrade", "none: never spends",
                              "--report FILE", "--plot FILE", "--seeds A-B", "--jobs N"})
        EXPECT_NE(help.find(words), std::string::npos) << words << " in\n" << help;
}

// Every seed's process gets the command line without the sweep's options, with files of its own.
TEST_F(AutoplayCommandLine, ASeedsProcessGetsItsOwnFiles) {
    // The program name is written out because this list bypasses Parse and goes to SeedArguments
    // as well. One file option uses a space and the other an equals sign, so both spellings must
    // be recognised and removed.
    const std::vector<std::string> args = {"beamfall", "--headless", "--autoplay", "none", "--report", "/tmp/r.csv",
                                           "--plot=/tmp/p.png", "--seeds", "3-4", "--jobs", "2", "--seconds", "60"};
    // Parsing comes first because it fills game.autoplay, which the next call receives.
    ASSERT_TRUE(std::holds_alternative<AppOptions>(engine::ParseCommandLine(args, game.hooks)));
    // The untouched options keep their order and the seed's own follow. For seed 3, /tmp/r.csv
    // becomes /tmp/r-seed-3.csv, and the save and analytics files take the same stem with .db and
    // .jsonl; the plot keeps its own stem, giving /tmp/p-seed-3.png. The comparison is
    // order-sensitive.
    EXPECT_EQ(autoplay::SeedArguments(args, game.autoplay, 3),
              (std::vector<std::string>{"beamfall", "--headless", "--autoplay", "none", "--seconds", "60", "--seed", "3",
                                        "--report", "/tmp/r-seed-3.csv", "--save", "/tmp/r-seed-3.db", "--analytics",
                                        "/tmp/r-seed-3.jsonl", "--plot", "/tmp/p-seed-3.png"}));
}

}  // namespace
