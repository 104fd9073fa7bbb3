// Input scripts: what parses, what does not (with its line), and playing them through the input
// system: presses that reach a button only when a finger could, drags along their line, and
// paths that match nothing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "input_test_support.h"
#include "support/log_capture.h"

namespace {

using engine::GameObject;
using engine::Script;
using engine::ScriptAction;
using engine::ScriptError;
using engine::ScriptVerb;
using engine::Vec2;
using input_test::InputFixture;
using input_test::PointerLog;

// A parse error is recorded as a test failure but does not stop the test: the caller gets an empty
// Script and goes on, so a test that indexes into the actions has to check their number first. The
// name "play.txt" given here is the one that later tests expect in warnings and in the place of a
// screenshot.
Script Parse(const std::string& text) {
    auto parsed = engine::ParseScript(text, "play.txt");
    if (const auto* error = std::get_if<ScriptError>(&parsed)) ADD_FAILURE() << error->Text();
    return std::get_if<Script>(&parsed) ? std::get<Script>(parsed) : Script{};
}

TEST(ScriptParse, ActionsCommentsAndOrder) {
    const Script script = Parse(
        "# warm up\n"
        "\n"
        "1.5 press Canvas/Upgrades/regular/Upgrade\n"
        "  2   touch 540 1500   # on the hero\r\n"
        "3 drag 540 1700 800.5 1700 0.5\n"
        "0.25 press Canvas/Boost Panel/Go#2\n"
        "2 touch 1 2\n");
    // ASSERT rather than EXPECT, because the checks below index up to actions[4] and would read
    // past the end of a shorter list.
    ASSERT_EQ(script.actions.size(), 5u);
    const ScriptAction& first = script.actions[0];
    EXPECT_EQ(first.line, 6);
    EXPECT_EQ(first.time, 0.25);
    EXPECT_EQ(first.path, "Canvas/Boost Panel/Go#2") << "blanks and a '#' inside a name are part of the path";
    EXPECT_EQ(script.actions[1].verb, ScriptVerb::Press);
    EXPECT_EQ(script.actions[1].path, "Canvas/Upgrades/regular/Upgrade");
    EXPECT_EQ(script.actions[2].verb, ScriptVerb::Touch);
    // This line carries leading blanks, a trailing comment and a "\r\n" end; none of them may be
    // taken for a third argument of touch.
    EXPECT_EQ(script.actions[2].from, (Vec2{540, 1500}));
    EXPECT_EQ(script.actions[3].line, 7) << "equal times keep the file's order";
    const ScriptAction& drag = script.actions[4];
    EXPECT_EQ(drag.verb, ScriptVerb::Drag);
    EXPECT_EQ(drag.from, (Vec2{540, 1700}));
    // 800.5 has an exact float value, so comparing with == is sound here, as it is for the times
    // 0.25 and 0.5 as doubles.
    EXPECT_EQ(drag.to, (Vec2{800.5f, 1700}));
    EXPECT_EQ(drag.seconds, 0.5);
    EXPECT_TRUE(Parse("# only comments\n\n").actions.empty());
}

TEST(ScriptParse, ScreenshotTakesTheRestOfTheLineAsItsFile) {
    // The '#' after blanks starts a comment, and the blanks before it are not part of the file
    // name, while the single blank inside "field one.png" is. The later line has time 0, so it
    // becomes actions[0].
    const Script script = Parse("2.5 screenshot shots/field one.png   # the crowded field\n0 screenshot a.png\n");
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].verb, ScriptVerb::Screenshot);
    EXPECT_EQ(script.actions[0].path, "a.png");
    EXPECT_EQ(script.actions[1].path, "shots/field one.png");
    EXPECT_EQ(script.actions[1].time, 2.5);
}

