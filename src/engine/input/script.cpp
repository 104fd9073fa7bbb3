#include "engine/input/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/input/screenshot_file.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The line without its comment: '#' at the start or after a blank begins one (a '#' inside a
// word, as an object name might have, does not).
std::string_view WithoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    return line;
}

// The words of a line, one after the other, without a copy: a line costs no allocation.
class Words {
public:
    explicit Words(std::string_view text) : rest_(text) {}
    // The next word, or an empty view at the end of the line.
    std::string_view Next() {
        std::size_t i = 0;
        while (i < rest_.size() && IsSpace(rest_[i])) ++i;
        std::size_t end = i;
        while (end < rest_.size() && !IsSpace(rest_[end])) ++end;
        const std::string_view word = rest_.substr(i, end - i);
        rest_.remove_prefix(end);
        return word;
    }
    // What follows the last word read, blanks around it dropped.
    [[nodiscard]] std::string_view Rest() const { return Trim(rest_); }

private:
    std::string_view rest_;
};

std::optional<double> Number(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (word.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view word) { return "\"" + PrintableExcerpt(word) + "\""; }

constexpr const char* kActions = "press PATH, touch X Y, drag X1 Y1 X2 Y2 SECONDS, screenshot FILE or key NAME";

// One action line (comment removed, not blank) into `action`; the problem when it does not parse.
std::optional<std::string> ParseLine(std::string_view line, ScriptAction& action) {
    Words words(line);
    const std::string_view timeWord = words.Next();
    const auto time = Number(timeWord);
    if (!time || *time < 0.0)
        return Quoted(timeWord) + " is not a time: start the line with the game time in seconds (for example 1.5)";
    // Beyond this the tick count would overflow and the action run in the first frame.
    if (*time > kLongestScriptSeconds)
        return Quoted(timeWord) + " is too late: a script's times run from 0 to 1000000000 s";
    action.time = *time;
    const std::string_view verb = words.Next();
    if (verb.empty()) return "the time needs an action after it: " + std::string(kActions);
    if (verb != "press" && verb != "touch" && verb != "drag" && verb != "screenshot" && verb != "key")
        return "unknown action " + Quoted(verb) + ": use " + kActions;
    if (verb == "key") {
        const std::string_view name = words.Next();
        if (name.empty()) return "key needs the name of a key, for example: 1.5 key escape";
        if (!KeyNamed(name)) return Quoted(name) + " is not a key the game knows: use escape";
        if (!words.Rest().empty()) return "key takes one name: key escape";
        action.verb = ScriptVerb::Key;
        action.path = std::string(name);
        return std::nullopt;
    }
    if (verb == "press" || verb == "screenshot") {
        // A path or a file name is the rest of the line, so names with blanks work.
        action.path = std::string(words.Rest());
        action.verb = verb == "press" ? ScriptVerb::Press : ScriptVerb::Screenshot;
        if (!action.path.empty()) return std::nullopt;
        return verb == "press" ? "press needs the path of an element, for example: 1.5 press Canvas/SafeArea/Strip/Next"
                               : "screenshot needs the file to write, for example: 2.5 screenshot shots/field.png";
    }
    // Every word after the verb must be a number; a drag takes five, a touch two.
    constexpr std::size_t kMost = 5;
    double numbers[kMost] = {};
    std::string_view written[kMost];
    std::size_t count = 0;
    for (std::string_view word = words.Next(); !word.empty(); word = words.Next(), ++count) {
        const auto n = Number(word);
        if (!n) return Quoted(word) + " is not a number";
        if (count < kMost) {
            numbers[count] = *n;
            written[count] = word;
        }
    }
    const bool touch = verb == "touch";
    if (touch && count != 2) return "touch takes a screen point: touch X Y";
    if (!touch && count != 5) return "drag takes two screen points and a duration: drag X1 Y1 X2 Y2 SECONDS";
    for (std::size_t i = 0; i < (touch ? 2u : 4u); ++i)
        if (std::abs(numbers[i]) > kFarthestScriptPoint)
            return Quoted(written[i]) + " is too far off the screen: points lie within -1000000 and 1000000 pixels";
    action.from = Vec2{static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
    if (touch) {
        action.verb = ScriptVerb::Touch;
        return std::nullopt;
    }
    if (numbers[4] < 0.0) return "a drag cannot last a negative time";
    if (numbers[4] > kLongestScriptSeconds) return "a drag lasts at most 1000000000 s";
    action.verb = ScriptVerb::Drag;
    action.to = Vec2{static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
    action.seconds = numbers[4];
    return std::nullopt;
}

}  // namespace

std::string ScriptError::Text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

namespace {

// A script built one line at a time, for a text in memory and for a file read in pieces alike.
class ScriptBuilder {
public:
    // `lines`: how many lines the text has, to hold one action each without growing (0: unknown).
    ScriptBuilder(const std::string& file, std::size_t lines) {
        script_.file = file;
        script_.actions.reserve(lines);
    }
    // Adds the next line (without its '\n'); the problem when it does not parse.
    std::optional<ScriptError> Add(std::string_view raw) {
        if (raw.size() > kLongestScriptLine) return LineTooLong();
        ++lineNumber_;
        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) return std::nullopt;
        ScriptAction& action = script_.actions.emplace_back();
        action.line = lineNumber_;
        if (auto problem = ParseLine(line, action)) return ScriptError{script_.file, lineNumber_, std::move(*problem)};
        return std::nullopt;
    }
    // The problem of a next line longer than kLongestScriptLine.
    [[nodiscard]] ScriptError LineTooLong() const {
        return ScriptError{script_.file, lineNumber_ + 1,
                           "the line is longer than " + std::to_string(kLongestScriptLine) +
                               " bytes, the longest a script's line may be (is this a script?)"};
    }
    // The script, its actions by time.
    Script Finish() {
        // Only worth a copy when comments and blank lines left much of the room unused.
        if (script_.actions.capacity() > 2 * script_.actions.size() + 64) script_.actions.shrink_to_fit();
        // By time, and by line within a time: the order a stable sort by time gives, in place (a
        // stable sort would take a second copy of every action).
        const auto earlier = [](const ScriptAction& a, const ScriptAction& b) {
            return a.time < b.time || (a.time == b.time && a.line < b.line);
        };
        if (!std::is_sorted(script_.actions.begin(), script_.actions.end(), earlier))
            std::sort(script_.actions.begin(), script_.actions.end(), earlier);
        return std::move(script_);
    }

private:
    Script script_;
    int lineNumber_ = 0;
};

}  // namespace

std::variant<Script, ScriptError> ParseScript(std::string_view text, const std::string& file) {
    ScriptBuilder builder(file, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        if (auto error = builder.Add(text.substr(begin, end - begin))) return std::move(*error);
        begin = end + 1;
    }
    return builder.Finish();
}

namespace {

constexpr const char* kStopped = "reading the script was stopped: the game was asked to quit";

std::string TooLarge() {
    return "holds more than " + std::to_string(kLargestScriptBytes) + " bytes (" +
           std::to_string(kLargestScriptBytes >> 20) + " MiB), the most a script may hold";
}

std::string CannotRead(int error) { return std::string("cannot read the script (") + std::strerror(error) + ")"; }

// An open file, closed with its owner.
struct OpenFile {
    int fd = -1;
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};

// A file read in pieces from where it stands, at most kLargestScriptBytes of it. Before every
// read, and when a signal interrupts one, it asks `stop` (if any) whether to give up.
class PieceReader {
public:
    PieceReader(int fd, const std::function<bool()>& stop) : fd_(fd), stop_(stop), chunk_(std::size_t{1} << 16) {}
    // The next piece; empty at the end of the file or on a problem (then Problem() says which).
    std::string_view Next() {
        for (;;) {
            if (stop_ && stop_()) return Fail(kStopped);
            const ssize_t got = ::read(fd_, chunk_.data(), chunk_.size());
            if (got == 0) return {};
            if (got < 0) {
                if (errno == EINTR) continue;  // asks stop first
                return Fail(CannotRead(errno));
            }
            total_ += static_cast<std::uint64_t>(got);
            if (total_ > kLargestScriptBytes) return Fail(TooLarge());
            return {chunk_.data(), static_cast<std::size_t>(got)};
        }
    }
    // Why the last Next() came back empty before the end, if it did.
    [[nodiscard]] const std::optional<std::string>& Problem() const { return problem_; }
    // Back to the start of a regular file, for a second reading.
    bool Rewind() {
        total_ = 0;
        return ::lseek(fd_, 0, SEEK_SET) == 0;
    }

private:
    std::string_view Fail(std::string why) {
        problem_ = std::move(why);
        return {};
    }

    int fd_;
    const std::function<bool()>& stop_;
    std::vector<char> chunk_;
    std::uint64_t total_ = 0;
    std::optional<std::string> problem_;
};

// Feeds what `reader` reads to `builder`, a line at a time; the first problem, if any.
std::optional<ScriptError> ParsePieces(PieceReader& reader, ScriptBuilder& builder, const std::string& name) {
    std::string cut;  // the start of a line that the end of a piece cut off
    for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
        for (std::size_t end = piece.find('\n'); end != std::string_view::npos; end = piece.find('\n')) {
            std::optional<ScriptError> problem;
            if (cut.empty()) {
                problem = builder.Add(piece.substr(0, end));
            } else {
                cut.append(piece.substr(0, end));
                problem = builder.Add(cut);
                cut.clear();
            }
            if (problem) return problem;
            piece.remove_prefix(end + 1);
        }
        // A line that never ends (a file of NULs) is refused as soon as it is too long to be one.
        if (cut.size() + piece.size() > kLongestScriptLine) return builder.LineTooLong();
        cut.append(piece);
    }
    if (reader.Problem()) return ScriptError{name, 0, *reader.Problem()};
    return builder.Add(cut);
}

}  // namespace

