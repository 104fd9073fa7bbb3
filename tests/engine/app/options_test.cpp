// The command line: what it accepts, and the usage with exit code 2 for everything else.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/app/game_hooks.h"
#include "engine/app/options.h"
#include "support/command_line.h"

namespace {

namespace fs = std::filesystem;

using engine::AppOptions;
using engine::ParseCommandLine;
using engine::ParseExit;

// A game of the engine's options only, named as this game names itself.
engine::GameHooks PlainGame() {
    engine::GameHooks game;
    // Only the program name is set, so messages start with "beamfall: ". The game's option list
    // and its reader stay at their defaults, which leaves the engine's options alone to be tested.
    game.names.program = "beamfall";
    return game;
}

// Runs the parser as main would, with the program name put in front as the first argument; args is
// taken by value so that it can be changed. The result holds either the options of an accepted
// line or a ParseExit with exit code and message, and the tests check which one it is before they
// read it.
std::variant<AppOptions, ParseExit> Parse(std::vector<std::string> args, const engine::GameHooks& game = PlainGame()) {
    args.insert(args.begin(), "beamfall");
    return ParseCommandLine(args, game);
}

TEST(CommandLine, AcceptsEveryOption) {
    // The options have to fit together, not just parse one by one: --now is taken only with
    // --headless, and --at 2.5 lies within the 10 seconds of the run. The config and script files
    // need not exist, since a missing input is not refused at this stage.
    const auto parsed = Parse({"--headless", "--seconds", "10", "--seed", "42", "--save", "/tmp/s.db", "--analytics",
                               "/tmp/a.jsonl", "--config", "/tmp/c.ini", "--script", "/tmp/play.txt", "--screenshot",
                               "/tmp/shot.png", "--at", "2.5", "--now", "2026-03-29T03:00:05+02:00", "--dump-interface",
                               "/tmp/ui.jsonl", "--trace-events", "/tmp/trace.jsonl"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const auto& o = std::get<AppOptions>(parsed);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seconds, 10.0);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.savePath, "/tmp/s.db");
    EXPECT_EQ(o.analyticsPath, "/tmp/a.jsonl");
    EXPECT_EQ(o.configPath, "/tmp/c.ini");
    EXPECT_EQ(o.scriptPath, "/tmp/play.txt");
    EXPECT_EQ(o.screenshotPath, "/tmp/shot.png");
    EXPECT_EQ(o.screenshotAt, 2.5);
    // The expected moment is read from the same text by the engine's own date-time reader, so this
    // checks that the option's value reaches the field.
    EXPECT_EQ(o.now, engine::ParseDateTime("2026-03-29T03:00:05+02:00"));
    EXPECT_EQ(o.interfaceDumpPath, "/tmp/ui.jsonl");
    EXPECT_EQ(o.traceEventsPath, "/tmp/trace.jsonl");
}

TEST(CommandLine, DefaultsWithNoArguments) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    const auto& o = std::get<AppOptions>(parsed);
    EXPECT_FALSE(o.headless);
    // The field holds only what was given on the command line. EndSeconds() works out the end of
    // the run from it, so the two are checked separately.
    EXPECT_FALSE(o.seconds.has_value());
    EXPECT_FALSE(o.EndSeconds().has_value()) << "a window plays until it is closed";
    EXPECT_FALSE(o.seed.has_value());
    EXPECT_FALSE(o.savePath.has_value());
    EXPECT_FALSE(o.scriptPath.has_value());
    EXPECT_FALSE(o.screenshotPath.has_value());
    EXPECT_FALSE(o.screenshotAt.has_value());
    EXPECT_FALSE(o.now.has_value()) << "the clock starts at the real moment";
    EXPECT_FALSE(o.interfaceDumpPath.has_value());
}

// The end follows a fixed order: a given --seconds counts in either mode, otherwise a headless run
// ends at 60, and otherwise a window has no end.
TEST(CommandLine, WhenTheRunEnds) {
    struct Case {
        std::vector<std::string> args;
        std::optional<double> end;
    };
    // A given 0 is a value and not a missing one, so that headless run ends at 0.0 and does not
    // take the default of 60.
    const Case cases[] = {
        {{"--headless"}, 60.0},
        {{"--headless", "--seconds", "8"}, 8.0},
        {{"--headless", "--seconds", "0"}, 0.0},
        {{"--seconds", "3"}, 3.0},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.args);
        ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
        EXPECT_EQ(std::get<AppOptions>(parsed).EndSeconds(), c.end) << testing::PrintToString(c.args);
    }
}