TEST(ScriptParse, BadLinesNameTheFileTheLineAndTheProblem) {
    // The list of actions ends several messages below, both for a time with nothing after it and
    // for an unknown verb. A new verb has to be added here and in the pipe test's copy of the
    // text.
    const std::string actions = "press PATH, touch X Y, drag X1 Y1 X2 Y2 SECONDS, screenshot FILE or key NAME";
    // Each pair is a script and the whole message it must give. The limits are tried from several
    // sides: 4e13 is a finite number and so "too late", 1e400 does not fit a double and so is "not
    // a time", and 1000000000.5 is just past the last time allowed. The script with unprintable
    // bytes is built with a length because it holds a NUL, where a plain C string would end.
    const std::pair<std::string, std::string> cases[] = {
        {"1 touch 5 5\nsoon press Canvas/A\n",
         "play.txt:2: \"soon\" is not a time: start the line with the game time in seconds (for example 1.5)"},
        {"-1 touch 5 5\n", "play.txt:1: \"-1\" is not a time: start the line with the game time in seconds (for example 1.5)"},
        {"nan touch 5 5\n", "play.txt:1: \"nan\" is not a time: start the line with the game time in seconds (for example 1.5)"},
        {"# c\n2\n", "play.txt:2: the time needs an action after it: " + actions},
        {"1 tap 5 5\n", "play.txt:1: unknown action \"tap\": use " + actions},
        {"1 Screenshot a.png\n", "play.txt:1: unknown action \"Screenshot\": use " + actions},
        {"1 press\n", "play.txt:1: press needs the path of an element, for example: 1.5 press Canvas/SafeArea/Strip/Next"},
        {"1 press   # nothing\n", "play.txt:1: press needs the path of an element, for example: 1.5 press Canvas/SafeArea/Strip/Next"},
        {"1 screenshot\n", "play.txt:1: screenshot needs the file to write, for example: 2.5 screenshot shots/field.png"},
        {"1 screenshot  # later\n",
         "play.txt:1: screenshot needs the file to write, for example: 2.5 screenshot shots/field.png"},
        {"1 key\n", "play.txt:1: key needs the name of a key, for example: 1.5 key escape"},
        {"1 key Escape\n", "play.txt:1: \"Escape\" is not a key the game knows: use escape"},
        {"1 key escape now\n", "play.txt:1: key takes one name: key escape"},
        {"1 touch 5\n", "play.txt:1: touch takes a screen point: touch X Y"},
        {"1 touch 5 6 7\n", "play.txt:1: touch takes a screen point: touch X Y"},
        {"1 touch five 6\n", "play.txt:1: \"five\" is not a number"},
        {"1 drag 1 2 3 4\n", "play.txt:1: drag takes two screen points and a duration: drag X1 Y1 X2 Y2 SECONDS"},
        {"1 drag 1 2 3 4 -0.5\n", "play.txt:1: a drag cannot last a negative time"},
        {"1 drag 1 2 3 inf 1\n", "play.txt:1: \"inf\" is not a number"},
        {"4e13 touch 5 5\n", "play.txt:1: \"4e13\" is too late: a script's times run from 0 to 1000000000 s"},
        {"1000000000.5 touch 5 5\n",
         "play.txt:1: \"1000000000.5\" is too late: a script's times run from 0 to 1000000000 s"},
        {"1e400 touch 5 5\n",
         "play.txt:1: \"1e400\" is not a time: start the line with the game time in seconds (for example 1.5)"},
        {"0x10 touch 5 5\n",
         "play.txt:1: \"0x10\" is not a time: start the line with the game time in seconds (for example 1.5)"},
        {"1 drag 1 2 3 4 2e9\n", "play.txt:1: a drag lasts at most 1000000000 s"},
        {"1 touch 1e300 5\n",
         "play.txt:1: \"1e300\" is too far off the screen: points lie within -1000000 and 1000000 pixels"},
        {"1 drag 1 2 3 -2000000 1\n",
         "play.txt:1: \"-2000000\" is too far off the screen: points lie within -1000000 and 1000000 pixels"},
        {std::string("1 \x01\0\x9b\xff 5 5\n", 12), "play.txt:1: unknown action \"\\x01\\x00\\x9B\\xFF\": use " + actions},
        {std::string(5000, '7') + "x touch 5 5\n",
         "play.txt:1: \"" + std::string(40, '7') + "...\" is not a time: start the line with the game time in seconds "
                                                  "(for example 1.5)"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = engine::ParseScript(text, "play.txt");
        // std::get on the wrong alternative throws, so a script that parses when it should not
        // ends the test here, with its text in the output.
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << text;
        EXPECT_EQ(std::get<ScriptError>(parsed).Text(), message);
    }
    const auto missing = engine::LoadScript("/nonexistent/play.txt");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(missing));
    // rfind with position 0 finds the text only at the very start, so this asks for a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(std::get<ScriptError>(missing).Text().rfind("/nonexistent/play.txt: cannot read", 0), 0u);
}

