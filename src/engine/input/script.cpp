#include "engine/input/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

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

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<double> Number(std::string_view word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    if (word.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

constexpr const char* kActions = "press PATH, touch X Y, drag X1 Y1 X2 Y2 SECONDS or screenshot FILE";

// One action line (comment removed, not blank) into `action`; the problem when it does not parse.
std::optional<std::string> ParseLine(std::string_view line, ScriptAction& action) {
    const std::vector<std::string_view> words = Words(line);
    const auto time = Number(words[0]);
    if (!time || *time < 0.0)
        return "\"" + std::string(words[0]) + "\" is not a time: start the line with the game time in seconds (for example 1.5)";
    action.time = *time;
    if (words.size() < 2) return "the time needs an action after it: " + std::string(kActions);
    const std::string_view verb = words[1];
    if (verb != "press" && verb != "touch" && verb != "drag" && verb != "screenshot")
        return "unknown action \"" + std::string(verb) + "\": use " + kActions;
    // A path or a file name is the rest of the line, so names with blanks work.
    const bool takesName = verb == "press" || verb == "screenshot";
    const std::string name = std::string(Trim(line.substr(static_cast<std::size_t>(verb.data() - line.data()) + verb.size())));
    std::vector<double> numbers;
    for (std::size_t i = 2; i < words.size() && !takesName; ++i) {
        const auto n = Number(words[i]);
        if (!n) return "\"" + std::string(words[i]) + "\" is not a number";
        numbers.push_back(*n);
    }
    if (verb == "press") {
        action.verb = ScriptVerb::Press;
        action.path = name;
        if (action.path.empty()) return "press needs the path of an element, for example: 1.5 press Canvas/Strip/Next";
        return std::nullopt;
    }
    if (verb == "screenshot") {
        action.verb = ScriptVerb::Screenshot;
        action.path = name;
        if (action.path.empty()) return "screenshot needs the file to write, for example: 2.5 screenshot shots/field.png";
        return std::nullopt;
    }
    if (verb == "touch") {
        if (numbers.size() != 2) return "touch takes a screen point: touch X Y";
        action.verb = ScriptVerb::Touch;
        action.from = Vec2{static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
        return std::nullopt;
    }
    // What is left is a drag.
    if (numbers.size() != 5) return "drag takes two screen points and a duration: drag X1 Y1 X2 Y2 SECONDS";
    if (numbers[4] < 0.0) return "a drag cannot last a negative time";
    action.verb = ScriptVerb::Drag;
    action.from = Vec2{static_cast<float>(numbers[0]), static_cast<float>(numbers[1])};
    action.to = Vec2{static_cast<float>(numbers[2]), static_cast<float>(numbers[3])};
    action.seconds = numbers[4];
    return std::nullopt;
}

}  // namespace

std::string ScriptError::Text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

std::variant<Script, ScriptError> ParseScript(std::string_view text, const std::string& file) {
    Script script;
    script.file = file;
    int lineNumber = 0;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        const std::string_view line = Trim(WithoutComment(text.substr(begin, end - begin)));
        begin = end + 1;
        if (line.empty()) continue;
        ScriptAction action;
        action.line = lineNumber;
        if (auto problem = ParseLine(line, action)) return ScriptError{file, lineNumber, std::move(*problem)};
        script.actions.push_back(std::move(action));
    }
    std::stable_sort(script.actions.begin(), script.actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    return script;
}

std::variant<Script, ScriptError> LoadScript(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return ScriptError{path.string(), 0, "is a folder, not a script"};
    std::ifstream in(path, std::ios::binary);
    if (!in) return ScriptError{path.string(), 0, std::string("cannot read the script (") + std::strerror(errno) + ")"};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return ScriptError{path.string(), 0, "cannot read the script"};
    auto parsed = ParseScript(text.str(), path.string());
    if (auto* script = std::get_if<Script>(&parsed)) {
        // In file order, so the first bad line is the one named.
        std::vector<const ScriptAction*> shots;
        for (const ScriptAction& action : script->actions)
            if (action.verb == ScriptVerb::Screenshot) shots.push_back(&action);
        std::sort(shots.begin(), shots.end(), [](const ScriptAction* a, const ScriptAction* b) { return a->line < b->line; });
        for (const ScriptAction* shot : shots)
            if (auto problem = ScreenshotFileProblem(shot->path))
                return ScriptError{path.string(), shot->line, "screenshot " + shot->path + ": " + *problem};
    }
    return parsed;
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
                     action.path);
        return;
    }
    const auto rect = ScreenRectOf(*element);
    if (!rect) {
        spdlog::warn("[script] {}:{}: press {}: the object is not on a canvas; the line is skipped", script_.file,
                     action.line, action.path);
        return;
    }
    // Pressed where it is drawn, through the same routing as a finger: an element that is hidden
    // or covered does not get the press.
    if (!element->ActiveInHierarchy())
        spdlog::info("[script] {}:{}: press {}: the element is hidden", script_.file, action.line, action.path);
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