// The range for --at includes both of its ends: 0 and 8 are accepted for a run of 8 seconds, and
// 60 for a headless run that takes its default length. The refusals just past the end are in
// ProblemsAreNamedExactly.
TEST(CommandLine, ScreenshotTimesWithinTheRun) {
    const std::vector<std::vector<std::string>> good = {
        {"--headless", "--seconds", "8", "--screenshot", "shot.png", "--at", "8"},
        {"--headless", "--seconds", "8", "--screenshot", "shot.png", "--at", "0"},
        {"--headless", "--screenshot", "shot.png", "--at", "60"},
        {"--screenshot", "shot.png", "--at", "1000"},  // a window without --seconds has no end
        {"--seconds", "3", "--screenshot", "shot.png", "--at", "2.99"},
    };
    for (const auto& args : good)
        EXPECT_TRUE(std::holds_alternative<AppOptions>(Parse(args))) << testing::PrintToString(args);
}

TEST(CommandLine, BadArgumentsExitTwoWithTheUsage) {
    // The lists mix kinds of mistakes: an unknown option, a missing value, an empty path, a value
    // out of form or range, a stray word, and a flag given a value it cannot take. Here just the
    // exit code and the presence of the usage are checked; the exact wording is left to the tests
    // below.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},           {"--seconds"},          {"--seconds", "ten"}, {"--seconds", "-3"},
        {"--seed", "-1"},      {"--seed", "x"},        {"extra"},            {"--save", ""},
        {"--seconds", "inf"},  {"--headless=maybe"},   {"--seconds", "1e12"}, {"--script"},
        {"--script", ""},      {"--screenshot"},       {"--screenshot", ""}, {"--screenshot", "a.png", "--at"},
        {"--dump-interface"},  {"--dump-interface", ""},  {"--trace-events"},    {"--trace-events", ""},
        {"--headless", "--autoplay", "none", "--report", "r.csv", "--seeds", "1-2", "--trace-events", "t.jsonl"},
    };
    for (const auto& args : bad) {
        const auto parsed = Parse(args);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed)) << testing::PrintToString(args);
        const auto& exit = std::get<ParseExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2) << args[0];
        // The usage is searched for anywhere in the message, because the first line is the one
        // that names the problem.
        EXPECT_NE(exit.message.find("Usage"), std::string::npos) << exit.message;
    }
}

// The first line of what a bad command line prints, checked to give exit code 2 and the usage.
std::string Refusal(const std::vector<std::string>& args) { return test_support::RefusalLine(Parse(args), args); }

// Numbers are read in their plain decimal form only: no hex, no unit, no infinity, nothing
// clamped; every bad one says what it wants in words.
TEST(CommandLine, NumbersOutOfTheirFormOrRangeAreNamed) {
    // This ending begins with the closing quote, so a case adds only the opening quote and the bad
    // text: "0x10 plus this ending reads "0x10" is not a number of seconds.
    const std::string seconds = "\" is not a number of seconds: give the game time to play in seconds, from 0 to "
                                "1000000000 (for example 600)";
    // A value that is a proper number but too small or too large is repeated without quotes and
    // gets this other ending. So for --seconds, 5s is a matter of form, while -1 and 1e12 are
    // matters of range.
    const std::string secondsRange = " is out of range: give the game time to play in seconds, from 0 to 1000000000";
    // A seed has no sign and no exponent in its form, so -1 and 1e3 get this ending, although
    // --seconds reads both as numbers. The upper limit is the largest unsigned 64-bit value.
    const std::string seed = "\" is not a seed: give a whole number from 0 to 18446744073709551615";
    // The range cases sit right at the limits: 1000000000.5 is half a second too long, and
    // 18446744073709551616 is one more than the largest seed. The much longer row of nines must be
    // told as out of range too, not wrapped around or cut to fit.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--seconds", "0x10"}, "beamfall: --seconds: \"0x10" + seconds},
        {{"--headless", "--seconds", "inf"}, "beamfall: --seconds: \"inf" + seconds},
        {{"--headless", "--seconds", "nan"}, "beamfall: --seconds: \"nan" + seconds},
        {{"--headless", "--seconds", "5s"}, "beamfall: --seconds: \"5s" + seconds},
        {{"--headless", "--seconds", " 5"}, "beamfall: --seconds: \" 5" + seconds},
        {{"--headless", "--seconds", "+5"}, "beamfall: --seconds: \"+5" + seconds},
        {{"--headless", "--seconds", ""}, "beamfall: --seconds: \"" + seconds},
        {{"--headless", "--seconds", "-1"}, "beamfall: --seconds: -1" + secondsRange},
        {{"--headless", "--seconds", "1e12"}, "beamfall: --seconds: 1e12" + secondsRange},
        {{"--headless", "--seconds", "1000000000.5"}, "beamfall: --seconds: 1000000000.5" + secondsRange},
        {{"--seed", "18446744073709551616"},
         "beamfall: --seed: 18446744073709551616 is out of range: a seed is a whole number from 0 to 18446744073709551615"},
        {{"--seed", "99999999999999999999999999"},
         "beamfall: --seed: 99999999999999999999999999 is out of range: a seed is a whole number from 0 to "
         "18446744073709551615"},
        {{"--seed", "-1"}, "beamfall: --seed: \"-1" + seed},
        {{"--seed", "0x10"}, "beamfall: --seed: \"0x10" + seed},
        {{"--seed", "1e3"}, "beamfall: --seed: \"1e3" + seed},
        {{"--seed", ""}, "beamfall: --seed: \"" + seed},
        {{"--screenshot", "a.png", "--at", "0x10"},
         "beamfall: --at: \"0x10\" is not a time: give the game time in seconds, 0 or more (for example 2.5)"},
        {{"--screenshot", "a.png", "--at", " 2"},
         "beamfall: --at: \" 2\" is not a time: give the game time in seconds, 0 or more (for example 2.5)"},
    };
    for (const auto& [args, message] : cases) EXPECT_EQ(Refusal(args), message) << testing::PrintToString(args);

    // The largest seed must come through exactly, which it would not if it were read as a double
    // on the way. Leading zeros do not switch to octal: 007 is 7.
    const std::pair<std::vector<std::string>, std::uint64_t> seeds[] = {
        {{"--seed", "18446744073709551615"}, 18446744073709551615ULL}, {{"--seed", "0"}, 0}, {{"--seed", "007"}, 7}};
    for (const auto& [args, value] : seeds) {
        const auto parsed = Parse(args);
        ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << args[1];
        EXPECT_EQ(std::get<AppOptions>(parsed).seed, value);
    }
    // An exponent is part of the decimal form for seconds, so 1e3 means 1000, and the upper limit
    // of 1000000000 is itself accepted.
    const std::pair<const char*, double> times[] = {{"1e3", 1000.0}, {"0.5", 0.5}, {"1000000000", 1e9}, {"0", 0.0}};
    for (const auto& [text, value] : times) {
        const auto parsed = Parse({"--headless", "--seconds", text});
        ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << text;
        EXPECT_EQ(std::get<AppOptions>(parsed).seconds, value) << text;
    }
}