// Times up to the longest run are played at their frame, not clamped or wrapped.
TEST(ScriptParse, TheLatestTimeAndTheFarthestPointsAreKept) {
    // Both ends of the allowed ranges are used at once: the last time, the longest drag and the
    // points at one million pixels on either side. They are the counterpart of the refused values
    // just beyond them in the test above.
    const Script script = Parse("1000000000 touch -1000000 1000000\n1e9 drag 0 0 1 1 1000000000\n");
    ASSERT_EQ(script.actions.size(), 2u);
    EXPECT_EQ(script.actions[0].time, 1e9);
    EXPECT_EQ(script.actions[0].from, (Vec2{-1e6f, 1e6f}));
    EXPECT_EQ(script.actions[1].seconds, 1e9);
    // The expected value is multiplied out in Ticks, without going through a double, so a
    // conversion that clamped or wrapped the largest time would differ from it.
    EXPECT_EQ(engine::SecondsToTicks(script.actions[0].time), engine::Ticks{1'000'000'000} * engine::kTicksPerSecond);
}

// How outside text is quoted in messages: printable UTF-8 as it is, everything else as \xNN,
// cut after the given number of characters (not bytes).
TEST(ScriptMessages, OutsideTextIsShownPrintableAndCutShort) {
    // The malformed UTF-8 cases expect one \xNN for each byte of the bad sequence, not one mark
    // for the whole. The last two pairs fix the default limit: 40 characters are shown whole, and
    // the 41st turns into "...".
    const std::pair<std::string, std::string> cases[] = {
        {"Canvas/Go#2", "Canvas/Go#2"},
        {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},                // é, 日
        {"\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE"},                                // an emoji
        {std::string("a\0b", 3), "a\\x00b"},
        {"\t\r\n\x1b\x7f", "\\x09\\x0D\\x0A\\x1B\\x7F"},
        {"\xC2\x9B", "\\xC2\\x9B"},                                                // the C1 control CSI
        {"\xC0\xAF", "\\xC0\\xAF"},                                                // an overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                                      // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},                            // beyond U+10FFFF
        {"\xE6\x97", "\\xE6\\x97"},                                                // cut in the middle
        {std::string(41, 'a'), std::string(40, 'a') + "..."},
        {std::string(40, 'a'), std::string(40, 'a')},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(engine::PrintableExcerpt(text), shown) << shown;
    std::string accents;
    for (int i = 0; i < 41; ++i) accents += "\xC3\xA9";
    // 41 accented letters take 82 bytes; the first 40 of them are 80 bytes, which is why the
    // expected text is cut at 80. A limit that counted bytes would stop after 20 letters.
    EXPECT_EQ(engine::PrintableExcerpt(accents), accents.substr(0, 80) + "...") << "characters are counted, not bytes";
    // With a limit of 2, two control bytes are shown although their escapes take eight characters:
    // the limit counts the characters of the source, not those of the output.
    EXPECT_EQ(engine::PrintableExcerpt(std::string(3, '\x01'), 2), "\\x01\\x01...");
}

// A screenshot whose file could never be written stops the script when it is loaded, naming the
// first such line of the file (not of the sorted actions).
TEST(ScriptLoad, ScreenshotFoldersMustExist) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const fs::path dir = fs::temp_directory_path() / ("beamfall-script-load-" + std::to_string(::getpid()));
    fs::create_directories(dir / "shots");
    const fs::path file = dir / "play.txt";
    // Each call overwrites the same play.txt. The temporary stream is destroyed at the end of its
    // statement, which flushes and closes the file before LoadScript opens it.
    const auto load = [&](const std::string& text) {
        std::ofstream(file) << text;
        return engine::LoadScript(file);
    };
    EXPECT_TRUE(std::holds_alternative<Script>(load("1 screenshot " + (dir / "shots" / "a.png").string() + "\n")));
    const auto bad = load("1 screenshot " + (dir / "shots" / "a.png").string() + "\n9 screenshot " + (dir / "gone" / "b.png").string() +
                          "\n2 screenshot " + (dir / "shots").string() + "\n");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(bad));
    EXPECT_EQ(std::get<ScriptError>(bad).Text(), file.string() + ":2: screenshot " + (dir / "gone" / "b.png").string() +
                                                     ": the folder " + (dir / "gone").string() + " does not exist");
    const auto folder = load("2 screenshot " + (dir / "shots").string() + "\n");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(folder));
    EXPECT_EQ(std::get<ScriptError>(folder).Text(), file.string() + ":1: screenshot " + (dir / "shots").string() + ": " +
                                                        (dir / "shots").string() + " is a folder: name the PNG file to write");

    // Only a regular file is ever replaced by a shot: a link, a device or a pipe stops the load.
    std::ofstream(dir / "shots" / "old.png") << "an earlier shot";
    // The link points at an existing regular file, which would be accepted under its own name. The
    // check therefore has to look at the link itself and not at what it leads to.
    fs::create_symlink(dir / "shots" / "old.png", dir / "shots" / "link.png");
    // Nobody reads this pipe, and opening such a pipe for writing waits for a reader. The load has
    // to refuse it by its type, without trying to open it.
    ASSERT_EQ(::mkfifo((dir / "shots" / "pipe.png").c_str(), 0600), 0);
    const std::pair<fs::path, std::string> refused[] = {
        {dir / "shots" / "link.png", " is a symbolic link: a screenshot replaces only a regular file; name the file itself"},
        {dir / "shots" / "pipe.png", " is not a regular file (a device, a pipe or a socket): name a PNG file to write"},
        {"/dev/null", " is not a regular file (a device, a pipe or a socket): name a PNG file to write"},
    };
    for (const auto& [target, why] : refused) {
        const auto loaded = load("0.5 touch 1 1\n3 screenshot " + target.string() + "\n");
        ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded)) << target;
        EXPECT_EQ(std::get<ScriptError>(loaded).Text(),
                  file.string() + ":2: screenshot " + target.string() + ": " + target.string() + why);
    }
    EXPECT_TRUE(std::holds_alternative<Script>(load("3 screenshot " + (dir / "shots" / "old.png").string() + "\n")))
        << "an earlier shot, a regular file, may be replaced";
    fs::remove_all(dir);
}

