#include "engine/input/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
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
    // `lines`: how many lines the text has, to hold one action each without growing.
    ScriptBuilder(const std::string& file, std::size_t lines) {
        script_.file = file;
        script_.actions.reserve(lines);
    }
    // Adds the next line (without its '\n'); the problem when it does not parse.
    std::optional<ScriptError> Add(std::string_view raw) {
        ++lineNumber_;
        const std::string_view line = Trim(WithoutComment(raw));
        if (line.empty()) return std::nullopt;
        ScriptAction& action = script_.actions.emplace_back();
        action.line = lineNumber_;
        if (auto problem = ParseLine(line, action)) return ScriptError{script_.file, lineNumber_, std::move(*problem)};
        return std::nullopt;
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

std::variant<Script, ScriptError> LoadScript(const std::filesystem::path& path) {
    const std::string name = PrintableExcerpt(path.string(), 400);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return ScriptError{name, 0, "is a folder, not a script"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptError{name, 0, std::string("cannot read the script (") + std::strerror(errno) + ")"};
    // Read twice in pieces, never whole: once to count the lines, once to parse them, so that the
    // memory a script takes is its actions alone.
    std::vector<char> chunk(std::size_t{1} << 16);
    const auto read = [&] {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        return std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount()));
    };
    std::size_t lines = 1;
    for (std::string_view piece = read(); !piece.empty(); piece = read())
        lines += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\n'));
    if (in.bad()) return ScriptError{name, 0, "cannot read the script"};
    in.clear();
    in.seekg(0);
    ScriptBuilder builder(name, lines);
    std::string cut;  // the start of a line that the end of a piece cut off
    for (std::string_view piece = read(); !piece.empty(); piece = read()) {
        for (std::size_t end = piece.find('\n'); end != std::string_view::npos; end = piece.find('\n')) {
            std::optional<ScriptError> problem;
            if (cut.empty()) {
                problem = builder.Add(piece.substr(0, end));
            } else {
                cut.append(piece.substr(0, end));
                problem = builder.Add(cut);
                cut.clear();
            }
            if (problem) return std::move(*problem);
            piece.remove_prefix(end + 1);
        }
        cut.append(piece);
    }
    if (in.bad()) return ScriptError{name, 0, "cannot read the script"};
    if (auto problem = builder.Add(cut)) return std::move(*problem);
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