// Whatever bytes an argument holds, the message shows them as escapes and cuts a long one short:
// the terminal gets no control characters and no flood.
TEST(CommandLine, MessagesShowBinaryArgumentsAsEscapesAndCutLongOnes) {
    // Far longer than the 600 characters allowed below, so a message that repeated the word whole
    // would fail. The expected text keeps its first 40 characters and then three dots.
    const std::string longWord(10'000, 'x');
    // In C++ a \x escape takes in as many hex digits as follow it. Here [ and g end the escapes,
    // so the bytes are 0x1B and 0x01; putting a letter from a to f right after one would change
    // the byte that is tested.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--seconds", "5\x1b[2J"}, "beamfall: --seconds: \"5\\x1B[2J\" is not a number of seconds"},
        {{"--seed", "\xff\xfe"}, "beamfall: --seed: \"\\xFF\\xFE\" is not a seed"},
        {{"--headless", "--now", "2026\r\n"}, "beamfall: --now: \"2026\\x0D\\x0A\" is not a date-time"},
        {{"--headless", "--seconds", longWord}, "beamfall: --seconds: \"" + std::string(40, 'x') + "...\" is not"},
        {{"--b\x01gus\x7f"}, "beamfall: The following argument was not expected: --b\\x01gus\\x7F"},
    };
    for (const auto& [args, start] : cases) {
        const std::string line = Refusal(args);
        // Only the start is compared, since the rest of the line is the advice whose wording is
        // pinned down by the tests of the single options.
        EXPECT_EQ(line.substr(0, start.size()), start);
        EXPECT_LT(line.size(), 600u);
        // The cast matters where char is signed: the byte 0xC3 would be -61 there and count as
        // below 0x20. What fails here is a control character or 0x7F; bytes from 0x80 up pass this
        // check.
        for (const char c : line) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << line;
    }
    // A stray word takes another path than an option's value: the parser refuses it as unexpected,
    // and that message has to be cut as well.
    const std::string unexpected = Refusal({"--headless", longWord});
    EXPECT_LT(unexpected.size(), 600u) << "an unknown argument is cut too";
}