// A file is read in pieces (never whole); lines cut by a piece's end, Windows line ends, comments
// and a last line without its end read as the same text parsed in memory, and a bad line far
// into the file is named by its number.
TEST(ScriptLoad, AFileReadInPiecesReadsAsItsText) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("beamfall-script-pieces-" + std::to_string(::getpid()) + ".txt");
    std::string text;
    // Lines of many lengths are added until the text passes 300,000 bytes, so that the ends of
    // pieces fall at varied places in a line. The whole part of the time starts again at 0 after
    // 996, so the actions also have to be sorted.
    for (int i = 0; text.size() < 300'000; ++i) {
        const std::string time = std::to_string(i % 997) + "." + std::to_string(i % 7);
        switch (i % 5) {
            case 0: text += time + " touch " + std::to_string(i % 1080) + " " + std::to_string(i % 1920) + "\n"; break;
            // The row's name is never empty: i leaves 1 when divided by 5, and 300 is a multiple
            // of 5, so i % 300 is 1, 6, 11 and so on up to 296. An empty one would leave a blank
            // at the end of the path.
            case 1: text += time + " press Canvas/Row " + std::string(static_cast<std::size_t>(i % 300), 'x') + "\r\n"; break;
            case 2: text += "# a comment of some length " + std::string(static_cast<std::size_t>(i % 500), '#') + "\n"; break;
            case 3: text += time + " drag 1 2 3 4 0.5   # with a comment\n"; break;
            default: text += "\n"; break;
        }
    }
    text += "5 touch 1 2";  // no line end
    // Loads the content from disk and parses the same content in memory, then compares the two
    // results. ParseScript is given the file's path as its name so that error texts can match in
    // full. An ASSERT in here leaves only this lambda, not the test.
    const auto check = [&](const std::string& content) {
        // Binary mode keeps the "\r\n" ends as written on any platform.
        std::ofstream(file, std::ios::binary) << content;
        const auto loaded = engine::LoadScript(file);
        const auto parsed = engine::ParseScript(content, file.string());
        ASSERT_EQ(loaded.index(), parsed.index());
        // The two results hold the same alternative by now, so if the parsed one is an error the
        // loaded one is too, and std::get cannot throw.
        if (const auto* error = std::get_if<ScriptError>(&parsed)) {
            EXPECT_EQ(std::get<ScriptError>(loaded).Text(), error->Text());
            return;
        }
        const auto& a = std::get<Script>(loaded).actions;
        const auto& b = std::get<Script>(parsed).actions;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].line, b[i].line);
            EXPECT_EQ(a[i].time, b[i].time);
            EXPECT_EQ(a[i].path, b[i].path) << a[i].line;
            EXPECT_EQ(a[i].from, b[i].from);
        }
    };
    check(text);
    // The leading "\n" closes the last line, which has no end of its own, so the bad "tap" stands
    // on a line by itself. This run takes the error branch of check, where the line number far
    // into the file is compared.
    check(text + "\n9 tap 1 1\n");
    fs::remove(file);
    const auto loaded = engine::LoadScript(fs::temp_directory_path());
    ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded));
    EXPECT_NE(std::get<ScriptError>(loaded).Text().find("is a folder"), std::string::npos);
}