std::variant<Script, ScriptError> LoadScript(const std::filesystem::path& path, const std::function<bool()>& stop) {
    const std::string name = PrintableExcerpt(path.string(), 400);
    const auto refused = [&name](std::string why) { return ScriptError{name, 0, std::move(why)}; };
    OpenFile file;
    // Opening a named pipe waits for its writer; a signal that asks to stop ends the wait.
    while ((file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR)
        if (stop && stop()) return refused(kStopped);
    if (file.fd < 0) return refused(errno == EISDIR ? "is a folder, not a script" : CannotRead(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return refused(CannotRead(errno));
    if (S_ISDIR(info.st_mode)) return refused("is a folder, not a script");
    const bool regular = S_ISREG(info.st_mode);
    if (!regular && !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode))
        return refused("is a device, not a script: name a file, or a pipe (such as /dev/stdin fed by a pipe)");
    if (regular && static_cast<std::uint64_t>(info.st_size) > kLargestScriptBytes) return refused(TooLarge());

    // A regular file is read to its end at once; only a pipe can keep the run waiting.
    const std::function<bool()> never;
    PieceReader reader(file.fd, regular ? never : stop);
    // A regular file is read twice: once to count its lines, so that the list of actions is made
    // once at its size and the memory a script takes is its actions alone; then to parse them. A
    // pipe can be read only once: its list grows as it comes.
    std::size_t lines = 0;
    if (regular) {
        lines = 1;
        std::size_t bytes = 0;
        for (std::string_view piece = reader.Next(); !piece.empty(); piece = reader.Next()) {
            lines += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
            bytes += piece.size();
        }
        if (reader.Problem()) return refused(*reader.Problem());
        if (!reader.Rewind()) return refused(CannotRead(errno));
        // No action is written in fewer than 9 bytes ("0 press X"): a file of blank lines must not
        // make room for millions of actions it does not hold.
        lines = std::min(lines, bytes / 9 + 1);
    }
    ScriptBuilder builder(name, lines);
    if (auto problem = ParsePieces(reader, builder, name)) return std::move(*problem);
    Script script = builder.Finish();
    // In file order, so the first bad line is the one named.
    std::vector<const ScriptAction*> shots;
    for (const ScriptAction& action : script.actions)
        if (action.verb == ScriptVerb::Screenshot) shots.push_back(&action);
    std::sort(shots.begin(), shots.end(), [](const ScriptAction* a, const ScriptAction* b) { return a->line < b->line; });
    for (const ScriptAction* shot : shots)
        if (auto problem = ScreenshotFileProblem(shot->path))
            return ScriptError{name, shot->line,
                               "screenshot " + PrintableExcerpt(shot->path, 400) + ": " + PrintableExcerpt(*problem, 1000)};
    return script;
}

bool ScriptRunner::HasScreenshots() const {
    return std::any_of(script_.actions.begin(), script_.actions.end(),
                       [](const ScriptAction& action) { return action.verb == ScriptVerb::Screenshot; });
}

void ScriptRunner::Send(PointerAction action, int pointerId, Vec2 position) {
    if (gate_ && gate_(action, pointerId, position)) return;
    input_.Queue(RawPointerEvent{action, pointerId, position});
}

void ScriptRunner::OnFrameBegin(Engine& engine) {
    // Script times count frames played (real frame time), so a paused game (time scale 0) still gets
    // its scripted presses: a popup that stops time must remain pressable.
    const Ticks now = engine.GetTime().UnscaledTicks();
    // Drags already under way move first, so a drag that ends now lifts before a new one starts.
    std::erase_if(drags_, [this, now](const Drag& drag) { return Advance(drag, now); });
    while (next_ < script_.actions.size() && SecondsToTicks(script_.actions[next_].time) <= now) Start(engine, next_++);
}

void ScriptRunner::Start(Engine& engine, std::size_t index) {
    const ScriptAction& action = script_.actions[index];
    const int pointerId = kFirstPointerId + static_cast<int>(index);
    switch (action.verb) {
        case ScriptVerb::Press: Press(engine, action, pointerId); break;
        case ScriptVerb::Touch:
            Send(PointerAction::Down, pointerId, action.from);
            Send(PointerAction::Up, pointerId, action.from);
            break;
        case ScriptVerb::Key:
            if (const std::optional<Key> key = KeyNamed(action.path)) input_.KeyDown(*key);
            break;
        case ScriptVerb::Screenshot:
            dueShots_.push_back(ScriptScreenshot{action.path, script_.file + ":" + std::to_string(action.line)});
            break;
        case ScriptVerb::Drag: {
            Send(PointerAction::Down, pointerId, action.from);
            const Drag drag{index, engine.GetTime().UnscaledTicks()};
            if (!Advance(drag, drag.start)) drags_.push_back(drag);
            break;
        }
    }
}

void ScriptRunner::Press(Engine& engine, const ScriptAction& action, int pointerId) {
    GameObject* element = engine.Find(action.path);
    if (element == nullptr) {
        spdlog::warn("[script] {}:{}: press {}: nothing has this path; the line is skipped", script_.file, action.line,
                     PrintableExcerpt(action.path, 400));
        return;
    }
    const auto rect = ScreenRectOf(*element);
    if (!rect) {
        spdlog::warn("[script] {}:{}: press {}: the object is not on a canvas; the line is skipped", script_.file,
                     action.line, PrintableExcerpt(action.path, 400));
        return;
    }
    // Pressed where it is drawn, through the same routing as a finger: an element that is hidden
    // or covered does not get the press.
    if (!element->ActiveInHierarchy())
        spdlog::info("[script] {}:{}: press {}: the element is hidden", script_.file, action.line,
                     PrintableExcerpt(action.path, 400));
    Send(PointerAction::Down, pointerId, rect->Center());
    Send(PointerAction::Up, pointerId, rect->Center());
}

bool ScriptRunner::Advance(const Drag& drag, Ticks now) {
    const ScriptAction& action = script_.actions[drag.action];
    const int pointerId = kFirstPointerId + static_cast<int>(drag.action);
    const Ticks length = SecondsToTicks(action.seconds);
    const double done = length <= 0 ? 1.0 : std::min(1.0, static_cast<double>(now - drag.start) / static_cast<double>(length));
    if (done <= 0.0) return false;
    const Vec2 at = action.from + (action.to - action.from) * static_cast<float>(done);
    Send(PointerAction::Move, pointerId, at);
    if (done < 1.0) return false;
    Send(PointerAction::Up, pointerId, action.to);
    return true;
}

}  // namespace engine