// The screenshot's checks, each with the first line of its message.
class ScreenshotArguments : public ::testing::Test {
protected:
    // Leaves a folder "shots" and a regular file "file" for the tests to point options at. The
    // folder call comes first because it also makes dir, without which the file could not be
    // opened. Links and pipes are added by the tests that need them.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("beamfall-options-" + std::to_string(::getpid()));
        fs::create_directories(dir / "shots");
        std::ofstream(dir / "file") << "x";
    }
    // Removing the tree deletes links themselves and not what they point to, and pipes go like
    // other entries.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ScreenshotArguments, ProblemsAreNamedExactly) {
    // Messages repeat a path as it was given, so the same strings serve as arguments and as parts
    // of the expected text.
    const std::string shots = (dir / "shots").string();
    const std::string shot = (dir / "shots" / "a.png").string();
    // The cases go from the time to the file. The end that --at is held against is 8, 60 or 3
    // seconds, and the message for 60 adds that it is the headless default. For the file, a
    // missing folder, a regular file standing where a folder should be, a folder, a link, a pipe
    // and a device are each told apart.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--at", "2"}, "beamfall: --at needs --screenshot FILE: it says when that screenshot is taken"},
        {{"--screenshot", shot, "--at", "-1"},
         "beamfall: --at: \"-1\" is not a time: give the game time in seconds, 0 or more (for example 2.5)"},
        {{"--screenshot", shot, "--at", "nan"},
         "beamfall: --at: \"nan\" is not a time: give the game time in seconds, 0 or more (for example 2.5)"},
        {{"--screenshot", shot, "--at", "inf"},
         "beamfall: --at: \"inf\" is not a time: give the game time in seconds, 0 or more (for example 2.5)"},
        {{"--screenshot", shot, "--at", "2s"},
         "beamfall: --at: \"2s\" is not a time: give the game time in seconds, 0 or more (for example 2.5)"},
        {{"--headless", "--seconds", "8", "--screenshot", shot, "--at", "8.5"},
         "beamfall: --at 8.5 lies past the end of the run at 8 s (--seconds): the screenshot would never be taken"},
        {{"--headless", "--screenshot", shot, "--at", "61"},
         "beamfall: --at 61 lies past the end of the run at 60 s (--seconds, 60 by default when headless): the "
         "screenshot would never be taken"},
        {{"--seconds", "3", "--screenshot", shot, "--at", "4"},
         "beamfall: --at 4 lies past the end of the run at 3 s (--seconds): the screenshot would never be taken"},
        {{"--headless", "--screenshot", (dir / "none" / "a.png").string()},
         "beamfall: --screenshot: the folder " + (dir / "none").string() + " does not exist"},
        {{"--headless", "--screenshot", shots}, "beamfall: --screenshot: " + shots + " is a folder: name the PNG file to write"},
        {{"--headless", "--screenshot", (dir / "file" / "a.png").string()},
         "beamfall: --screenshot: " + (dir / "file").string() + " is not a folder"},
        {{"--headless", "--screenshot", (dir / "link.png").string()},
         "beamfall: --screenshot: " + (dir / "link.png").string() +
             " is a symbolic link: a screenshot replaces only a regular file; name the file itself"},
        {{"--headless", "--screenshot", (dir / "pipe").string()},
         "beamfall: --screenshot: " + (dir / "pipe").string() +
             " is not a regular file (a device, a pipe or a socket): name a PNG file to write"},
        {{"--headless", "--screenshot", "/dev/null"},
         "beamfall: --screenshot: /dev/null is not a regular file (a device, a pipe or a socket): name a PNG file to "
         "write"},
    };
    // The table above holds only paths and texts, so the link and the pipe can be made after it,
    // but they must exist before the first Parse call or those paths would count as new files.
    fs::create_symlink(dir / "file", dir / "link.png");
    // mkfifo returns 0 on success. Stopping here on failure keeps the pipe case from failing later
    // for a reason that has nothing to do with the parser.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const auto& [args, message] : cases) {
        const auto parsed = Parse(args);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed)) << message;
        const auto& exit = std::get<ParseExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2) << message;
        // Cuts the message at its first line break, so the problem is compared in full while the
        // usage below it may change freely.
        EXPECT_EQ(exit.message.substr(0, exit.message.find('\n')), message);
        EXPECT_NE(exit.message.find("Usage"), std::string::npos) << exit.message;
    }
    // The accepted side: a new name in an existing folder, a bare name without a folder part, and
    // a regular file that is already there.
    EXPECT_TRUE(std::holds_alternative<AppOptions>(Parse({"--headless", "--screenshot", shot})));
    EXPECT_TRUE(std::holds_alternative<AppOptions>(Parse({"--headless", "--screenshot", "in-the-working-dir.png"})));
    EXPECT_TRUE(std::holds_alternative<AppOptions>(Parse({"--headless", "--screenshot", (dir / "file").string()})))
        << "an earlier screenshot, a regular file, is replaced";
    EXPECT_TRUE(fs::is_symlink(dir / "link.png")) << "nothing was touched";
}