// A named pipe fed by a thread of its own, as a shell's pipe or <(...) feeds --script: written in
// pieces of `piece` bytes, then closed. The writer gives up without a word once the reader has gone.
class FedPipe {
public:
    // Any older file at the path is removed first, because mkfifo fails if the name exists. The
    // pipe is there when the constructor returns, so the test can open it by name at once. A
    // reader must open it before this object is destroyed: the writer waits in open() until then,
    // and the destructor waits for the writer.
    FedPipe(const std::filesystem::path& path, std::string text, std::size_t piece = 4096) : path_(path) {
        std::filesystem::remove(path_);
        EXPECT_EQ(::mkfifo(path_.c_str(), 0600), 0);
        // The thread owns the text, moved into its lambda, and reaches path_ through `this`; path_
        // must therefore outlive the thread, and the object must stay where it is.
        writer_ = std::thread([this, text = std::move(text), piece] {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for the reader
            // write may take fewer bytes than offered, so the position moves on by what was really
            // written. If open failed, fd is negative and the loop is skipped.
            for (std::size_t at = 0; fd >= 0 && at < text.size();) {
                const ssize_t wrote = ::write(fd, text.data() + at, std::min(piece, text.size() - at));
                if (wrote <= 0) break;  // the reader has refused the script and closed its end
                at += static_cast<std::size_t>(wrote);
            }
            if (fd >= 0) ::close(fd);
        });
    }
    ~FedPipe() {
        // The join comes first: the thread uses path_, and destroying a std::thread that is still
        // joinable ends the program.
        writer_.join();
        std::filesystem::remove(path_);
    }

private:
    std::filesystem::path path_;
    std::thread writer_;
};