// Every file an option names is looked at before anything runs (exit code 2): the game writes only
// a regular file or a new one, and reads only a regular file. /dev/null is only looked at here.
TEST_F(ScreenshotArguments, EveryFileOptionRefusesWhatIsNoRegularFile) {
    // One path for each kind of thing an option can be pointed at. "gone" is never created, so the
    // second link leads nowhere.
    const fs::path pipe = dir / "pipe", link = dir / "link", dangling = dir / "dangling", folder = dir / "shots";
    // No one holds the other end of this pipe. A check that opened it in the usual blocking way
    // would wait forever, so the paths have to be judged without opening them.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(dir / "file", link);
    // Making a symbolic link does not need its target to exist, which is what gives the dangling
    // one.
    fs::create_symlink(dir / "gone", dangling);
    // The endings differ by what the option does with its file: written outputs share the first
    // two, and inputs use the third. The save and the script have wordings of their own, spelled
    // out in their cases.
    const std::string device = " is not a regular file (a device, a pipe or a socket): name a file to write";
    const std::string linked = " is a symbolic link: the game writes only a regular file; name the file itself";
    const std::string unread = " is not a regular file (a device, a pipe or a socket): name the file to read";
    struct Case {
        std::vector<std::string> args;
        std::string message;  // "" when the option takes the file
    };
    // The same path can be right for one option and wrong for another. The link to a regular file
    // is refused by --export-save, --trace-events and --analytics but taken by --save and
    // --import-save; the pipe is refused by --config but taken by --script.
    const std::vector<Case> cases = {
        // The outputs: nothing but a regular file or a new name.
        {{"--export-save", pipe.string()}, "beamfall: --export-save: " + pipe.string() + device},
        {{"--export-save", link.string()}, "beamfall: --export-save: " + link.string() + linked},
        {{"--export-save", "/dev/null"}, "beamfall: --export-save: /dev/null" + device},
        {{"--headless", "--dump-interface", "/dev/null"}, "beamfall: --dump-interface: /dev/null" + device},
        {{"--headless", "--dump-interface", dangling.string()}, "beamfall: --dump-interface: " + dangling.string() + linked},
        {{"--headless", "--trace-events", pipe.string()}, "beamfall: --trace-events: " + pipe.string() + device},
        {{"--headless", "--trace-events", link.string()}, "beamfall: --trace-events: " + link.string() + linked},
        {{"--headless", "--analytics", "/dev/null"}, "beamfall: --analytics: /dev/null" + device},
        {{"--headless", "--analytics", link.string()}, "beamfall: --analytics: " + link.string() + linked},
        {{"--headless", "--analytics", folder.string()},
         "beamfall: --analytics: " + folder.string() + " is a folder: name the file to write"},
        {{"--headless", "--analytics", (dir / "made" / "a.jsonl").string()}, ""},  // its folder is made
        // The save is written where it stands: a link that names a save is the save.
        {{"--headless", "--save", "/dev/null"},
         "beamfall: --save: /dev/null is not a regular file (a device, a pipe or a socket): name a save file to write"},
        {{"--headless", "--save", pipe.string()}, "beamfall: --save: " + pipe.string() +
                                                      " is not a regular file (a device, a pipe or a socket): name a save "
                                                      "file to write"},
        {{"--headless", "--save", folder.string()},
         "beamfall: --save: " + folder.string() + " is a folder: name the save file to write"},
        {{"--headless", "--save", dangling.string()},
         "beamfall: --save: " + dangling.string() + " is a symbolic link that names no regular file: name the save file itself"},
        {{"--headless", "--save", link.string()}, ""},
        {{"--headless", "--save", (dir / "new" / "s.db").string()}, ""},
        // The inputs: read through links, never from a device; a script from a pipe too.
        {{"--headless", "--config", "/dev/null"}, "beamfall: --config: /dev/null" + unread},
        {{"--headless", "--config", pipe.string()}, "beamfall: --config: " + pipe.string() + unread},
        {{"--headless", "--config", folder.string()},
         "beamfall: --config: " + folder.string() + " is a folder: name the file to read"},
        {{"--import-save", "/dev/null"}, "beamfall: --import-save: /dev/null" + unread},
        {{"--import-save", link.string()}, ""},
        {{"--headless", "--script", "/dev/null"},
         "beamfall: --script: /dev/null is not a regular file or a pipe (a device or a socket): name the file to read"},
        {{"--headless", "--script", pipe.string()}, ""},
    };
    for (const Case& c : cases) {
        // Names the case in a failure by its last two arguments, so a new row has to end with the
        // option under test and its path, and needs at least those two entries.
        SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
        const auto parsed = Parse(c.args);
        if (c.message.empty()) {
            // The text after << is evaluated only when the check fails. On success the variant
            // holds AppOptions, and asking it for a ParseExit would throw.
            EXPECT_TRUE(std::holds_alternative<AppOptions>(parsed)) << std::get<ParseExit>(parsed).message;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed));
        const auto& exit = std::get<ParseExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2);
        EXPECT_EQ(exit.message.substr(0, exit.message.find('\n')), c.message);
    }
    EXPECT_TRUE(fs::is_fifo(pipe)) << "nothing was touched";
    EXPECT_TRUE(fs::is_symlink(link));
    // Two accepted cases name files in folders that do not exist yet. Parsing takes the names as
    // they are, and the folder for the analytics must still be missing afterwards.
    EXPECT_FALSE(fs::exists(dir / "made")) << "nothing was made";
}