// Besides regular files, a script comes from a pipe, read once as it comes: it plays as the same
// text from a file would, a bad line in it is named, and every source is bounded: a device is
// refused unread, a file or a pipe larger than a script may be and a line longer than one may be
// are refused as soon as they are seen.
TEST(ScriptLoad, PipesAreReadAsTheyComeAndEverySourceIsBounded) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("beamfall-script-sources-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The word `struct` is needed because the function sigaction has the same name. The former
    // handling of SIGPIPE is kept in `before` and put back at the end of the test, since it holds
    // for the whole process.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);  // a writer whose reader refused gets EPIPE, not death

    std::string script;
    // A line takes at least 16 bytes ("0.5 touch 0 960" and its end), so this makes more than
    // 320,000 bytes, handed over in pieces of 1000 bytes that do not match the line ends. The
    // times run from 0.5 to 96.5 again and again, so sorting and the order of equal times count
    // too.
    for (int i = 0; i < 20000; ++i) script += std::to_string(i % 97) + ".5 touch " + std::to_string(i % 1080) + " 960\n";
    script += "3 press Canvas/Strip/Next\n4 drag 1 2 3 4 0.5";
    {
        // The inner block ends the pipe's life, and with it the writer thread, before the other
        // cases begin.
        FedPipe pipe(dir / "good", script, 1000);  // pieces that cut lines
        const auto loaded = engine::LoadScript(dir / "good");
        // The message after << is evaluated only if the assertion fails, so std::get<ScriptError>
        // is not called on a script that loaded.
        ASSERT_TRUE(std::holds_alternative<Script>(loaded)) << std::get<ScriptError>(loaded).Text();
        const auto& actions = std::get<Script>(loaded).actions;
        const Script inMemory = Parse(script);
        ASSERT_EQ(actions.size(), inMemory.actions.size());
        for (std::size_t i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(actions[i].line, inMemory.actions[i].line);
            EXPECT_EQ(actions[i].from, inMemory.actions[i].from);
        }
    }

    const std::string name = (dir / "big").string();
    const std::string tooLarge = name + ": holds more than 67108864 bytes (64 MiB), the most a script may hold";
    const std::string tooLong = ": the line is longer than 65536 bytes, the longest a script's line may be (is this a script?)";
    // Each comment line is 1003 bytes long, so with the limit of 67108864 the loop stops after
    // 66909 lines, at 67,109,727 bytes. As nothing in it is an error by itself, only the size can
    // cause the refusal.
    std::string comments;  // a pipe that writes more than a script may hold, without an action
    while (comments.size() <= engine::kLargestScriptBytes) comments += "# " + std::string(1000, '-') + "\n";
    // One source that must be refused: either `piped` holds the text for a pipe, or `make` writes
    // a regular file. `make` is empty in the piped cases, and calling an empty std::function
    // throws, so the loop looks at `piped` first.
    struct Case {
        const char* what;
        std::optional<std::string> piped;  // else a regular file
        std::function<void()> make;
        std::string message;
    };
    const Case cases[] = {
        {"a bad line in a pipe", "1 touch 5 5\n2 wiggle 5 5\n", {}, name + ":2: unknown action \"wiggle\": use press PATH, touch X Y, "
                                                                     "drag X1 Y1 X2 Y2 SECONDS, screenshot FILE or key NAME"},
        {"a pipe that writes too much", comments, {}, tooLarge},
        {"a pipe with a line that never ends", "1 touch 5 5\n" + std::string(engine::kLongestScriptLine + 1, '\0'), {},
         name + ":2" + tooLong},
        {"a file larger than a script may be", std::nullopt,
         [&] {
             // The file is created empty first because resize_file works only on a file that
             // exists. It ends up a single byte over the limit.
             std::ofstream(name).close();
             fs::resize_file(name, engine::kLargestScriptBytes + 1);  // sparse: nothing is written
         },
         tooLarge},
        {"a file with a line too long", std::nullopt,
         [&] { std::ofstream(name, std::ios::binary) << "# fine\n1 press " << std::string(engine::kLongestScriptLine, 'x') << "\n"; },
         name + ":2" + tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one name, since the expected messages contain it; whatever the case
        // before left there has to go first.
        fs::remove(name);
        // Declared inside the loop so that the writer is joined at the end of each round, after
        // LoadScript has returned and before the next round uses the name again.
        std::optional<FedPipe> pipe;
        if (c.piped) {
            pipe.emplace(name, *c.piped, 1 << 16);
        } else {
            c.make();
        }
        const auto loaded = engine::LoadScript(name);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(loaded));
        EXPECT_EQ(std::get<ScriptError>(loaded).Text(), c.message);
    }
    const auto device = engine::LoadScript("/dev/zero");
    ASSERT_TRUE(std::holds_alternative<ScriptError>(device));
    EXPECT_EQ(std::get<ScriptError>(device).Text(),
              "/dev/zero: is a device, not a script: name a file, or a pipe (such as /dev/stdin fed by a pipe)");

    ::sigaction(SIGPIPE, &before, nullptr);
    fs::remove_all(dir);
}

// A scene with a panel holding an "Upgrade" button, a script runner and the input system.
class ScriptPlay {
public:
    // The button sits on a panel with an image of its own, so a press that the button does not
    // take still lands on the UI. The listener notes the frame of each click, which lets tests
    // check when a press arrived and not only that it did. It captures `this`, so a ScriptPlay
    // must not be moved.
    ScriptPlay() {
        GameObject& panel = f.Box("Upgrades", 0, 1200, 1080, 720);
        panel.AddComponent<engine::Image>();
        buttonObject = &f.Box("Upgrade", 700, 100, 300, 150, &panel);
        buttonObject->AddComponent<engine::Image>();
        button = &buttonObject->AddComponent<engine::Button>();
        button->AddListener([this] { clickFrames.push_back(f.engine.GetTime().FrameCount()); });
    }
    // The runner leaves the engine but stays alive, so a test can still ask it whether it has
    // finished.
    void Play(const std::string& text, int frames) {
        Start(text);
        f.engine.RunFrames(frames);
        f.engine.RemoveSystem(runner.get());
    }
    // Adds the runner (before the input system, as in the app) and leaves the frames to the test.
    void Start(const std::string& text) {
        // Input is taken out and added again after the runner to get the order right: what the
        // runner sends in a frame is then there when the input system has its turn.
        f.engine.RemoveSystem(&f.input);
        runner = std::make_unique<engine::ScriptRunner>(Parse(text), f.input);
        f.engine.AddSystem(runner.get());
        f.engine.AddSystem(&f.input);
    }
    // The engine was given a plain pointer to the runner, and members are destroyed in reverse
    // order, the runner before `f`. Without this the engine would be left with a dangling pointer.
    // After Play the runner is already out, so RemoveSystem must accept that; without a Start
    // there is no runner at all.
    ~ScriptPlay() {
        if (runner) f.engine.RemoveSystem(runner.get());
    }