// The save's commands: each takes a file; the export's folder must exist, and one run moves the
// save one way only.
TEST_F(ScreenshotArguments, SaveCommandsTakeAFileEach) {
    // An export may be combined with --save, which says which save is meant. The import field
    // stays empty, so the caller can tell the two commands apart by which path is set.
    const auto parsed = Parse({"--export-save", (dir / "out.txt").string(), "--save", "s.db"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed));
    EXPECT_EQ(std::get<AppOptions>(parsed).exportSavePath, (dir / "out.txt").string());
    EXPECT_FALSE(std::get<AppOptions>(parsed).importSavePath.has_value());
    // The file does not exist and parsing still accepts the name. Only what is there and is of the
    // wrong kind is refused at this point.
    const auto imported = Parse({"--import-save", "missing-is-told-when-read.txt"});
    ASSERT_TRUE(std::holds_alternative<AppOptions>(imported));
    EXPECT_EQ(std::get<AppOptions>(imported).importSavePath, "missing-is-told-when-read.txt");

    // Together the two commands are refused even though both file names would do by themselves. An
    // empty path gets one common message that does not name the option it was given to.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--export-save", "a.txt", "--import-save", "b.txt"},
         "beamfall: --export-save and --import-save do not go together: one run moves the save one way"},
        {{"--export-save", (dir / "none" / "a.txt").string()},
         "beamfall: --export-save: the folder " + (dir / "none").string() + " does not exist"},
        {{"--export-save", (dir / "shots").string()},
         "beamfall: --export-save: " + (dir / "shots").string() + " is a folder: name the file to write"},
        {{"--export-save", ""}, "beamfall: a file option was given an empty path"},
        {{"--import-save", ""}, "beamfall: a file option was given an empty path"},
    };
    for (const auto& [args, message] : cases) {
        const auto refused = Parse(args);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(refused)) << message;
        EXPECT_EQ(std::get<ParseExit>(refused).exitCode, 2) << message;
        const std::string& text = std::get<ParseExit>(refused).message;
        EXPECT_EQ(text.substr(0, text.find('\n')), message);
    }
}

// The interface dump's file is checked as a screenshot's is, headless and in a window alike; a
// folder given as the file is named without the screenshot's PNG.
TEST_F(ScreenshotArguments, InterfaceDumpFileProblemsAreNamedExactly) {
    const std::string shots = (dir / "shots").string();
    // The first two rows differ only in --headless and expect the same text, which shows that the
    // check does not depend on the mode.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--dump-interface", (dir / "none" / "ui.jsonl").string()},
         "beamfall: --dump-interface: the folder " + (dir / "none").string() + " does not exist"},
        {{"--dump-interface", (dir / "none" / "ui.jsonl").string()},
         "beamfall: --dump-interface: the folder " + (dir / "none").string() + " does not exist"},
        {{"--headless", "--dump-interface", shots}, "beamfall: --dump-interface: " + shots + " is a folder: name the file to write"},
        {{"--headless", "--dump-interface", (dir / "file" / "ui.jsonl").string()},
         "beamfall: --dump-interface: " + (dir / "file").string() + " is not a folder"},
    };
    for (const auto& [args, message] : cases) {
        const auto parsed = Parse(args);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed)) << message;
        const auto& exit = std::get<ParseExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2) << message;
        EXPECT_EQ(exit.message.substr(0, exit.message.find('\n')), message);
        EXPECT_NE(exit.message.find("Usage"), std::string::npos) << exit.message;
    }
    // The type of a braced list in a for loop is deduced from its entries, so the plain name is
    // wrapped in std::string to match the first; a bare literal would not compile beside it.
    for (const std::string& file : {(dir / "shots" / "ui.jsonl").string(), std::string("in-the-working-dir.jsonl")}) {
        const auto parsed = Parse({"--dump-interface", file});
        ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << file;
        EXPECT_EQ(std::get<AppOptions>(parsed).interfaceDumpPath, file);
    }
}