    // Declared first and so destroyed last, because the runner refers to f.input.
    InputFixture f;
    GameObject* buttonObject = nullptr;
    engine::Button* button = nullptr;
    std::vector<std::int64_t> clickFrames;
    std::unique_ptr<engine::ScriptRunner> runner;
};

TEST(ScriptRun, PressReachesTheButtonAtItsTimeOnlyWhileAFingerCould) {
    {
        ScriptPlay play;
        play.Play("0.5 press Canvas/Upgrades/Upgrade\n", 40);
        EXPECT_EQ(play.clickFrames, (std::vector<std::int64_t>{30})) << "game time 0.5 s is frame 30";
        EXPECT_TRUE(play.runner->Finished());
    }
    struct Case {
        const char* what;
        std::function<void(ScriptPlay&)> setUp;
    };
    // Each entry changes one thing about a scene in which the same press would work, so an empty
    // click list can be put down to that change.
    const Case blocked[] = {
        {"not interactable", [](ScriptPlay& p) { p.button->SetInteractable(false); }},
        {"hidden", [](ScriptPlay& p) { p.buttonObject->SetActive(false); }},
        {"covered by a later element", [](ScriptPlay& p) { p.f.Box("Popup", 0, 0, 1080, 1920).AddComponent<engine::Image>(); }},
    };
    for (const Case& c : blocked) {
        ScriptPlay play;
        c.setUp(play);
        // At 60 frames a second 0.1 s is frame 6, so the press has been played well before the 10
        // frames are over.
        play.Play("0.1 press Canvas/Upgrades/Upgrade\n", 10);
        EXPECT_TRUE(play.clickFrames.empty()) << c.what;
        // The picker is what looks for world objects under a pointer; no call means that the press
        // stopped at the UI and did not fall through to the game behind it.
        EXPECT_EQ(play.f.pickerCalls, 0) << c.what << ": the panel or the popup still covers the world";
    }
}

TEST(ScriptRun, MissingPathIsReportedAndTheScriptGoesOn) {
    test_support::LogCapture log;
    ScriptPlay play;
    play.Play("0.1 press Canvas/Nowhere\n0.2 press Canvas/Upgrades/Upgrade\n", 20);
    // Both texts must be in the same warning, and it must come once, not once a frame. The press
    // on the next line still clicks at frame 12 (0.2 s).
    EXPECT_EQ(log.Count("warning", {"play.txt:1", "Canvas/Nowhere"}), 1) << log.All();
    EXPECT_EQ(play.clickFrames, (std::vector<std::int64_t>{12}));
}

TEST(ScriptRun, TouchAndDragReachTheWorldThroughThePicker) {
    ScriptPlay play;
    InputFixture& f = play.f;
    // The hero covers y = 900 to 1100 and the script touches at y = 1000, clear of the panel that
    // begins at 1200, so the UI does not catch these events.
    GameObject& hero = f.WorldObject("Hero", {0, 900, 1080, 200});
    play.Play("0.1 touch 540 1000\n"
         "0.2 drag 100 1000 400 1000 0.1\n",
         30);
    const auto& seen = f.Log(hero);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0].step, "click");
    EXPECT_EQ(seen[0].position, (Vec2{540, 1000}));
    // The drag: down at frame 12, then one move a frame for 0.1 s (6 frames), up at the end.
    std::vector<float> dragXs;
    for (const auto& s : seen)
        if (s.step == "drag") dragXs.push_back(s.position.x);
    // The drag covers 300 pixels in 6 frames, 50 a frame: 150 after the first and 400 after the
    // last. The starting point 100 is missing because it belongs to the press, not to a move.
    const std::vector<float> expected = {150, 200, 250, 300, 350, 400};
    ASSERT_EQ(dragXs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(dragXs[i], expected[i], 1e-3) << i;
    EXPECT_EQ(hero.GetComponent<PointerLog>()->Steps().back(), "exit");
    EXPECT_EQ(seen[seen.size() - 2].step, "end");
    EXPECT_EQ(seen[seen.size() - 2].position, (Vec2{400, 1000}));
    // The press position stays at the drag's start up to the end, while the position follows the
    // pointer.
    EXPECT_EQ(seen[seen.size() - 2].pressPosition, (Vec2{100, 1000}));
    EXPECT_TRUE(play.runner->Finished());
    // Each action has a pointer id of its own, counted from kFirstPointerId: the touch has the
    // first and the drag the next. The drag's pointer must be up again, or the input system would
    // go on seeing a held finger.
    EXPECT_FALSE(f.input.IsDown(engine::ScriptRunner::kFirstPointerId + 1));
}