// --now: a headless run's start moment, in the date-time text form, whose run stays writable in
// every zone (within 18 hours of the ends of the years 0000 and 9999). Each bad one with the
// first line of its message.
TEST(CommandLine, NowIsAHeadlessRunsStartMoment) {
    // As with the numbers, the ending starts with the closing quote, and a case supplies the
    // opening quote and the text it gave.
    const std::string form =
        "\" is not a date-time: give the local date and time with its UTC offset, YYYY-MM-DDTHH:MM:SS+HH:MM (for "
        "example 2026-03-29T03:00:05+02:00)";
    // The form is strict: a space in place of the T, a Z in place of an offset, and February 29 in
    // 2026, which is no leap year, are all refused. The range covers the whole run, not just its
    // start: 05:59:00 plus the default 60 s reaches 06:00:00, exactly 18 hours before the end of
    // 9999, which is already too late. A billion seconds is more than 31 years, so a start in 9970
    // runs past 9999.
    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--now", "2026-03-29T03:00:05+02:00"}, "beamfall: --now needs --headless: a window keeps the system clock"},
        {{"--headless", "--now", "2026-03-29 03:00:05"}, "beamfall: --now: \"2026-03-29 03:00:05" + form},
        {{"--headless", "--now", "2026-03-29T03:00:05Z"}, "beamfall: --now: \"2026-03-29T03:00:05Z" + form},
        {{"--headless", "--now", "2026-02-29T03:00:05+02:00"}, "beamfall: --now: \"2026-02-29T03:00:05+02:00" + form},
        {{"--headless", "--now", ""}, "beamfall: --now: \"" + form},
        {{"--headless", "--now", "9999-12-31T05:59:00+00:00"},
         "beamfall: --now: a run of 60 s from 9999-12-31T05:59:00+00:00 would not stay within the years 0000 to 9999 in "
         "every time zone"},
        {{"--headless", "--seconds", "1000000000", "--now", "9970-01-01T00:00:00+00:00"},
         "beamfall: --now: a run of 1000000000 s from 9970-01-01T00:00:00+00:00 would not stay within the years 0000 to "
         "9999 in every time zone"},
        {{"--headless", "--now", "0000-01-01T17:59:59+00:00"},
         "beamfall: --now: a run of 60 s from 0000-01-01T17:59:59+00:00 would not stay within the years 0000 to 9999 "
         "in every time zone"},
    };
    for (const auto& [args, message] : bad) {
        const auto parsed = Parse(args);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed)) << message;
        const auto& exit = std::get<ParseExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2) << message;
        EXPECT_EQ(exit.message.substr(0, exit.message.find('\n')), message);
        EXPECT_NE(exit.message.find("Usage"), std::string::npos) << exit.message;
    }
    // The nearest accepted neighbours of the cases above: 59 s from 05:59:00 ends at 05:59:59, one
    // second before the limit, and at the other end 18:00:00 on the first day is taken where
    // 17:59:59 was not. An offset may be negative and need not be whole hours.
    const std::pair<std::vector<std::string>, const char*> good[] = {
        {{"--headless", "--seconds", "59", "--now", "9999-12-31T05:59:00+00:00"}, "9999-12-31T05:59:00+00:00"},
        {{"--headless", "--now", "0000-01-01T18:00:00+00:00"}, "0000-01-01T18:00:00+00:00"},
        {{"--headless", "--now", "2026-03-29T03:00:05-09:30"}, "2026-03-29T03:00:05-09:30"},
    };
    for (const auto& [args, moment] : good) {
        const auto parsed = Parse(args);
        // The message of a refusal is fetched only when this check fails, so a good case does not
        // ask the variant for what it does not hold.
        ASSERT_TRUE(std::holds_alternative<AppOptions>(parsed)) << moment << ": " << std::get<ParseExit>(parsed).message;
        EXPECT_EQ(std::get<AppOptions>(parsed).now, engine::ParseDateTime(moment)) << moment;
    }
}

TEST(CommandLine, HelpExitsZeroAndNamesEveryOption) {
    const auto parsed = Parse({"--help"});
    ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed));
    // Help comes back as a ParseExit as well, so holding one does not by itself mean an error; the
    // exit code makes the difference between 0 here and 2 for a refusal.
    EXPECT_EQ(std::get<ParseExit>(parsed).exitCode, 0);
    for (const char* option : {"--headless", "--seconds", "--seed", "--save", "--analytics", "--config", "--screenshot",
                               "--at", "--script", "--now", "--dump-interface", "--export-save", "--import-save"})
        EXPECT_NE(std::get<ParseExit>(parsed).message.find(option), std::string::npos) << option;
}

// The game's own options: the engine parses them and lists them in --help with the game's words;
// the game reads their texts beside the engine's options, and a problem it names is refused like
// the engine's own (its program name first, the usage, exit code 2).
struct LevelGame {
    // Starts from the plain game, so messages keep the "beamfall: " prefix. The object must stay
    // where it was built while these hooks are in use, because the reader set below holds a
    // pointer to it.
    engine::GameHooks hooks = PlainGame();
    std::vector<std::optional<std::string>> levelsSeen;  // what the reader was handed, call by call
    // Filled in the same call as levelsSeen, so equal positions in the two lists belong to the
    // same command line.
    std::vector<bool> headlessSeen;