// A key line is pressed at its time, seen by the game for exactly that frame, and a comment after
// the name is a comment.
TEST(ScriptRun, AKeyIsDownForTheFrameOfItsTimeOnly) {
    ScriptPlay play;
    play.Start("0.5 key escape   # close the popup\n");
    std::vector<std::int64_t> downFrames;
    // The frames are run one at a time because GetKeyDown tells only about the current frame. A
    // key reported for longer would add 31 to the list, and one reported early would add 29.
    for (int frame = 0; frame < 40; ++frame) {
        play.f.engine.RunFrame();
        if (play.f.engine.Extension<engine::Input>().GetKeyDown(engine::Key::Escape))
            downFrames.push_back(play.f.engine.GetTime().FrameCount());
    }
    EXPECT_EQ(downFrames, (std::vector<std::int64_t>{30}));
    EXPECT_TRUE(play.runner->Finished());
}

// Screenshots are only noted by the runner: the app takes them after the frame they fall in.
TEST(ScriptRun, ScreenshotsAreDueAfterTheFrameOfTheirTime) {
    ScriptPlay play;
    // Both shots fall at 0.5 s, with b.png first in the file, so the expected order b, a shows
    // that equal times follow the file and not the names.
    play.Start("0.5 screenshot b.png\n0.2 touch 5 5\n0.5 screenshot a.png\n");
    EXPECT_TRUE(play.runner->HasScreenshots());
    // The runs are split at 29 + 1 frames to look on both sides of the moment when the shots fall
    // due.
    play.f.engine.RunFrames(29);
    EXPECT_TRUE(play.runner->TakeDueScreenshots().empty()) << "0.5 s is frame 30";
    EXPECT_FALSE(play.runner->Finished());
    play.f.engine.RunFrame();
    EXPECT_FALSE(play.runner->Finished()) << "a shot not yet taken is still to do";
    const auto due = play.runner->TakeDueScreenshots();
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].file, "b.png");
    EXPECT_EQ(due[0].where, "play.txt:1");
    EXPECT_EQ(due[1].file, "a.png");
    EXPECT_EQ(due[1].where, "play.txt:3");
    EXPECT_TRUE(play.runner->TakeDueScreenshots().empty()) << "each shot is handed out once";
    EXPECT_TRUE(play.runner->Finished());

    ScriptPlay plain;
    plain.Start("0.1 touch 5 5\n");
    EXPECT_FALSE(plain.runner->HasScreenshots());
}

// A gate in front of the input (the ad card) takes what it wants; the rest reaches the game.
TEST(ScriptRun, PointerGateTakesEventsBeforeTheGame) {
    ScriptPlay play;
    std::vector<std::pair<engine::PointerAction, int>> seen;
    // The gate's lambda holds this by reference, so changing it later opens the gate without
    // setting a new one.
    bool taking = true;
    // The first press is at frame 6 and the drag runs from frame 12 for 0.05 s, or 3 frames, so
    // both are over within the first 20 frames. The last press, at frame 30, falls into the second
    // 20, after the gate has been opened.
    play.Start("0.1 press Canvas/Upgrades/Upgrade\n0.2 drag 10 10 20 10 0.05\n0.5 press Canvas/Upgrades/Upgrade\n");
    // Returning true takes the event away from the game and false lets it pass on. The gate notes
    // each event it is asked about in both cases.
    play.runner->SetPointerGate([&](engine::PointerAction action, int pointerId, Vec2) {
        seen.emplace_back(action, pointerId);
        return taking;
    });
    play.f.engine.RunFrames(20);
    EXPECT_TRUE(play.clickFrames.empty()) << "the gate took the press";
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(engine::PointerAction::Down, engine::ScriptRunner::kFirstPointerId));
    // The lift is offered to the gate although it took the press, so a gate sees whole gestures
    // and not just their beginnings.
    EXPECT_EQ(seen[1], std::make_pair(engine::PointerAction::Up, engine::ScriptRunner::kFirstPointerId));
    EXPECT_EQ(seen.back(), std::make_pair(engine::PointerAction::Up, engine::ScriptRunner::kFirstPointerId + 1))
        << "a drag's moves and lift pass the gate too";
    taking = false;
    play.f.engine.RunFrames(20);
    EXPECT_EQ(play.clickFrames, (std::vector<std::int64_t>{30})) << "with the gate open the press reaches the button";
}

}  // namespace