    LevelGame() {
        hooks.description = "A game with levels";
        // An entry gives the option's name, the word that stands for its value and its help text.
        // The help output joins the first two, as in "--level N".
        hooks.options = {{"--level", "N", "Start at level N"}, {"--name", "TEXT", "The player's name"}};
        // The reader captures this and records into the object's own lists. The hooks of a copied
        // LevelGame would still write into the object they were copied from.
        hooks.readOptions = [this](const engine::GameArguments& given, const AppOptions& app) -> std::string {
            levelsSeen.push_back(given.Value("--level"));
            headlessSeen.push_back(app.headless);
            // Text returned here is a refusal and an empty string accepts the line. The engine
            // adds the program name, so this one is printed as "beamfall: --name needs --level N".
            if (given.Given("--name") && !given.Given("--level")) return "--name needs --level N";
            // The value arrives as text and is compared as text; turning it into a number would be
            // up to the game.
            if (given.Value("--level") == "0") return "--level: levels start at 1";
            return {};
        };
    }
};

TEST(CommandLine, TheGamesOptionsAreParsedByTheEngineAndReadByTheGame) {
    LevelGame game;
    // The hooks are passed by reference, so the three calls here leave their records in game, in
    // the order they were made.
    ASSERT_TRUE(std::holds_alternative<AppOptions>(Parse({"--headless", "--level", "3"}, game.hooks)));
    ASSERT_TRUE(std::holds_alternative<AppOptions>(Parse({"--level=4"}, game.hooks)));
    ASSERT_TRUE(std::holds_alternative<AppOptions>(Parse({}, game.hooks))) << "read with no game option too";
    // The value is handed over alike for "--level 3" and "--level=4", and a line without the
    // option gives nullopt, not an empty string.
    EXPECT_EQ(game.levelsSeen, (std::vector<std::optional<std::string>>{"3", "4", std::nullopt}));
    EXPECT_EQ(game.headlessSeen, (std::vector<bool>{true, false, false})) << "the engine's options come along";

    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // In the last row both sides have something to object to: the game would refuse level 0 and
    // the engine refuses the seconds. Only the engine's message is expected.
    const Case cases[] = {
        {{"--name", "Ada"}, "beamfall: --name needs --level N"},
        {{"--level", "0"}, "beamfall: --level: levels start at 1"},
        // The engine's own problems come first, and a game option without its value is the parser's.
        {{"--level", "0", "--seconds", "x"},
         "beamfall: --seconds: \"x\" is not a number of seconds: give the game time to play in seconds, from 0 to "
         "1000000000 (for example 600)"},
    };
    for (const Case& c : cases) {
        const auto parsed = Parse(c.args, game.hooks);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed)) << testing::PrintToString(c.args);
        const ParseExit& exit = std::get<ParseExit>(parsed);
        EXPECT_EQ(exit.exitCode, 2);
        EXPECT_EQ(exit.message.substr(0, exit.message.find('\n')), c.says);
        EXPECT_NE(exit.message.find("Usage"), std::string::npos) << exit.message;
    }
    // The parser's own refusals, before the game reads anything: a value missing, an option twice.
    const std::size_t readsBefore = game.levelsSeen.size();
    // Only the exit code is checked here, because the wording belongs to the parser. The count
    // taken just before is needed since the cases above have already added records of their own.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--level"}, {"--level", "4", "--level", "5"}}) {
        const auto refused = Parse(args, game.hooks);
        ASSERT_TRUE(std::holds_alternative<ParseExit>(refused)) << testing::PrintToString(args);
        EXPECT_EQ(std::get<ParseExit>(refused).exitCode, 2);
    }
    EXPECT_EQ(game.levelsSeen.size(), readsBefore) << "the game reads nothing of a refused line";

    const auto help = Parse({"--help"}, game.hooks);
    ASSERT_TRUE(std::holds_alternative<ParseExit>(help));
    const std::string& text = std::get<ParseExit>(help).message;
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with the game's description.
    EXPECT_EQ(text.rfind("A game with levels", 0), 0u) << text;
    for (const char* words : {"--level N", "Start at level N", "--name TEXT", "The player's name"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in\n" << text;
    // If --import-save were missing, find would return npos, the largest value, and this check
    // would fail as well.
    EXPECT_LT(text.find("--import-save"), text.find("--level")) << "the game's options follow the engine's";
}

// Without a name of its own the program is named after the file it was started as.
TEST(CommandLine, AnUnnamedProgramIsNamedAfterItsFile) {
    // Calls the parser directly, because the Parse helper would put "beamfall" in front as the
    // program name. The hooks are left at their defaults, so no name is set and the last part of
    // the path, othergame, has to serve.
    const auto parsed = ParseCommandLine({"/usr/games/othergame", "--bogus"}, engine::GameHooks{});
    ASSERT_TRUE(std::holds_alternative<ParseExit>(parsed));
    // The colon and space are part of the match, so the folder must be gone from the front and
    // nothing may follow the file's name.
    EXPECT_EQ(std::get<ParseExit>(parsed).message.rfind("othergame: ", 0), 0u) << std::get<ParseExit>(parsed).message;
}

}  // namespace
